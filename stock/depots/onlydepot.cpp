/*
 * Reads at most two depot codes: a second row already proves that the depot is not the only one,
 * so none and several both give an empty text.
 */
#include "stock/depots/onlydepot.h"

#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

QString onlyDepot(platform::Database &db)
{
    platform::Query depots(db, u"SELECT DEPOKOD FROM DEPO ORDER BY DEPOKOD LIMIT 2"_s);
    depots.exec();
    QStringList codes;
    while (depots.next())
        codes << depots.value(0).toString().trimmed();
    return codes.size() == 1 ? codes.first() : QString();
}

} // namespace vexa::stock
