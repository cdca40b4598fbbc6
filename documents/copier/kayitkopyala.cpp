/*
 * Copies one row as a RowRecipe describes it: reads the source columns, converts each value to the
 * type of its target column, draws a new key and inserts the result. SourceNames and the target's
 * dictionary turn recipe names into the names used in SQL. The row map, keyed by target SQL names,
 * carries the values from conversion through the right check and the STKFIS movement to the
 * insert.
 */
#include "documents/copier/kayitkopyala.h"

#include "core/counters/keys.h"
#include "core/dictionary/tabledictionary.h"
#include "core/registry/registry.h"
#include "core/rights/documentrights.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "documents/copier/copykinds.h"
#include "documents/copier/keytable.h"
#include "documents/copier/rowrecipe.h"
#include "documents/copier/slipmovement.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/usererror.h"

#include <QDateTime>
#include <QStringList>

namespace vexa::documents {

namespace {

const QLatin1String historySuffix("_LOG");

/// The names of a source table as they may stand in SQL: a history table
/// carries its table's columns after history columns of its own, which the
/// dictionary does not list.
class SourceNames
{
public:
    // For "STKFIS_LOG" the four-character suffix is cut and the dictionary of STKFIS is read,
    // while m_table keeps the full history name.
    SourceNames(platform::Database &db, const QString &table)
        : m_history(table.endsWith(historySuffix)),
          m_dictionary(core::TableDictionary::read(db, m_history ? table.chopped(historySuffix.size()) : table))
    {
        if (m_history) {
            platform::SqlCondition::checkIdentifier(table);
            m_table = table;
        } else {
            m_table = m_dictionary.sqlTable();
        }
    }

    const QString &table() const { return m_table; }

    QString column(const QString &name) const
    {
        // Only a history table may use a column the dictionary lacks; its name goes into the SQL
        // text as given, hence the identifier check.
        if (m_history && !m_dictionary.column(name)) {
            platform::SqlCondition::checkIdentifier(name);
            return name;
        }
        return m_dictionary.sqlColumn(name);
    }

private:
    // Must stay declared before m_dictionary, whose initializer reads it.
    bool m_history;
    core::TableDictionary m_dictionary;
    QString m_table;
};

// A null that still carries its type, so an empty value keeps the type of its column.
QVariant nullOf(QMetaType type)
{
    return QVariant(type);
}

/// `value` as the target column stores it.
QVariant typed(const core::TableDictionary::Column &column, const QVariant &value)
{
    switch (column.tip.unicode()) {
    case 'F':
        return value.isNull() ? nullOf(QMetaType::fromType<double>()) : QVariant(value.toDouble());
    case 'I':
        return value.isNull() ? nullOf(QMetaType::fromType<qint64>()) : QVariant(value.toLongLong());
    case 'D': {
        // The zero date (30 December 1899) and anything before it mean "no date".
        const QDateTime d = platform::Query::toDateTime(value);
        if (!d.isValid() || d.date().year() < 1900)
            return nullOf(QMetaType::fromType<QDateTime>());
        return d;
    }
    case 'V':
        if (value.isNull())
            return nullOf(QMetaType::fromType<QString>());
        // Text is cut to the column's size: with size 10, a 12-character value keeps its first 10.
        // A size of 0 or less means no cut.
        return column.size > 0 ? value.toString().left(column.size) : value.toString();
    default:
        return value.isNull() ? value : QVariant(value.toString());
    }
}

/// Refuses a new document of `table` whose row `row` (by its columns'
/// dictionary names) the user has no right to make.
void checkDocumentRight(core::Session &session, const QString &table, const QVariantMap &row)
{
    // A row without these columns yields empty strings, so the right is then looked up by table
    // alone.
    const core::DocumentKindName kind{row.value(QStringLiteral("FISTURU")).toString().trimmed(),
                                      row.value(QStringLiteral("FISTURU2")).toString().trimmed()};
    const QString right = session.registry().part<core::DocumentRights>().rightOf(table, kind);
    // The check stays silent because the thrown refusal carries the text, which EvrakAktar shows.
    if (!core::documentAllowed(session, right, core::DocumentAccess::Create, core::Notify::Silent))
        throw CopyRefused(core::NoRightWarning);
}

} // namespace

double KayitKopyala(core::Session &session, const RowRecipe &recipe, CopiedRow copied)
{
    // A target table without a key entry ends the call with 0 before anything is read or written;
    // runKind passes a header's 0 on as failure.
    const std::optional<CopyKey> key = copyKeyOf(recipe.targetTable);
    if (!key)
        return 0;
    platform::Database &db = session.DBConn;
    const SourceNames source(db, recipe.sourceTable);
    const core::TableDictionary target = core::TableDictionary::read(db, recipe.targetTable);

    // Each source column is selected once even if several targets use it; its position here is
    // also its index in the query result.
    QStringList selected;
    for (const RowValue &v : recipe.values) {
        if (!v.sourceColumn.isEmpty() && !selected.contains(v.sourceColumn))
            selected << v.sourceColumn;
    }
    QVariantMap sourceRow;
    {
        QStringList sqlColumns;
        for (const QString &c : selected)
            sqlColumns << source.column(c);
        const QString keyColumn = source.column(recipe.sourceKeyColumn);
        // A recipe of fixed values only selects the key column, so the statement stays valid and a
        // missing source row is still noticed.
        platform::Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :KEY")
                                  .arg(sqlColumns.isEmpty() ? keyColumn : sqlColumns.join(QLatin1Char(',')),
                                       source.table(), keyColumn));
        q.bind(QStringLiteral("KEY"), recipe.sourceKey).exec();
        if (!q.next()) {
            throw platform::UserError(QStringLiteral("%1 kaydı bulunamadı (%2 = %3)")
                                          .arg(recipe.sourceTable, recipe.sourceKeyColumn)
                                          .arg(recipe.sourceKey, 0, 'f', 0));
        }
        for (int i = 0; i < selected.size(); ++i)
            sourceRow.insert(selected[i], q.value(i));
    }

