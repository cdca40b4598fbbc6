#pragma once

#include "platform/db/sqlcondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vexa::platform {
class Database;
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::framework {

/// Where a document kind keeps its lines: the line table, its columns that
/// carry the document's key (in the order of the header's key columns) and
/// the column of the line number, which orders the lines. Where other
/// writers keep rows of their own under the same key (derived lines), the
/// row condition names the document's own: read, write and remove touch
/// only the rows that meet it. A line is known among its document's by the
/// line key column (SIPHNO, REFNO, PRJSHNO …): when none is given, the
/// column of the table's primary key that is not one of the document's key
/// columns.
struct LineTable
{
    QString table;
    QStringList keyColumns;
    QString orderColumn;
    platform::SqlCondition rowCondition = {};
    QString lineKeyColumn = {};
};

/// The lines of one document kind in their table, read and written as every
/// document form keeps them: a save writes the difference between the
/// document's stored line rows and its lines, each line known by its line
/// key: a stored row whose line is gone is deleted, a line whose row is
/// stored updates the columns whose values differ (none: the row is not
/// written), and a line whose key is null or not stored under the document
/// is inserted, in line order, through the table's generated INSERT
/// (InsertSQLAyarla) prepared once, every column bound as its line field's
/// typed value and the key columns as the document's key. A line that stays
/// keeps its row: another transaction that reads or waits on it meets the
/// same row, never one deleted and made again.
///
/// The writes run in one transaction scope: inside a caller's (the save's)
/// a savepoint, so a failing line undoes the document's lines and leaves
/// the end of the transaction to the caller. Nothing here shows a message.
class LinesWriter
{
public:
    /// Checks the table and its columns against the dictionary (DbError);
    /// a table whose line key is neither given nor its primary key's one
    /// column beside the document's key is a LogicError.
    LinesWriter(platform::Database &db, const LineTable &table);
    ~LinesWriter();
    LinesWriter(const LinesWriter &) = delete;
    LinesWriter &operator=(const LinesWriter &) = delete;

    const LineTable &lineTable() const;
    /// The table as it stands in SQL.
    QString table() const;

    /// Fills `lines` with the document's line rows in line order, its
    /// handlers and notices held back; empty for a key with a null value
    /// (a document not yet numbered). Each column goes to the field of its
    /// name, where `lines` has one.
    void read(const QVariantList &documentKey, platform::MemoryDataset &lines);
    /// Makes the document's line rows the records of `lines` (a record being
    /// edited as it stands), by difference. Two lines with one line key: the
    /// second is inserted, which the table refuses (DbError). A key with a
    /// null value is a LogicError.
    void write(const QVariantList &documentKey, const platform::Dataset &lines);
    /// Deletes the document's line rows (none for a key with a null value).
    void remove(const QVariantList &documentKey);
    /// Gives the lines' numbers (the order column) the order of the records,
    /// the order a grid shows them in, when they have another: a line
    /// inserted above one of a lower number, a line without a number. The
    /// numbers the lines hold go to them ascending, record by record (one
    /// not above the one before, or missing, takes that one's plus 1);
    /// lines in order keep theirs. Only the numbers change, the lines'
    /// handlers held back; lines ordered by their line key keep their keys.
    void followRecordOrder(platform::Dataset &lines) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
