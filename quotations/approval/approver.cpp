/*
 * Builds the approver from the PERS row of the current user's personnel code. Without a code no
 * query runs and the result is empty; a code without a row fills PKODU alone, which leaves both
 * discount rights at 0 and both flags false.
 */
#include "quotations/approval/approver.h"

#include "quotations/save/fieldvalues.h"

#include "core/session/session.h"
#include "core/users/personnel.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

Approver currentApprover(core::Session &session)
{
    Approver approver;
    approver.PKODU = core::PersKoduAl(session).trimmed();
    if (approver.PKODU.isEmpty())
        return approver;
    platform::Query q(session.DBConn, u"SELECT ADSOYAD, USTYETKILI, DISKONTO, DISKONTOMUS, MAXISKSINIRI, FINANSELEMAN, "
                                      "SEVKENGELONAY FROM PERS WHERE PKODU = :PKODU"_s);
    q.exec({{u"PKODU"_s, approver.PKODU}});
    if (q.next()) {
        approver.ADSOYAD = q.text(u"ADSOYAD"_s).trimmed();
        approver.USTYETKILI = q.text(u"USTYETKILI"_s).trimmed();
        approver.DISKONTO = numberIn(q.text(u"DISKONTO"_s));
        approver.DISKONTOMUS = numberIn(q.text(u"DISKONTOMUS"_s));
        approver.MAXISKSINIRI = q.text(u"MAXISKSINIRI"_s).trimmed();
        // Only "E" sets a flag; any other text, blank included, leaves the right off.
        approver.finance = q.text(u"FINANSELEMAN"_s).trimmed() == QLatin1String("E");
        approver.overridesShippingBlock = q.text(u"SEVKENGELONAY"_s).trimmed() == QLatin1String("E");
    }
    q.finish();
    return approver;
}

} // namespace vexa::quotations
