/*
 * Reads, renumbers, stores and deletes the line rows that belong to one document's key. The
 * selects, updates and deletes narrow to the document through condition(), and to a single line
 * through rowOf(). Where the lines carry a line key, write() compares them with the stored rows
 * and sends only the deletes, updates and inserts that differ, in that order. followRecordOrder()
 * changes the dataset alone, so it has to run before write() for its numbers to be stored. With an
 * incomplete key read() queries nothing, remove() deletes nothing and write() throws.
 */
#include "framework/forms/lineswriter.h"

#include "framework/forms/heldbackhandlers.h"

#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/db/turkishtext.h"
#include "platform/logicerror.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::framework {

using platform::SqlCondition;

namespace {

// An empty key counts as null too, since it names no document.
bool hasNull(const QVariantList &key)
{
    return key.isEmpty() || std::any_of(key.cbegin(), key.cend(), [](const QVariant &v) { return v.isNull(); });
}

/// A line key as the database compares it: texts by the Turkish rules,
/// case aside.
QString lineKeyText(const QVariant &value, platform::FieldType type)
{
    // The result serves as a hash key in write(): the text keys "ab1" and "AB1" both become "AB1"
    // and so match, as they would in the database.
    const QString text = platform::fieldvalue::text(value, type);
    return platform::fieldvalue::isText(type) ? platform::turkish::toUpper(text) : text;
}

/// The line key column of `table`: the one given, else the column of the
/// primary key that does not carry the document's key.
QString lineKeyOf(const LineTable &table, const core::TableDictionary &dictionary)
{
    if (!table.lineKeyColumn.isEmpty())
        return dictionary.sqlColumn(table.lineKeyColumn);
    // With a primary key of A, B and C and a document key of A and B, C is left as the line key.
    // None or several left over cannot be decided here and throw.
    QStringList own;
    for (const QString &column : dictionary.keyColumns())
        if (!table.keyColumns.contains(column, Qt::CaseInsensitive))
            own << column;
    if (own.size() != 1)
        throw platform::LogicError(
            u"%1 satırlarının kendi anahtar sütunu belirtilmeli"_s.arg(dictionary.sqlTable()));
    return dictionary.sqlColumn(own.constFirst());
}

} // namespace

struct LinesWriter::Private
{
    Private(platform::Database &database, const LineTable &lineTable)
        : db(database)
        , table(lineTable)
        , dictionary(core::TableDictionary::read(database, lineTable.table))
        , sqlTable(dictionary.sqlTable())
        , orderColumn(dictionary.sqlColumn(lineTable.orderColumn))
        , lineKey(lineKeyOf(lineTable, dictionary))
    {
        // Kept in the order of `lineTable.keyColumns`; callers must give the key's values in that
        // same order, as condition() pairs them by position.
        for (const QString &key : lineTable.keyColumns)
            keyColumns << dictionary.sqlColumn(key);
    }

    /// The document's rows: each key column equal to its value, bound by
    /// position so the statement keeps one text from document to document.
    SqlCondition condition(const QVariantList &key) const
    {
        if (key.size() != keyColumns.size())
            throw platform::LogicError(QStringLiteral("%1 satırlarının anahtarı %2 değer ister").arg(sqlTable).arg(keyColumns.size()));
        SqlCondition where;
        for (int i = 0; i < keyColumns.size(); ++i) {
            // The parameters are numbered from one: two key columns bind KEY1 and KEY2, whatever
            // the columns are called.
            const QString name = QStringLiteral("KEY%1").arg(i + 1);
            where = where && SqlCondition(keyColumns.at(i) + QLatin1String(" = :") + name, {{name, key.at(i)}});
        }
        // The table's own row condition applies to reading, updating and deleting alike, so rows
        // outside it are left alone even when they carry the document's key.
        return where && table.rowCondition;
    }

    void deleteRows(const QVariantList &key)
    {
        const SqlCondition where = condition(key);
        db.exec(QLatin1String("DELETE FROM ") + sqlTable + where.where(), where.params());
    }

    /// One stored row of the document: the document's rows and its line key.
    SqlCondition rowOf(const QVariantList &key, const QVariant &lineKeyValue) const
    {
        return condition(key) && SqlCondition(lineKey + u" = :"_s + lineKey, {{lineKey, lineKeyValue}});
    }

    // Members are built in the order declared here: `dictionary` has to stay above the names the
    // constructor derives from it.
    platform::Database &db;
    LineTable table;
    core::TableDictionary dictionary;
    QString sqlTable;
    QString orderColumn;
    QStringList keyColumns;
    QString lineKey;
    /// The generated INSERT, prepared at the first write and kept.
    std::unique_ptr<platform::Query> insert;
};

LinesWriter::LinesWriter(platform::Database &db, const LineTable &table)
    : d(std::make_unique<Private>(db, table))
{
}

// Defined here because the unique_ptr needs the complete Private to delete it.
LinesWriter::~LinesWriter() = default;

const LineTable &LinesWriter::lineTable() const
{
    return d->table;
}

