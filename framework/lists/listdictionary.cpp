#include "framework/lists/listdictionary.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

namespace vexa::framework {

namespace {

void addColumns(platform::Query &q, ListDictionary &dictionary)
{
    while (q.next()) {
        QSet<QString> &columns = dictionary.tables[q.text(QStringLiteral("DOSYA")).toUpper()];
        const QString column = q.text(QStringLiteral("SADI"));
        if (!column.isEmpty())
            columns.insert(column.toUpper());
    }
}

void addComputedColumns(platform::Database &db, ListDictionary &dictionary)
{
    // The copy of the shipped designs brings them; a firm without the table
    // knows none.
    if (!db.dialect().tableExists(db, QStringLiteral("YLISTEHESAP")))
        return;
    platform::Query q(db, QStringLiteral("SELECT SAHA, DUZGRID, IFADE FROM YLISTEHESAP"));
    q.exec();
    while (q.next())
        dictionary.computed.insert(q.text(QStringLiteral("SAHA")),
                                   {q.text(QStringLiteral("IFADE")), q.text(QStringLiteral("DUZGRID")) == QLatin1String("E")});
}

} // namespace

ListDictionary ListDictionary::read(platform::Database &db)
{
    ListDictionary dictionary;
    addComputedColumns(db, dictionary);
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

ListDictionary ListDictionary::readTable(platform::Database &db, const QString &table)
{
    ListDictionary dictionary;
    addComputedColumns(db, dictionary);
    platform::Query q(db, QStringLiteral("SELECT DOSYA, SADI FROM YSAHA WHERE DOSYA = :DOSYA"));
    q.bind(QStringLiteral("DOSYA"), table).exec();
    addColumns(q, dictionary);
    return dictionary;
}

} // namespace vexa::framework
