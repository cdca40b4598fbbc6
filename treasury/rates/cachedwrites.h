#pragma once

#include "core/dictionary/generatedsql.h"
#include "core/text/storednumber.h"
#include "platform/data/rowupdater.h"
#include "platform/db/sqlparam.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace vexa::treasury {

/// The write-back of a query dataset whose changes are kept until the window
/// applies them: each insert, modify and delete of the dataset is stored
/// with the values it had then, and apply() runs them, in order, through the
/// table's generated statements in one transaction. An insert or modify
/// whose number columns hold a value they may not (checkStoredNumber) is
/// refused with UserError and not kept; the dataset stays editing.
class CachedWrites final : public platform::RowUpdater
{
public:
    /// How a kept write names its row in a refusal ("D 05/03/2024").
    using RowName = std::function<QString(const platform::Dataset &)>;
    /// The columns checked as numbers of their kind; a null value passes.
    using NumberColumns = QList<std::pair<QString, core::StoredNumber>>;

    CachedWrites(core::UpdateStatements statements, RowName rowName, NumberColumns numbers);

    void insertRow(platform::Database &db, const platform::Dataset &dataset) override;
    void modifyRow(platform::Database &db, const platform::Dataset &dataset) override;
    void deleteRow(platform::Database &db, const platform::Dataset &dataset) override;

    bool isEmpty() const { return m_writes.isEmpty(); }
    qsizetype size() const { return m_writes.size(); }

    /// Runs the kept writes in one transaction and forgets them. A write the
    /// server refuses, or a modify or delete whose row is gone, rolls all of
    /// them back and throws UserError "Kayıt işlemi tamamlanamadı" naming
    /// the row; the writes are kept for another try.
    void apply(platform::Database &db);

private:
    struct Write
    {
        QString sql;
        platform::SqlParams params;
        QString row;
        bool rowRequired;
    };

    void checkNumbers(const platform::Dataset &dataset) const;
    void keep(const QString &sql, const platform::Dataset &dataset, bool rowRequired);

    core::UpdateStatements m_statements;
    RowName m_rowName;
    NumberColumns m_numbers;
    QList<Write> m_writes;
};

} // namespace vexa::treasury
