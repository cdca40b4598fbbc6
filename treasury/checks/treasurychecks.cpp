/*
 * Two database checks that count matching rows and turn the count into a yes or a warned no.
 */
#include "treasury/checks/treasurychecks.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

bool MasrafKoduKontrol(core::Session &session, const QString &masKod)
{
    // The empty code is tested first, which spares the query. A code that is some row's USTMASKOD
    // has codes below it and is refused.
    if (masKod.isEmpty()
        || session.DBConn.scalar(u"SELECT COUNT(*) FROM KASAMASRAF WHERE USTMASKOD = :MASKOD"_s, {{u"MASKOD"_s, masKod}})
                   .toInt()
            == 0)
        return true;
    core::UyariGoster(u"Alt seviye masraf kodu giriniz"_s);
    return false;
}

bool BankaDovizKontrol(core::Session &session, const QString &bankCode, const QString &currency)
{
    // Trimming serves only the blank test; the query receives both codes as they were passed.
    if (!bankCode.trimmed().isEmpty() && !currency.trimmed().isEmpty()
        && session.DBConn
                   .scalar(u"SELECT COUNT(*) FROM BANKA WHERE BKODU = :BKODU AND DOVKOD = :DOVKOD"_s,
                           {{u"BKODU"_s, bankCode}, {u"DOVKOD"_s, currency}})
                   .toInt()
               > 0)
        return true;
    core::UyariGoster(u"Banka kartı para birimi farklı"_s);
    return false;
}

} // namespace vexa::treasury