QString LinesWriter::table() const
{
    return d->sqlTable;
}

void LinesWriter::read(const QVariantList &documentKey, platform::MemoryDataset &lines)
{
    const platform::HeldControls held(lines);
    const HeldBackHandlers heldBack(lines);
    // A document without a full key has no rows to look for, so the dataset is just closed and
    // opened again.
    if (hasNull(documentKey)) {
        lines.close();
        lines.open();
        return;
    }
    const SqlCondition where = d->condition(documentKey);
    platform::Query rows(d->db, QLatin1String("SELECT * FROM ") + d->sqlTable + where.where() + QLatin1String(" ORDER BY ")
                                    + d->orderColumn);
    rows.exec(where.params());
    lines.openOn(rows);
}

// Gives the lines ascending order numbers that follow their record order, reusing the numbers they
// already hold. Records holding 3, 1, null and 2 become 1, 2, 3 and 4; records holding 2, 2 and 5
// become 2, 3 and 5.
void LinesWriter::followRecordOrder(platform::Dataset &lines) const
{
    platform::Field *number = lines.findField(d->table.orderColumn);
    // Where the order column is the line key itself, renumbering would make write() match lines to
    // the wrong stored rows, so nothing is touched.
    if (!number || number->isReadOnly() || d->orderColumn.compare(d->lineKey, Qt::CaseInsensitive) == 0
        || !lines.isActive() || lines.isEmpty())
        return;
    const int count = lines.recordCount();
    std::vector<double> held;
    held.reserve(std::size_t(count));
    bool ordered = true;
    for (int recNo = 1; recNo <= count; ++recNo) {
        const QVariant value = lines.valueAt(recNo, number->index());
        if (value.isNull())
            ordered = false;
        else
            held.push_back(value.toDouble());
        // The numbers must strictly rise: an equal pair or a null anywhere means renumbering. The
        // loop still goes on, because all held numbers are needed below.
        if (ordered && held.size() > 1 && held.back() <= held[held.size() - 2])
            ordered = false;
    }
    if (ordered)
        return;
    std::sort(held.begin(), held.end());
    std::vector<double> numbers;
    numbers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each place takes the next held number if it is above the one before, else the previous
        // plus one. With no number held at all the lines count from 1.
        const double previous = i > 0 ? numbers.back() : 0;
        const std::size_t at = std::size_t(i);
        numbers.push_back(at < held.size() && (i == 0 || held[at] > previous) ? held[at] : previous + 1);
    }
    // Posted while the handlers are still in place; they are held back only for the renumbering.
    if (lines.isEditing())
        lines.post();
    const platform::HeldControls heldControls(lines);
    const HeldBackHandlers heldBack(lines);
    // The field's change handler is not among the dataset's events, so it is held back separately;
    // the guard puts it back on an exception too.
    const auto restored = qScopeGuard([number, onChange = number->onChange()] { number->setOnChange(onChange); });
    number->setOnChange({});
    const platform::Bookmark place = lines.bookmark();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const double wanted = numbers[std::size_t(recNo - 1)];
        const QVariant value = lines.valueAt(recNo, number->index());
        // Lines that already have their number are never put into edit.
        if (!value.isNull() && value.toDouble() == wanted)
            continue;
        lines.setRecNo(recNo);
        lines.edit();
        number->setValue(wanted);
        lines.post();
    }
    lines.gotoBookmark(place);
}

