#pragma once

#include "invoicing/totals/documenttotals.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <span>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
class Field;
} // namespace vexa::platform

/// The discount rates of every priced document (slips and invoices,
/// waybills, orders, quotations), in percent: the lines' ISKONTO, ISKONTO2,
/// ISKONTO3 and the header's FISKONTO … FISKONTO5. Each lies between 0 and
/// 100; the entry refuses another at the field's change, the totals engines
/// (documentTotals, the quotations' own) at the save, naming the line.
namespace vexa::invoicing {

using namespace Qt::StringLiterals;

inline const QStringList LineDiscountRates{u"ISKONTO"_s, u"ISKONTO2"_s, u"ISKONTO3"_s};
inline const QStringList DocumentDiscountRates{u"FISKONTO"_s, u"FISKONTO2"_s, u"FISKONTO3"_s, u"FISKONTO4"_s,
                                               u"FISKONTO5"_s};

/// Whether `rate` is a discount rate: 0 to 100, both included.
inline bool isDiscountRate(double rate)
{
    return rate >= 0 && rate <= 100;
}

/// The first discount rate of a document that is none: a line's (the
/// lines' ISKONTO, ISKONTO2, ISKONTO3 in order, first; `line` its index) or
/// the header's (`headerRates`, line -1). None when every rate is one.
template<typename Line>
std::optional<TotalsFailure> discountRateFailure(std::span<const double> headerRates, const QList<Line> &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (!isDiscountRate(l.ISKONTO) || !isDiscountRate(l.ISKONTO2) || !isDiscountRate(l.ISKONTO3))
            return TotalsFailure{TotalsFailure::Kind::DiscountRateOutOfRange, int(i)};
    }
    for (const double rate : headerRates)
        if (!isDiscountRate(rate))
            return TotalsFailure{TotalsFailure::Kind::DiscountRateOutOfRange, -1};
    return std::nullopt;
}

/// A discount rate typed (its field's change): one outside 0 … 100 is
/// refused ("İskonto oranı 0 ile 100 arasında olmalıdır"), the field kept as
/// it was. An empty field passes.
void checkDiscountRate(core::Session &session, const platform::Field &rate);

/// Puts checkDiscountRate in front of the change handler of each discount
/// rate the document's header and lines have, while `noChange` (the
/// document's writes of its own) is not set. Called once the document has
/// bound its own handlers.
void bindDiscountRateChecks(core::Session &session, platform::Dataset &header, platform::Dataset &lines,
                            const bool &noChange);

} // namespace vexa::invoicing
