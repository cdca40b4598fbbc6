#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// What the counter's price look-up (`StokAra`) is given: a stock code
/// ("S") or a barcode ("B").
enum class LookupBy { Code, Barcode };

/// The answer of the price look-up for one item (docs/stock-status.md).
struct PriceLookup
{
    /// The code looked up: a barcode's card, or the text itself.
    QString STOKKOD;
    /// Whether a card has that code; without one the figures are empty and 0.
    bool found = false;
    QString CINSI;
    double SATFIYAT = 0;
    QString SATPCNS;
    double KDV = 0;
    /// The sales currency's rate at the working date, rounded to CarDec;
    /// 1 for the local currency, 0 without a card.
    double rate = 1;
    /// SATFIYAT × rate, and with its VAT.
    double localPrice = 0;
    double localPriceWithVat = 0;
    /// The item's balance over every depot and date, in base units.
    double balance = 0;
};

/// Looks up `text` as `by` says: a barcode that STOKBARKOD does not hold is
/// tried as a stock code.
PriceLookup StokAra(core::Session &session, LookupBy by, const QString &text);

} // namespace vexa::stock