void LinesWriter::write(const QVariantList &documentKey, const platform::Dataset &lines)
{
    if (hasNull(documentKey))
        throw platform::LogicError(QStringLiteral("%1 satırları belgenin anahtarı olmadan yazılamaz").arg(d->sqlTable));
    // Each column's value: the document's key, the line's field, or null.
    struct Source
    {
        QString placeholder;
        int keyIndex = -1;
        int field = -1;
        /// The column's field among the stored rows.
        int stored = -1;
    };
    // The stored rows, read into fields of the lines' own types so that a
    // value compares with the line's as the line holds it.
    platform::MemoryDataset stored;
    std::vector<Source> sources;
    for (const core::TableDictionary::Column &column : d->dictionary.columns()) {
        // A document key column takes its value from the key, whatever the line holds. A column
        // the lines lack goes in as null with a new row and keeps its stored value in an update.
        Source source{column.name};
        source.keyIndex = int(d->keyColumns.indexOf(d->dictionary.sqlColumn(column.name)));
        if (const platform::Field *field = lines.findField(column.name)) {
            source.field = field->index();
            source.stored = stored.addField(field->name(), field->type(), field->size()).index();
        }
        sources.push_back(source);
    }
    const platform::Field *lineKey = lines.findField(d->lineKey);
    // In line order; lines without a number after the numbered ones, each
    // group as the dataset holds it.
    std::vector<int> order(std::size_t(lines.recordCount()));
    std::iota(order.begin(), order.end(), 1);
    if (const platform::Field *number = lines.findField(d->table.orderColumn)) {
        std::vector<QVariant> numbers;
        numbers.reserve(order.size());
        for (const int recNo : order)
            numbers.push_back(lines.valueAt(recNo, number->index()));
        // Lines numbered 20, null and 10 are taken as records 3, 1, 2. Two nulls compare as equal,
        // which the stable sort needs to keep them in dataset order.
        const auto before = [&](int a, int b) {
            const QVariant &x = numbers[std::size_t(a - 1)];
            const QVariant &y = numbers[std::size_t(b - 1)];
            if (x.isNull() || y.isNull())
                return !x.isNull() && y.isNull();
            return QVariant::compare(x, y) == QPartialOrdering::Less;
        };
        // Lines are mostly kept in order already.
        if (!std::is_sorted(order.begin(), order.end(), before))
            std::stable_sort(order.begin(), order.end(), before);
    }

    // Opened before the stored rows are read, so the comparison and the statements built on it
    // share one transaction.
    platform::Transaction transaction(d->db);
    const SqlCondition document = d->condition(documentKey);
    {
        platform::Query rows(d->db, u"SELECT * FROM "_s + d->sqlTable + document.where());
        rows.exec(document.params());
        stored.openOn(rows);
    }
    // Each line matched to its stored row by its key; a line without a key,
    // or with one the document has not stored (or another line took), is new.
    QHash<QString, int> storedByKey;
    const int storedKey = lineKey ? stored.fieldByName(d->lineKey).index() : -1;
    if (lineKey)
        for (int row = 1; row <= stored.recordCount(); ++row)
            storedByKey.insert(lineKeyText(stored.valueAt(row, storedKey), lineKey->type()), row);
    std::vector<std::pair<int, int>> kept;
    std::vector<int> added;
    for (const int recNo : order) {
        const QVariant key = lineKey ? lines.valueAt(recNo, lineKey->index()) : QVariant();
        const auto row = key.isNull() ? storedByKey.end() : storedByKey.find(lineKeyText(key, lineKey->type()));
        if (row == storedByKey.end()) {
            added.push_back(recNo);
        } else {
            kept.emplace_back(recNo, row.value());
            // Taking the row out lets it match only once and leaves in the map just the rows to
            // delete.
            storedByKey.erase(row);
        }
    }
    // The rows whose lines are gone go first, so that a new line may take a
    // key one of them had; lines that carry no line key replace them all.
    if (!lineKey && !stored.isEmpty())
        d->deleteRows(documentKey);
    // Without a line key the map and `kept` are both empty, so a `storedKey` of -1 is never used
    // to read a value.
    for (const int row : std::as_const(storedByKey)) {
        const SqlCondition gone = d->rowOf(documentKey, stored.valueAt(row, storedKey));
        d->db.exec(u"DELETE FROM "_s + d->sqlTable + gone.where(), gone.params());
    }
    for (const auto &[recNo, row] : kept) {
        QStringList assignments;
        platform::SqlParams values;
        for (const Source &source : sources) {
            // Key columns stay out of the SET list: the WHERE finds the row by them, and rowOf()
            // already binds a parameter named after the line key.
            if (source.field < 0 || source.keyIndex >= 0 || source.placeholder.compare(d->lineKey, Qt::CaseInsensitive) == 0)
                continue;
            QVariant value = lines.valueAt(recNo, source.field);
            if (value == stored.valueAt(row, source.stored))
                continue;
            const QString column = d->dictionary.sqlColumn(source.placeholder);
            assignments << column + u" = :"_s + column;
            values.append({column, std::move(value)});
        }
        // A line equal to its stored row sends no statement.
        if (assignments.isEmpty())
            continue;
        // Uses the stored key value, not the line's: the match ignores case, so the two may be
        // spelled differently.
        const SqlCondition where = d->rowOf(documentKey, stored.valueAt(row, storedKey));
        d->db.exec(u"UPDATE "_s + d->sqlTable + u" SET "_s + assignments.join(u", "_s) + where.where(),
                   where.params() + values);
    }
    if (!added.empty()) {
        if (!d->insert) {
            d->insert = std::make_unique<platform::Query>(d->db);
            core::InsertSQLAyarlaConn(d->table.table, *d->insert, d->db);
        }
        platform::Query &insert = *d->insert;
        for (const int recNo : added) {
            for (const Source &source : sources) {
                // Each placeholder is bound again for each line, nulls included, so no value of
                // the previous line stays in the reused statement.
                insert.bind(source.placeholder, source.keyIndex >= 0 ? documentKey.at(source.keyIndex)
                                                : source.field >= 0 ? lines.valueAt(recNo, source.field)
                                                                     : QVariant());
            }
            insert.exec();
        }
        // Kept for the next save, holding nothing until then.
        insert.finish();
    }
    transaction.commit();
}

void LinesWriter::remove(const QVariantList &documentKey)
{
    // Opens no transaction of its own, unlike write(); the caller's covers it if there is one.
    if (!hasNull(documentKey))
        d->deleteRows(documentKey);
}

} // namespace vexa::framework
