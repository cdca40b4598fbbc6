/*
 * Splits a quotation by location: it reads the distinct MAHAL values of the quotation's TEKHAR
 * lines for the user to choose from, then hands the key and the chosen values to
 * documents::TeklifKopyalaSecili.
 */
#include "quotations/tools/split/quotationsplit.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "documents/quotes/teklifkopyalasecili.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

QStringList quotationLocations(core::Session &session, double fisno)
{
    // NULL and '' fall into one group, so lines without a location give a single entry; a REFNOK
    // of NULL or 0 keeps a line in.
    platform::Query q(session.DBConn, u"SELECT ISNULL(MAHAL, '') AS MAHAL FROM TEKHAR "
                                      "WHERE FISNO = :FISNO AND COALESCE(REFNOK, 0) = 0 "
                                      "GROUP BY ISNULL(MAHAL, '') ORDER BY ISNULL(MAHAL, '')"_s);
    q.bind(u"FISNO"_s, fisno).exec();
    QStringList locations;
    while (q.next())
        locations << q.text(u"MAHAL"_s);
    return locations;
}

QString splitCaptionSuffix(core::Session &session, double fisno)
{
    const QString number = core::DegerAl(session, u"TEKLIF"_s, u"EVRAKNO"_s, platform::SqlCondition::equals(u"FISNO"_s, fisno));
    // Format 'f' without decimals keeps a long key readable: 1234567 would come out as 1.23457e+06
    // in the default format.
    return u" [ "_s + QString::number(fisno, 'f', 0) + u" , "_s + number + u" ]"_s;
}

bool splitQuotation(core::Session &session, double fisno, const QStringList &locations, QObject *owner)
{
    if (locations.isEmpty()) {
        core::UyariGoster(u"En az 1 konum seçmelisiniz"_s);
        return false;
    }
    documents::TeklifKopyalaSecili(session, {{fisno}, locations}, owner, fisno, documents::LineLocation::Kept);
    return true;
}

} // namespace vexa::quotations
