/*
 * Works out how much discount an approver may grant and how much a quotation gives.
 * discountFigures gathers the percentages from the account, the parameters and the approver;
 * discountLimit turns their sum into a bound and a limit, and holds() compares the result of
 * givenDiscount with it. Only discountFigures reads the database.
 */
#include "quotations/approval/discountlimit.h"

#include "quotations/approval/approvalparameters.h"
#include "quotations/approval/approver.h"
#include "quotations/document/lineparameters.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/totals/quotationdatasets.h"
#include "quotations/totals/totalsparameters.h"

#include "core/session/session.h"
#include "core/text/rounding.h"
#include "platform/db/query.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

bool DiscountLimit::holds(double given) const
{
    // Equality holds: 15 given against a limit of 15 passes, 15.01 does not.
    return bound == QLatin1String("H") || given <= limit;
}

DiscountLimit discountLimit(const DiscountFigures &figures, int maxDiscount, const QString &approverBound)
{
    // With figures adding up to 30 and a maximum of 25, "E" gives 25, "H" gives 100 and any other
    // bound keeps 30. A maximum of 0 gives "H" whatever the approver's card says.
    DiscountLimit l{.bound = maxDiscount > 0 ? approverBound.trimmed() : u"H"_s, .limit = figures.sum()};
    if (l.bound == QLatin1String("H"))
        l.limit = 100;
    else if (l.bound == QLatin1String("E"))
        l.limit = std::min(l.limit, double(maxDiscount));
    return l;
}

double givenDiscount(double ISKTUTAR, double TOPTUTAR, int decimals)
{
    // 150 off a total of 1000 gives 15; the test also keeps a zero total out of the division.
    return TOPTUTAR <= 0 ? 0.0 : core::Yuvarla(decimals, ISKTUTAR * 100 / TOPTUTAR);
}

DiscountFigures discountFigures(core::Session &session, const platform::Dataset &header, const Approver &approver)
{
    platform::Database &db = session.DBConn;
    DiscountFigures f;
    const double total = fieldNumber(header, u"TOPTUTAR"_s);
    platform::Query account(db, u"SELECT CKP, BISKONTO, DTS, EKISKONTO FROM KART WHERE KODU = :KODU"_s);
    account.exec({{u"KODU"_s, fieldText(header, u"KODU"_s).trimmed()}});
    QString kind, discountClass, directDebit;
    double extra = 0;
    if (account.next()) {
        kind = account.text(u"CKP"_s).trimmed().toUpper();
        discountClass = account.text(u"BISKONTO"_s).trimmed();
        directDebit = account.text(u"DTS"_s).trimmed();
        extra = account.number(u"EKISKONTO"_s);
    }
    account.finish();
    // An account that was not found has an empty kind and so takes the other customers' branch.
    if (kind == QLatin1String("B")) {
        if (!discountClass.isEmpty()) {
            platform::Query rate(db, u"SELECT ISKORAN, ALTSINIR FROM KARTISK WHERE BISKONTO = :BISKONTO"_s);
            rate.exec({{u"BISKONTO"_s, discountClass}});
            double floor = 0;
            if (rate.next()) {
                f.A = rate.number(u"ISKORAN"_s);
                floor = rate.number(u"ALTSINIR"_s);
            }
            rate.finish();
            f.F = std::max(0.0, numberIn(parameters::BulkDiscountPercent.read(session)));
            // With a floor of 5000, a total of 4999 loses the bulk figure and 5000 keeps it. A
            // class without a row leaves the floor at 0.
            if (total < floor)
                f.F = 0;
        }
        f.B = approver.DISKONTO;
        if (directDebit == QLatin1String("E"))
            f.D = numberIn(parameters::DtsDiscountPercent.read(session));
        f.E = extra;
    } else {
        f.A = turnoverBandDiscount(session, total).value_or(0);
        f.B = approver.DISKONTOMUS;
    }
    if (const QString term = fieldText(header, u"VISKONTO"_s).trimmed(); !term.isEmpty())
        f.C = db.scalar(u"SELECT VADEISKORAN FROM KARTISKV WHERE VISKONTO = :VISKONTO"_s, {{u"VISKONTO"_s, term}}).toDouble();
    return f;
}

} // namespace vexa::quotations
