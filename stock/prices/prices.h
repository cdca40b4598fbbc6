#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// The default price of a stock line: price, its currency, the unit it is
/// for and the description.
struct LinePrice
{
    double price = 0;
    QString currency;
    QString unit;
    QString description;
};

/// The default price of `stock` for `customer` in `unit` (blank: the price's
/// own unit) on a slip of kind `fisTuru` ("Alış", "İade verilen" and
/// "Verilen" read the purchase side, every other kind the sales side): the
/// customer's latest price in the unit, the general list's, the customer's
/// in another unit converted by the units' base factors, or the stock
/// card's. None when nothing gives a price (the caller keeps its line).
std::optional<LinePrice> StokFiyatAl(core::Session &session, const QString &customer, const QString &stock, const QString &unit,
                                     const QString &fisTuru);

/// How a purchase price is taken.
enum class PurchasePrice { Last = 1, Average = 2 };

/// The purchase price of one base unit of `stock` in `currency` at `day`
/// (before it only, with `beforeOnly`): of the latest purchase entry, or the
/// average of all, each converted at its own date and rounded to 2
/// decimals; the stock card's purchase price converted at the working date
/// when the stock has no entries. Blank depot and shelf mean any; a blank
/// stock gives 0.
double AlisFiyatiHesapla(core::Session &session, PurchasePrice mode, const QString &stock, const QString &depot,
                         const QString &shelf, const QString &currency, const QDate &day, bool beforeOnly);

/// The recipe of an active recipe of `component`, when the line of `recipe`
/// for `product` and `component` is active; else empty.
QString AltReceteKodu(core::Session &session, const QString &recipe, const QString &product, const QString &component);

/// The cost of `recipe` in `currency` at `day`: each line's base quantity
/// times its component's cost, the recipe of a component that has one, its
/// purchase price otherwise. A recipe that contains itself is refused with
/// UserError "<recipe> reçetesi kendini içeriyor".
double ReceteMaliyet(core::Session &session, PurchasePrice mode, const QString &recipe, const QString &currency, const QDate &day);

/// Writes the purchase (or sales) price and its currency to the stock card.
void StokAlisFiyatYaz(core::Session &session, const QString &stock, const QString &currency, double price);
void StokSatisFiyatYaz(core::Session &session, const QString &stock, const QString &currency, double price);

} // namespace vexa::stock
