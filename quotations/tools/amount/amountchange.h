#pragma once

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

class QuotationDocument;

/// Which way the amount change moves every unit price (Fdusur: 0 lower, 1
/// raise).
enum class PriceDirection { Lower = 0, Raise = 1 };

/// A rate in percent (Foran) and its direction.
struct PriceChange
{
    double rate = 0;
    PriceDirection direction = PriceDirection::Lower;
};

/// What "Uygula" of the amount change makes of what was typed: the change,
/// or the refusal "Birden büyük değer giriniz".
struct PriceChangeAnswer
{
    std::optional<QString> refusal;
    PriceChange change;
};

/// The amount change's rule on the quotation's grand total `total`: a
/// target above 0 wins over the rate typed and gives the rate that brings
/// the total to it (lowered when the target is below the total, raised when
/// above, 0 when equal, and 0 for a total of 0, which no rate moves); a
/// rate below 1 is refused.
PriceChangeAnswer priceChange(double total, const PriceChange &typed, double target);

/// On OK: every line whose unit price is not 0 takes the price lowered or
/// raised by the rate (FIYAT − FIYAT ÷ 100 × rate, or plus), its amount
/// computed and posted, the header in edit, then the totals; the current
/// line stays current. Nothing is saved.
void changeLinePrices(core::Session &session, QuotationDocument &document, const PriceChange &change);

} // namespace vexa::quotations
