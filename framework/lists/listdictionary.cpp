/*
 * Builds the dictionary that list designs are checked against. Both readers fetch the table and
 * column names through core::DesignDictionary, in full or for one table, and pass them to
 * withComputedColumns, which adds the rows of YLISTEHESAP.
 */
#include "framework/lists/listdictionary.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

namespace vexa::framework {

namespace {

ListDictionary withComputedColumns(platform::Database &db, core::DesignDictionary names)
{
    ListDictionary dictionary;
    // Assigns only the base part of the object; `computed` stays empty until the loop below fills
    // it.
    static_cast<core::DesignDictionary &>(dictionary) = std::move(names);
    // The copy of the shipped designs brings them; a firm without the table
    // knows none.
    if (!db.dialect().tableExists(db, QStringLiteral("YLISTEHESAP")))
        return dictionary;
    platform::Query q(db, QStringLiteral("SELECT SAHA, DUZGRID, IFADE FROM YLISTEHESAP"));
    q.exec();
    // SAHA is the key, so of two rows with the same name the one read last stays.
    while (q.next())
        dictionary.computed.insert(q.text(QStringLiteral("SAHA")),
                                   {q.text(QStringLiteral("IFADE")), q.text(QStringLiteral("DUZGRID")) == QLatin1String("E")});
    return dictionary;
}

} // namespace

ListDictionary ListDictionary::read(platform::Database &db)
{
    return withComputedColumns(db, core::DesignDictionary::read(db));
}

ListDictionary ListDictionary::readTable(platform::Database &db, const QString &table)
{
    return withComputedColumns(db, core::DesignDictionary::readTable(db, table));
}

} // namespace vexa::framework