    QVariantMap row;
    QStringList columns;
    // When a target is named twice the later value wins but the column is listed once: A=1, B=2,
    // A=3 gives columns A,B with A as 3.
    for (const RowValue &v : recipe.values) {
        const QString name = target.sqlColumn(v.target);
        const QVariant value = v.sourceColumn.isEmpty() ? v.value : sourceRow.value(v.sourceColumn);
        row.insert(name, typed(*target.column(name), value));
        if (!columns.contains(name))
            columns << name;
    }

    // Needs the filled row, and runs before NoAl so that a refused document draws no key. Lines
    // skip it, as their header has already passed.
    if (copied == CopiedRow::Document)
        checkDocumentRight(session, recipe.targetTable, row);

    const QString keyColumn = target.sqlColumn(key->column);
    const double newKey = core::NoAl(session, key->counter, target.sqlTable(), keyColumn);
    // Replaces any value the recipe gave the key column; the column is then moved to the front so
    // that it is listed exactly once.
    row.insert(keyColumn, newKey);
    columns.removeAll(keyColumn);
    columns.prepend(keyColumn);

    // Comes after NoAl because the call takes the new key, and before the slip's own row is
    // inserted.
    if (recipe.targetTable == QLatin1String("STKFIS"))
        postSlipMovement(session, row, newKey, recipe.sourceTable);

    platform::SqlParams params;
    for (const QString &c : columns)
        params.append({c, row.value(c)});
    // Placeholders share the column names: for A and B the text reads (A,B) VALUES (:A,:B), the
    // first colon coming from the pattern and the others from the join.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                .arg(target.sqlTable(), columns.join(QLatin1Char(',')), columns.join(QStringLiteral(",:"))),
            params);
    return newKey;
}

} // namespace vexa::documents
