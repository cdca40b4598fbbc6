/*
 * Works out a percentage change from a typed rate or a target total, and applies such a change to
 * the FIYAT of the quotation's lines. The two steps are separate: priceChange only calculates, and
 * changeLinePrices writes.
 */
#include "quotations/tools/amount/amountchange.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/document/quotationlinetools.h"

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

PriceChangeAnswer priceChange(double total, const PriceChange &typed, double target)
{
    PriceChange change = typed;
    if (target > 0) {
        const double difference = total - target;
        // Total 1000 and target 900 give 10 and Lower; target 1200 gives 20 and Raise. A target of
        // 995 gives 0.5, which is refused below like a typed rate.
        change.rate = total == 0 ? 0 : std::abs(difference) / total * 100;
        change.direction = difference < 0 ? PriceDirection::Raise : PriceDirection::Lower;
    }
    if (change.rate < 1)
        return {u"Birden büyük değer giriniz"_s, change};
    return {std::nullopt, change};
}

void changeLinePrices(core::Session &session, QuotationDocument &document, const PriceChange &change)
{
    const double sign = change.direction == PriceDirection::Raise ? 1 : -1;
    changeEveryLine(session, document, [&](platform::Dataset &line) {
        platform::Field &price = line.fieldByName(u"FIYAT"_s);
        const double old = price.asFloat();
        // Left before edit, so a line without a price is not put into edit.
        if (old == 0)
            return false;
        line.edit();
        price.setValue(old + sign * (old / 100 * change.rate));
        return true;
    });
}

} // namespace vexa::quotations
