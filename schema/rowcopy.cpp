#include "schema/rowcopy.h"

#include "core/dictionary/fielddictionary.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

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
    , m_nulls(nulls)
    , m_keptNulls(keptNulls)
{
    const QStringList sourceColumns = source.dialect().columns(source, sourceTable);
    for (const core::TableDictionary::Column &c : targetTable.columns())
        if (sourceColumns.contains(c.name, Qt::CaseInsensitive) && !keptDefaults.contains(c.name, Qt::CaseInsensitive))
            m_columns << c;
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
    while (q.next()) {
        Row row;
        for (const QString &c : names)
            row.insert(c, q.value(c));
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
    for (const Row &row : rows) {
        for (const core::TableDictionary::Column &c : m_columns)
            insert.bind(c.name, converted(c, row.value(c.name)));
        insert.exec();
    }
}

QVariant RowCopy::converted(const core::TableDictionary::Column &column, const QVariant &value) const
{
    // No table has a column of another type letter: the rebuild refuses to create one.
    const FieldType type = core::fieldType(column.tip).value_or(FieldType::Text);
    const std::optional<QVariant> stored = platform::fieldvalue::convert(value, type);
    if (!stored)
        throw platform::UserError(QStringLiteral("%1 tablosunun %2 alanına aktarılamayan değer: %3")
                                      .arg(m_targetTable, column.name, value.toString()));
    if (m_nulls == NullValues::Blank && !stored->isValid() && !m_keptNulls.contains(column.name, Qt::CaseInsensitive)) {
        if (type == FieldType::Integer)
            return qlonglong(0);
        if (type == FieldType::Float)
            return 0.0;
        if (platform::fieldvalue::isText(type))
            return QStringLiteral(""); // A null QString would bind as NULL.
    }
    return *stored;
}

} // namespace vexa::schema
