#include "framework/forms/lineswriter.h"

#include "framework/forms/heldbackhandlers.h"

#include "core/dictionary/generatedsql.h"
#include "core/dictionary/tabledictionary.h"
#include "platform/data/heldcontrols.h"
#include "platform/data/memorydataset.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace vexa::framework {

using platform::SqlCondition;

namespace {

bool hasNull(const QVariantList &key)
{
    return key.isEmpty() || std::any_of(key.cbegin(), key.cend(), [](const QVariant &v) { return v.isNull(); });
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
    {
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
            const QString name = QStringLiteral("KEY%1").arg(i + 1);
            where = where && SqlCondition(keyColumns.at(i) + QLatin1String(" = :") + name, {{name, key.at(i)}});
        }
        return where && table.rowCondition;
    }

    void deleteRows(const QVariantList &key)
    {
        const SqlCondition where = condition(key);
        db.exec(QLatin1String("DELETE FROM ") + sqlTable + where.where(), where.params());
    }

    platform::Database &db;
    LineTable table;
    core::TableDictionary dictionary;
    QString sqlTable;
    QString orderColumn;
    QStringList keyColumns;
    /// The generated INSERT, prepared at the first write and kept.
    std::unique_ptr<platform::Query> insert;
};

LinesWriter::LinesWriter(platform::Database &db, const LineTable &table)
    : d(std::make_unique<Private>(db, table))
{
}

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
    };
    std::vector<Source> sources;
    for (const core::TableDictionary::Column &column : d->dictionary.columns()) {
        Source source{column.name};
        source.keyIndex = int(d->keyColumns.indexOf(d->dictionary.sqlColumn(column.name)));
        if (const platform::Field *field = lines.findField(column.name))
            source.field = field->index();
        sources.push_back(source);
    }
    // In line order; lines without a number after the numbered ones, each
    // group as the dataset holds it.
    std::vector<int> order(std::size_t(lines.recordCount()));
    std::iota(order.begin(), order.end(), 1);
    if (const platform::Field *number = lines.findField(d->table.orderColumn)) {
        std::vector<QVariant> numbers;
        numbers.reserve(order.size());
        for (const int recNo : order)
            numbers.push_back(lines.valueAt(recNo, number->index()));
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

    platform::Transaction transaction(d->db);
    d->deleteRows(documentKey);
    if (!d->insert) {
        d->insert = std::make_unique<platform::Query>(d->db);
        core::InsertSQLAyarlaConn(d->table.table, *d->insert, d->db);
    }
    platform::Query &insert = *d->insert;
    for (const int recNo : order) {
        for (const Source &source : sources) {
            insert.bind(source.placeholder, source.keyIndex >= 0 ? documentKey.at(source.keyIndex)
                                            : source.field >= 0 ? lines.valueAt(recNo, source.field)
                                                                 : QVariant());
        }
        insert.exec();
    }
    // Kept for the next save, holding nothing until then.
    insert.finish();
    transaction.commit();
}

void LinesWriter::remove(const QVariantList &documentKey)
{
    if (!hasNull(documentKey))
        d->deleteRows(documentKey);
}

} // namespace vexa::framework
