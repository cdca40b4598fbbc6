/*
 * Loads the names a design's SQL may use from the dictionary tables into upper-case sets held in
 * memory. read() takes all tables, columns and views, readTable() a single table; both pass their
 * rows through addColumns(), which needs result columns named DOSYA and SADI.
 */
#include "core/dictionary/designdictionary.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

namespace vexa::core {

namespace {

void addColumns(platform::Query &q, DesignDictionary &dictionary)
{
    while (q.next()) {
        // operator[] creates the entry before SADI is looked at, so a table without columns is
        // still listed, with an empty set.
        QSet<QString> &columns = dictionary.tables[q.text(QStringLiteral("DOSYA")).toUpper()];
        const QString column = q.text(QStringLiteral("SADI"));
        if (!column.isEmpty())
            columns.insert(column.toUpper());
    }
}

} // namespace

DesignDictionary DesignDictionary::read(platform::Database &db)
{
    DesignDictionary dictionary;
    // LEFT JOIN keeps a YDOSYAL table that has no YSAHA row.
    platform::Query tables(db, QStringLiteral("SELECT D.DOSYA AS DOSYA, S.SADI AS SADI FROM YDOSYAL D "
                                              "LEFT JOIN YSAHA S ON S.DOSYA = D.DOSYA"));
    tables.exec();
    addColumns(tables, dictionary);
    // The upgrade's dictionary copy brings YVIEW into a firm; one without it
    // has no view a design could read.
    if (db.dialect().tableExists(db, QStringLiteral("YVIEW"))) {
        platform::Query views(db, QStringLiteral("SELECT VIEWADI FROM YVIEW"));
        views.exec();
        while (views.next())
            dictionary.views.insert(views.text(QStringLiteral("VIEWADI")).trimmed().toUpper());
    }
    return dictionary;
}

DesignDictionary DesignDictionary::readTable(platform::Database &db, const QString &table)
{
    DesignDictionary dictionary;
    // No matching row leaves `tables` empty rather than failing.
    platform::Query q(db, QStringLiteral("SELECT DOSYA, SADI FROM YSAHA WHERE DOSYA = :DOSYA"));
    q.bind(QStringLiteral("DOSYA"), table).exec();
    addColumns(q, dictionary);
    return dictionary;
}

} // namespace vexa::core
