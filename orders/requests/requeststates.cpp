/*
 * Holds the rules for request states: which rows each list filter selects, the labels of state
 * letters, and the arithmetic on met and cancelled quantities. The functions keep no state of
 * their own. The quantity functions round each input before combining them, so their answers agree
 * at the same number of decimals.
 */
#include "orders/requests/requeststates.h"

#include "orders/requests/requestsmessages.h"

#include "core/text/rounding.h"
#include "core/text/textroutines.h"
#include "platform/db/sqlcondition.h"

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

QString filterCaption(RequestFilter filter)
{
    switch (filter) {
    case RequestFilter::AwaitingApproval:
        return u"Onay Bekleyenler"_s;
    case RequestFilter::Rejected:
        return u"Onaylanmayanlar"_s;
    case RequestFilter::Open:
        return u"Açık Talepler"_s;
    case RequestFilter::Closed:
        return u"Kapalı Talepler"_s;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// The approval state is compared with the display texts in messages, so rewording one of those
// also changes which stored rows match.
platform::SqlCondition filterCondition(RequestFilter filter)
{
    if (filter == RequestFilter::Closed)
        return platform::SqlCondition(u"COALESCE(TALEP.KAPALI, '') = 'E'"_s);
    const QString state = filter == RequestFilter::AwaitingApproval ? messages::Proposal
                          : filter == RequestFilter::Rejected       ? messages::Rejected
                                                                    : messages::Approved;
    // COALESCE keeps rows whose KAPALI is NULL; a bare NULL <> 'E' is not true in SQL and would
    // drop them.
    return platform::SqlCondition(u"COALESCE(TALEP.KAPALI, '') <> 'E'"_s)
           && platform::SqlCondition::equals(u"TALEP.TALEPONAY"_s, state);
}

QString deliveryLabel(const QString &kapali)
{
    const QString k = kapali.trimmed();
    if (k == u"H")
        return u"Açık"_s;
    if (k == u"E")
        return u"Kapalı"_s;
    if (k == u"K")
        return u"Kısmi teslimat"_s;
    return {};
}

// The kind is trimmed before the comparison, which is case-sensitive; an unknown kind gives empty
// text.
QString fulfilmentDescription(const QString &kind)
{
    static const struct
    {
        const char16_t *kind;
        const char16_t *description;
    } kinds[] = {{u"T", u"Talep"},
                 {u"S", u"Satın Alma Siparisi"},
                 {u"U", u"Üretim Emri"},
                 {u"D", u"Depo Transfer Fişi"},
                 {u"I", u"Depo Teslim(İrsaliye)"},
                 {u"F", u"Depo Teslim(Fatura)"}};
    for (const auto &k : kinds)
        if (kind.trimmed() == QStringView(k.kind))
            return QString::fromUtf16(k.description);
    return {};
}

// The outer rounding removes binary residue. At one decimal, 0.3 - 0.1 - 0.2 comes out slightly
// below 0 in doubles, and exceedsQuantity would then report an excess that is not there.
double remainingQuantity(double miktar, double met, double cancelled, int decimals)
{
    return core::Yuvarla(decimals, core::Yuvarla(decimals, miktar) - core::Yuvarla(decimals, met)
                                       - core::Yuvarla(decimals, cancelled));
}

// For a quantity of 10, met 4 and cancelled 6 give "E", met 4 alone gives "K", and nothing done
// gives "H". The "E" test comes first, so a quantity of 0 is "E" at once.
QString deliveryState(double miktar, double met, double cancelled, int decimals)
{
    const double done = core::Yuvarla(decimals, core::Yuvarla(decimals, met) + core::Yuvarla(decimals, cancelled));
    if (done >= core::Yuvarla(decimals, miktar))
        return u"E"_s;
    return done > 0 ? u"K"_s : u"H"_s;
}

bool exceedsQuantity(double miktar, double met, double cancelled, int decimals)
{
    return remainingQuantity(miktar, met, cancelled, decimals) < 0;
}

// Account "A1" and number "25" give "A1-TF25.pdf". The cleaning runs over the joined name, so it
// covers both codes.
QString requestPdfFileName(const QString &kodu, const QString &takipRefNo)
{
    const QString account = kodu.trimmed();
    return core::DosyaAdiTemizle((account.isEmpty() ? QString() : account + u"-"_s) + u"TF"_s + takipRefNo.trimmed()
                                 + u".pdf"_s);
}

} // namespace vexa::orders::requests
