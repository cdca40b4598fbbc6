#pragma once

#include "platform/data/rowupdater.h"

#include <QSet>
#include <QString>
#include <memory>

namespace vexa::platform {
class QueryDataset;
class StatementUpdater;
} // namespace vexa::platform

namespace vexa::framework {

/// Cached updates of a query dataset over a table with a one-column key: a
/// post only notes the record as changed, and `apply` writes every changed
/// record through the table's statements in one transaction; a dataset
/// dropped without `apply` writes nothing. Only changes of existing rows
/// are taken (an insert or delete is a program fault), and the key itself
/// must not change.
class CachedUpdates : public platform::RowUpdater
{
public:
    CachedUpdates(std::unique_ptr<platform::StatementUpdater> statements, const QString &keyColumn);
    ~CachedUpdates() override;

    void insertRow(platform::Database &db, const platform::Dataset &dataset) override;
    void modifyRow(platform::Database &db, const platform::Dataset &dataset) override;
    void deleteRow(platform::Database &db, const platform::Dataset &dataset) override;

    bool hasChanges() const { return !m_changed.isEmpty(); }
    /// Writes the changed records of `dataset` (browsing) and forgets them.
    void apply(platform::QueryDataset &dataset);

private:
    std::unique_ptr<platform::StatementUpdater> m_statements;
    QString m_key;
    QSet<QString> m_changed;
};

} // namespace vexa::framework
