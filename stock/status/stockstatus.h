#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// The last purchase or sale of a card as the status window shows it.
struct LastMovementPrice
{
    QDateTime TARIH;
    double NETFIYATD = 0;
    QString DOVKOD;
};

/// The figures of one card that the stock status window shows
/// (docs/stock-status.md). Quantities are in base units (MIKTAR × BCARPAN),
/// the averages and costs in the card's cost currency `costCurrency`.
struct StockStatusFigures
{
    QString STOKKOD;
    /// From STOKDURUM_VIEW; empty (and the orders 0) without its row.
    bool hasStatusRow = false;
    QString CINSI;
    QString RAFKODU;
    QString costCurrency;
    double reserved = 0;
    double openReceivedOrders = 0;
    double openGivenOrders = 0;

    /// "Bakiye" (in − out) and "Bakiye 2" (MIKTAR2).
    double balance = 0;
    double balance2 = 0;
    /// "Kullanılabilir Bakiye": the balance less the reservations.
    double available = 0;

    /// None when there is none, or when its net price is not above 0.
    std::optional<LastMovementPrice> lastPurchase;
    std::optional<LastMovementPrice> lastSale;

    double averagePurchase = 0;
    double averagePurchaseWithExpenses = 0;
    double onHandCost = 0;
    double averageSale = 0;

    /// The stock turnover of the working year and what it is made of.
    double opening = 0;
    double outputs = 0;
    double turnover = 0;
};

/// One purchase of the on-hand cost walk: its base quantity and its amount
/// with expenses, converted into the cost currency.
struct CostLayer
{
    double quantity = 0;
    double amount = 0;
};

/// The average cost of the stock on hand (`Eld.M.Ort.Alış(Mas)`): the
/// newest purchases that make up `balance`, walked newest first until less
/// than one unit is left, their cost over the balance; 0 for a balance not
/// above 0. A purchase of quantity 0 costs nothing.
double onHandCost(const QList<CostLayer> &newestFirst, double balance);

/// The stock turnover: outputs over the average of balance and opening; 0
/// when that average is not above 0.
double stockTurnover(double balance, double opening, double outputs);

/// Reads every figure of card `stockCode` at the session's working date.
StockStatusFigures stockStatusFigures(core::Session &session, const QString &stockCode);

/// The balance of one depot ("Depolar ") or one depot and shelf ("Raflar ")
/// of a card; the depot's name only for depots.
struct PlaceQuantity
{
    QString DEPOKOD;
    QString RAFKODU;
    QString DEPOADI;
    double MIKTAR = 0;
};

/// The card's depots with a balance other than 0, in depot order.
QList<PlaceQuantity> depotQuantities(platform::Database &db, const QString &stockCode);
/// The card's depots and shelves (a missing shelf counted as an empty one)
/// with a balance other than 0, in depot then shelf order.
QList<PlaceQuantity> shelfQuantities(platform::Database &db, const QString &stockCode);

} // namespace vexa::stock
