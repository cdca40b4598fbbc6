/*
 * Finds replacement cards in both directions with two queries: the first reads the alternates the
 * card names, the second fetches those cards together with the cards that name this one. If A
 * names B, and C names A, the result for A is B and C. An alternate without a STOK row of its own
 * is left out.
 */
#include "stock/cards/alternates.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

QStringList alternateStockCodes(platform::Database &db, const QString &stockCode)
{
    const QString code = stockCode.trimmed();
    if (code.isEmpty())
        return {};
    platform::Query own(db, u"SELECT STOKKODA1, STOKKODA2, STOKKODA3 FROM STOK WHERE STOKKOD = :STOKKOD"_s);
    own.bind(u"STOKKOD"_s, code).exec();
    QStringList named;
    // An unknown code leaves the list empty, yet cards naming that code are still found below.
    if (own.next())
        for (int i = 0; i < 3; ++i)
            named << own.value(i).toString().trimmed();
    own.finish();
    // A blank alternate names no card; the placeholders stay, bound to it.
    while (named.size() < 3)
        named << QString();
    platform::Query q(db, u"SELECT STOKKOD FROM STOK WHERE STOKKOD IN (:A1, :A2, :A3) "
                          "OR STOKKODA1 = :K1 OR STOKKODA2 = :K2 OR STOKKODA3 = :K3 ORDER BY STOKKOD"_s);
    q.bind(u"A1"_s, named[0]).bind(u"A2"_s, named[1]).bind(u"A3"_s, named[2]);
    q.bind(u"K1"_s, code).bind(u"K2"_s, code).bind(u"K3"_s, code).exec();
    QStringList codes;
    while (q.next()) {
        const QString alternate = q.value(0).toString().trimmed();
        // A card that names itself matches the query too, so its own code is dropped here.
        if (!alternate.isEmpty() && alternate != code)
            codes << alternate;
    }
    return codes;
}

} // namespace vexa::stock
