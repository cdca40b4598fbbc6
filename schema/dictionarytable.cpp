/*
 * Loads one table's description from a dictionary in three queries: its columns, its keys, and the
 * columns of those keys. The keys are sorted in memory first, and an index by upper-case IKOD then
 * hands each key column to its key. A table the dictionary does not know gives empty lists, not an
 * error.
 */
#include "schema/dictionarytable.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <algorithm>

namespace vexa::schema {

using platform::Query;

DictionaryTable DictionaryTable::read(platform::Database &db, const QString &dosya)
{
    DictionaryTable table;
    table.name = dosya;
    const platform::SqlParams params{{QStringLiteral("DOSYA"), dosya}};

    // NOTNULL is a reserved word on both servers, so it stands quoted.
    Query columns(db, QStringLiteral("SELECT SADI, TIP, BOY, \"NOTNULL\" FROM YSAHA WHERE DOSYA = :DOSYA ORDER BY SIRA"));
    columns.exec(params);
    while (columns.next())
        table.columns.append({columns.text(QStringLiteral("SADI")), columns.text(QStringLiteral("TIP")),
                              columns.text(QStringLiteral("BOY")), columns.text(QStringLiteral("NOTNULL"))});

    Query keys(db, QStringLiteral("SELECT IKOD, PK, FK, IUNIQUE FROM YIND WHERE DOSYA = :DOSYA"));
    keys.exec(params);
    while (keys.next())
        table.keys.append({keys.text(QStringLiteral("IKOD")), keys.text(QStringLiteral("PK")),
                           keys.text(QStringLiteral("FK")), keys.text(QStringLiteral("IUNIQUE")), {}});
    // Sorted here, not by the servers: their collations order "_" against
    // letters differently, and both sides of a comparison must walk the keys
    // in one order.
    std::sort(table.keys.begin(), table.keys.end(),
              [](const Key &a, const Key &b) { return a.ikod.toUpper() < b.ikod.toUpper(); });

    // Maps each key to its position in the list, so it has to be built after the sort; sorting
    // later would send columns to the wrong keys.
    QHash<QString, qsizetype> keyIndex;
    for (qsizetype i = 0; i < table.keys.size(); ++i)
        keyIndex.insert(table.keys.at(i).ikod.toUpper(), i);
    Query fields(db, QStringLiteral("SELECT IKOD, ALANADI, IORDER FROM YINDFIELD "
                                    "WHERE IKOD IN (SELECT IKOD FROM YIND WHERE DOSYA = :DOSYA) "
                                    "ORDER BY IKOD, INDFLDNO"));
    fields.exec(params);
    while (fields.next()) {
        // The rows arrive in INDFLDNO order within an IKOD, and appending keeps that order. The
        // lookup ignores case, so "ix_a" in YINDFIELD finds "IX_A" in YIND.
        const auto found = keyIndex.constFind(fields.text(QStringLiteral("IKOD")).toUpper());
        if (found != keyIndex.constEnd())
            table.keys[*found].columns.append({fields.text(QStringLiteral("ALANADI")), fields.text(QStringLiteral("IORDER"))});
    }
    return table;
}

} // namespace vexa::schema
