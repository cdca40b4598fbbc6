/*
 * Answers two yes-or-no questions from the database: may this account be posted to, and may this
 * posted document still change. Both show their own warning.
 */
#include "ledger/ledgerchecks.h"

#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "ledger/ledgerparameters.h"
#include "platform/db/database.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

bool HesapKoduKontrol(core::Session &session, const QString &hesapKodu, core::Notify notify)
{
    if (hesapKodu.trimmed().isEmpty())
        return true;
    const QVariant alt = session.DBConn.scalar(u"SELECT ALT FROM MHHESAPPLANVIEW WHERE HESAPKODU = :HESAPKODU"_s,
                                               {{u"HESAPKODU"_s, hesapKodu}});
    // An account that is not found yields no "X" and is refused like a parent account.
    if (alt.toString() == "X"_L1)
        return true;
    if (notify == core::Notify::Show)
        core::UyariGoster(u"Alt seviye hesap kodu giriniz\r\n"_s + hesapKodu);
    return false;
}

bool MuhasebeFisKontrol(core::Session &session, double fisNo)
{
    const core::CheckMode mode = parameters::PostedRecordCheck.read(session);
    // Off is tested first, which spares the count query.
    if (mode == core::CheckMode::Off
        || session.DBConn.scalar(u"SELECT COUNT(*) FROM MHFISM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisNo}}).toInt() == 0)
        return true;
    core::UyariGoster(u"Muhasebe fiş kaydı vardır"_s);
    // Past the warning, only Warn lets the caller go on.
    return mode == core::CheckMode::Warn;
}

} // namespace vexa::ledger
