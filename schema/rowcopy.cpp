#include "schema/rowcopy.h"

#include "core/dictionary/fielddictionary.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/keptblanks.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <algorithm>
#include <numeric>

namespace vexa::schema {

using platform::FieldType;

namespace {

QString columnList(const QStringList &columns)
{
    QStringList names;
    for (const QString &c : columns)
        names << platform::SqlDialect::checkedIdentifier(c);
    return names.join(QLatin1Char(','));
}

} // namespace

RowCopy::RowCopy(platform::Database &source, const QString &sourceTable, platform::Database &target,
                 const core::TableDictionary &targetTable, NullValues nulls, const QStringList &keptDefaults,
                 const QStringList &keptNulls)
    : m_source(source)
    , m_sourceTable(platform::SqlDialect::checkedIdentifier(sourceTable))
    , m_target(target)
    , m_targetTable(platform::SqlDialect::checkedIdentifier(targetTable.table()))
{
    const QStringList sourceColumns = source.dialect().columns(source, sourceTable);
    for (const core::TableDictionary::Column &c : targetTable.columns())
        if (sourceColumns.contains(c.name, Qt::CaseInsensitive) && !keptDefaults.contains(c.name, Qt::CaseInsensitive)) {
            m_columns << c;
            // No table has a column of another type letter: the rebuild refuses to create one.
            m_types << core::fieldType(c.tip).value_or(FieldType::Text);
            m_blanked << (nulls == NullValues::Blank && !keptNulls.contains(c.name, Qt::CaseInsensitive));
        }
}

QStringList RowCopy::columns() const
{
    QStringList names;
    for (const core::TableDictionary::Column &c : m_columns)
        names << c.name;
    return names;
}

QList<RowCopy::Row> RowCopy::read(const platform::SqlCondition &filter, const QStringList &orderBy) const
{
    QList<Row> rows;
    if (m_columns.isEmpty())
        return rows;
    const QStringList names = columns();
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(names), m_sourceTable) + filter.where();
    if (!orderBy.isEmpty())
        sql += QLatin1String(" ORDER BY ") + columnList(orderBy);
    platform::Query q(m_source, sql);
    q.bind(filter.params()).exec();
    // The statement selects the columns in that order: each value is read by
    // its position, and goes in at the end of the row in the row's own key
    // order, which costs no search.
    const QList<int> order = keyOrder();
    while (q.next()) {
        Row row;
        for (int i : order)
            row.insert(row.cend(), names.at(i), q.value(i));
        rows << row;
    }
    return rows;
}

void RowCopy::insert(const QList<Row> &rows) const
{
    if (rows.isEmpty() || m_columns.isEmpty())
        return;
    const QStringList names = columns();
    platform::Query insert(m_target, QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                                         .arg(m_targetTable, columnList(names), names.join(QStringLiteral(",:"))));
    // The columns in the rows' key order, walked beside each row's keys.
    const QList<int> order = keyOrder();
    for (const Row &row : rows) {
        auto value = row.cbegin();
        for (int i : order) {
            const QString &name = m_columns.at(i).name;
            while (value != row.cend() && value.key() < name)
                ++value;
            insert.bind(name, converted(i, value != row.cend() && value.key() == name ? value.value() : QVariant()));
        }
        insert.exec();
    }
}

QList<int> RowCopy::keyOrder() const
{
    QList<int> order(m_columns.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return m_columns.at(a).name < m_columns.at(b).name; });
    return order;
}

QVariant RowCopy::converted(int column, const QVariant &value) const
{
    const FieldType type = m_types.at(column);
    const std::optional<QVariant> stored = platform::fieldvalue::convert(value, type);
    if (!stored)
        throw platform::UserError(QStringLiteral("%1 tablosunun %2 alanına aktarılamayan değer: %3")
                                      .arg(m_targetTable, m_columns.at(column).name, value.toString()));
    if (m_blanked.at(column) && !stored->isValid()) {
        if (type == FieldType::Integer)
            return qlonglong(0);
        if (type == FieldType::Float)
            return 0.0;
        if (platform::fieldvalue::isText(type))
            return QStringLiteral(""); // A null QString would bind as NULL.
    }
    // A copy stores a text as it read it, a caption's trailing blanks too.
    return platform::KeptBlanks::of(*stored);
}

} // namespace vexa::schema
