#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// How a stock's purchase cost is taken: the average of its purchases
/// ("Alış" entries with a slip), of those up to a date, or the card's
/// purchase price.
enum class CostMethod { AverageAll, AverageToDate, CardPrice };

/// The method's text as the costing windows list it: "Ortalama (Tamamı)",
/// "Ortalama (Tarih Kontrol) " (with its trailing blank), "Stok Kart Alış
/// Fiyatı".
QString costMethodText(CostMethod method);
/// The method whose text is `text`, letter case ignored and trailing blanks
/// significant; none for any other text.
std::optional<CostMethod> costMethodOf(const QString &text);

/// What the averages add up of each purchase line.
enum class PurchaseAmount {
    /// `TUTAR` converted from the line's `DOVKOD` at the line's own date.
    Gross,
    /// `NETTUTAR`, in the local currency as it stands.
    NetLocal,
    /// The movement view's `NETTUTARD2` when above 0, else `TUTAR`,
    /// converted from the line's `DOVKOD`.
    LineNet,
};

/// Which incoming lines the averages read.
enum class PurchaseLines {
    /// "Alış" entries with a slip (`FISNO` above 0).
    Purchases,
    /// Every incoming line but a received return ("İade alınan").
    EntriesButReceivedReturns,
};

/// The terms of one costing.
struct CostBasis
{
    CostMethod method = CostMethod::AverageAll;
    PurchaseAmount amount = PurchaseAmount::Gross;
    /// Only purchases of invoices (`KAYNAK` "F").
    bool invoicesOnly = false;
    /// The currency costs come out in; blank means the local one.
    QString currency;
    /// AverageToDate: the purchases dated on or before this day.
    QDate upTo{};
    /// The day the card's purchase price is converted at.
    QDate cardDay{};
    PurchaseLines lines = PurchaseLines::Purchases;
    /// A further condition on the lines, on the movement view's columns
    /// without an alias (a report's depot, shelf and dates).
    platform::SqlCondition lineCondition{};
    /// Gross and LineNet amounts converted at this day; invalid: at each
    /// line's own date.
    QDate rateDay{};
    /// LineNet amounts each over (1 + the line's `KDV`/100).
    bool withoutVat = false;
    /// Averages whose amounts come to 0 take the card's price; without it
    /// they stay 0.
    bool cardFallback = true;
    /// A currency without a frozen rate converts at the rate table; without
    /// it, at 1.
    bool useRateTable = true;
};

/// A purchase amount and the base quantity it bought.
struct PurchaseCost
{
    double amount = 0;
    double quantity = 0;

    /// What `units` base units cost: units × amount ÷ quantity, 0 without a
    /// quantity.
    double costOf(double units) const { return quantity > 0 ? units * amount / quantity : 0; }
};

/// The purchase cost of each stock of `stocks` by `basis`, keyed as given.
/// The averages sum the stock's purchase quantities (`MIKTAR` × `BCARPAN`)
/// and amounts; when the amounts come to exactly 0 they take (with
/// cardFallback) the card's purchase price for one unit instead, an empty price or a missing card
/// counting as 1. CardPrice takes the card's price for one unit, an empty
/// price costing 0. A blank stock code costs nothing. Card prices are
/// converted from the card's currency at `cardDay`. A few statements serve
/// the whole list.
QHash<QString, PurchaseCost> purchaseCosts(core::Session &session, const QStringList &stocks, const CostBasis &basis);

/// purchaseCosts of each day's stocks with `upTo` and `cardDay` that day.
/// The sums that do not depend on the day (AverageAll) are read once for
/// all the days, and so are the cards.
QMap<QDate, QHash<QString, PurchaseCost>> purchaseCostsByDay(core::Session &session, const QMap<QDate, QStringList> &stocksOf,
                                                             const CostBasis &basis);

/// purchaseCosts of one stock.
PurchaseCost purchaseCost(core::Session &session, const QString &stock, const CostBasis &basis);

} // namespace vexa::stock
