/*
 * Works out from plain numbers, without touching a dataset, how far a typed subtotal lowers a
 * document and how its VAT splits into a collected and a withheld part.
 */
#include "invoicing/adjustments/totaladjustments.h"

#include "core/text/rounding.h"
#include "invoicing/invoicingmessages.h"

namespace vexa::invoicing {

SubtotalChange subtotalChange(const CurrentSubtotals &current, const NewSubtotals &typed, int amountDecimals)
{
    if (typed.local <= 0 && typed.dollar <= 0 && typed.euro <= 0)
        return {messages::EnterAmount, 0};
    if (typed.dollar > 0 && current.dollar <= 0)
        return {messages::NoDollarSubtotal, 0};
    if (typed.euro > 0 && current.euro <= 0)
        return {messages::NoEuroSubtotal, 0};
    double difference = 0;
    if (typed.euro > 0)
        difference = (current.euro - typed.euro) * current.euroRate;
    else if (typed.dollar <= 0)
        difference = current.local - typed.local;
    else
        difference = (current.dollar - typed.dollar) * current.dollarRate;
    // A euro subtotal of 100 typed as 90 at a rate of 35 gives 350; a figure above the current one
    // gives a negative difference.
    return {std::nullopt, core::Yuvarla(amountDecimals, difference)};
}

Withholding withholdingPreview(double numerator, double denominator, double firstRateVat, int amountDecimals)
{
    Withholding w;
    w.TAHKDVPAY = numerator;
    w.TAHKDVPAYDA = denominator;
    if (denominator == 0)
        return w;
    w.TEVKDVPAYDA = denominator;
    w.TEVKDVPAY = denominator - numerator;
    w.TAHKDVTUTAR = core::Yuvarla(amountDecimals, firstRateVat * numerator / denominator);
    // Taken as the remainder of the rounded part, so that both amounts add up to the VAT: 1/3 of
    // 100 at two decimals gives 33.33 and 66.67.
    w.TEVKDVTUTAR = core::Yuvarla(amountDecimals, firstRateVat - w.TAHKDVTUTAR);
    return w;
}

bool withholdingAccepted(double numerator, double denominator)
{
    if (numerator < 0 || denominator < 0)
        return false;
    return denominator == 0 || (numerator > 0 && numerator < denominator);
}

} // namespace vexa::invoicing
