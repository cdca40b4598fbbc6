/*
 * Picks the address text for a box label; the account's KART row is read only when the address
 * code is blank.
 */
#include "invoicing/slipform/tools/boxlabel.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QString boxLabelAddress(platform::Database &db, const QString &account, const QString &addressCode)
{
    if (!addressCode.trimmed().isEmpty())
        return addressCode;
    platform::Query q(db, u"SELECT SEMT, SEHIR FROM KART WHERE KODU = :KODU"_s);
    q.bind(u"KODU"_s, account).exec();
    // An account without a KART row gives a bare "/".
    if (!q.next())
        return u"/"_s;
    return q.value(0).toString() + u'/' + q.value(1).toString();
}

} // namespace vexa::invoicing
