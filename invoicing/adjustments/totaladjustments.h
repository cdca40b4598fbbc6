#pragma once

#include <QString>

#include <optional>

namespace vexa::invoicing {

// The rules of the two dialogs that change a document's totals through the
// header fields the totals engine reads (docs/document-totals.md): the new
// subtotal, which becomes a fixed discount, and the withholding fraction.

/// The document's current subtotals (ARATUTAR in the local currency, in
/// dollars and in euros) and its dollar and euro rates.
struct CurrentSubtotals
{
    double local = 0;
    double dollar = 0;
    double euro = 0;
    double dollarRate = 0;
    double euroRate = 0;
};

/// The new subtotals typed; 0 or less is "not typed".
struct NewSubtotals
{
    double local = 0;
    double dollar = 0;
    double euro = 0;
};

/// The dialog's answer: its warning, or the amount (local currency) the
/// subtotal must fall by, which the caller adds to SISKONTO.
struct SubtotalChange
{
    std::optional<QString> refusal;
    double difference = 0;
};

/// "Tutar giriniz" with nothing typed; "Dolar ara toplam sıfır" or "Euro
/// ara toplam sıfır" for a row typed without its current subtotal; else
/// the difference of the first row typed of euro, dollar and local (in the
/// local currency through the row's rate), rounded to `amountDecimals` as
/// Yuvarla rounds.
SubtotalChange subtotalChange(const CurrentSubtotals &current, const NewSubtotals &typed, int amountDecimals);

/// The withholding's six header values: the collected part (TAHKDVPAY /
/// TAHKDVPAYDA of the VAT, TAHKDVTUTAR) and the withheld part (TEVKDVPAY
/// / TEVKDVPAYDA, TEVKDVTUTAR).
struct Withholding
{
    double TAHKDVPAY = 0;
    double TAHKDVPAYDA = 0;
    double TAHKDVTUTAR = 0;
    double TEVKDVPAY = 0;
    double TEVKDVPAYDA = 0;
    double TEVKDVTUTAR = 0;

    friend bool operator==(const Withholding &, const Withholding &) = default;
};

/// What the dialog previews for a collected fraction `numerator` /
/// `denominator` on the first rate's VAT (KDVTOP_1): the withheld fraction
/// is the rest of the denominator, the amounts the VAT's parts, rounded to
/// `amountDecimals`. A denominator of 0 withholds nothing and collects
/// nothing. The totals engine computes the amounts again on the whole VAT.
Withholding withholdingPreview(double numerator, double denominator, double firstRateVat, int amountDecimals);

/// Whether the dialog takes the fraction: neither part negative, and no
/// denominator (no withholding) or 0 < numerator < denominator.
bool withholdingAccepted(double numerator, double denominator);

} // namespace vexa::invoicing
