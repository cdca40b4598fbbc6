/*
 * Builds the SELECT for one record's detail panel from rows that name the columns to show. Each
 * row is checked against the table dictionaries, and one that passes adds one select item and one
 * label, so both lists keep the same order. Columns of the record's own table are selected
 * directly, those of other tables through a subquery tied to the record.
 */
#include "framework/boards/detailstatement.h"

#include "core/dictionary/tabledictionary.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::framework {

DetailStatement detailStatement(platform::Database &db, const BoardDescription &board)
{
    // Both names go into the SQL text itself, where no parameter can be bound, so they are checked
    // first.
    platform::SqlCondition::checkIdentifier(board.cardFieldTable);
    platform::SqlCondition::checkIdentifier(board.cardFieldKey);
    const core::TableDictionary record = core::TableDictionary::read(db, board.recordTable);
    QHash<QString, core::TableDictionary> sources;
    QHash<QString, CardFieldSource> sourceOf;
    for (const CardFieldSource &source : board.cardFieldSources) {
        sources.insert(source.kind.toUpper(), core::TableDictionary::read(db, source.table));
        sourceOf.insert(source.kind.toUpper(), source);
    }

    const QString table = record.sqlTable();
    QStringList items;
    DetailStatement statement;
    QSet<QString> named;
    platform::Query rows(db, u"SELECT DOSYA, SAHA, ACIKLAMA FROM %1 ORDER BY %2"_s.arg(board.cardFieldTable, board.cardFieldKey));
    rows.exec();
    while (rows.next()) {
        const QString kind = rows.text(u"DOSYA"_s).trimmed().toUpper();
        const QString column = rows.text(u"SAHA"_s).trimmed().toUpper();
        if (column.isEmpty() || named.contains(column))
            continue;
        if (kind == record.table()) {
            if (!record.column(column))
                continue;
            items << table + u'.' + record.sqlColumn(column);
        } else if (sources.contains(kind)) {
            const core::TableDictionary &dictionary = sources[kind];
            if (!dictionary.column(column))
                continue;
            const CardFieldSource &source = sourceOf[kind];
            // With record table SERVIS, its column CARI and a source CARILER keyed by KOD, a row
            // for AD gives (SELECT AD FROM CARILER WHERE CARILER.KOD = SERVIS.CARI) AS AD, if the
            // dictionaries return the names unchanged.
            items << u"(SELECT %1 FROM %2 WHERE %2.%3 = %4.%5) AS %1"_s.arg(dictionary.sqlColumn(column), dictionary.sqlTable(),
                                                                           dictionary.sqlColumn(source.keyColumn), table,
                                                                           record.sqlColumn(source.recordColumn));
        } else {
            continue;
        }
        // Noted only once accepted, so a row skipped above does not block a later one with the
        // same column.
        named.insert(column);
        statement.fields << DetailField{column, rows.text(u"ACIKLAMA"_s) + u" :"_s};
    }
    const QString key = record.sqlColumn(board.recordKey);
    // With no field accepted the key alone is selected, which keeps the statement valid SQL.
    if (items.isEmpty())
        items << table + u'.' + key;
    statement.sql = u"SELECT %1 FROM %2 WHERE %2.%3 = :%3"_s.arg(items.join(u", "_s), table, key);
    return statement;
}

} // namespace vexa::framework
