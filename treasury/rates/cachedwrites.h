#pragma once

#include "core/dictionary/generatedsql.h"
#include "core/text/storednumber.h"
#include "platform/data/bookmark.h"
#include "platform/data/rowupdater.h"
#include "platform/db/sqlparam.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace vexa::treasury {

/// The write-back of a query dataset whose changes are kept until the window
/// applies them: one write per record of the dataset, what the record needs
/// to reach the table from the row as read. A modify of a record inserted
/// here changes its insert, a delete of it drops the insert; a record
/// modified and then deleted is deleted by the key it was read with. apply()
/// runs the writes, in the order their records were first changed, through
/// the table's generated statements in one transaction. An insert or modify
/// whose number columns hold a value they may not (checkStoredNumber) is
/// refused with UserError and not kept; the dataset stays editing.
class CachedWrites final : public platform::RowUpdater
{
public:
    /// How a kept write names its row in a refusal ("D 05/03/2024").
    using RowName = std::function<QString(const platform::Dataset &)>;
    /// The columns checked as numbers of their kind; a null value passes.
    using NumberColumns = QList<std::pair<QString, core::StoredNumber>>;

    enum class Kind { Insert, Modify, Delete };

    /// A kept write the server refused.
    struct Refusal
    {
        /// The dataset's record (no longer there for a delete).
        platform::Bookmark record;
        Kind kind;
        QString row;
        /// The server's text, or "Kayıt başka bir kullanıcı tarafından
        /// değiştirilmiş" for a modify or delete whose row is gone.
        QString reason;
        /// Whether the write gives its row a key the row did not have: an
        /// insert, or a modify of the key. Only such a write can have met a
        /// row that holds its key.
        bool newKey;
    };

    CachedWrites(core::UpdateStatements statements, RowName rowName, NumberColumns numbers);

    void insertRow(platform::Database &db, const platform::Dataset &dataset) override;
    void modifyRow(platform::Database &db, const platform::Dataset &dataset) override;
    void deleteRow(platform::Database &db, const platform::Dataset &dataset) override;

    bool isEmpty() const { return m_writes.isEmpty(); }
    qsizetype size() const { return m_writes.size(); }

    /// Runs the kept writes in one transaction and forgets them; none when
    /// all went through. The first write the server refuses, or a modify or
    /// delete whose row is gone, rolls all of them back and is returned;
    /// every write is kept for another try. Throws DbError only when the
    /// transaction itself cannot begin or commit.
    std::optional<Refusal> apply(platform::Database &db);
    /// Has the kept insert or modify of `record` first delete the row that
    /// holds the key it writes, so that it takes that row's place.
    void replaceStored(const platform::Bookmark &record);
    /// Forgets the kept write of `record`. Returns, for a modify, the fields
    /// of the record as read (to show them again); else nothing.
    platform::SqlParams discard(const platform::Bookmark &record);

private:
    struct Write
    {
        Kind kind = Kind::Insert;
        quint64 record = 0;
        QString sql;
        platform::SqlParams params;
        /// The delete statement's key bound to the key this write gives.
        platform::SqlParams storedKey;
        /// Every field of the record as read, for a modify.
        platform::SqlParams asRead;
        QString row;
        bool newKey = false;
        bool replacing = false;
    };

    void checkNumbers(const platform::Dataset &dataset) const;
    void keep(Kind kind, const platform::Dataset &dataset);
    qsizetype indexOf(quint64 record) const;

    core::UpdateStatements m_statements;
    RowName m_rowName;
    NumberColumns m_numbers;
    QList<Write> m_writes;
};

} // namespace vexa::treasury
