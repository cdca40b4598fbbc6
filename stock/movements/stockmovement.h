#pragma once

#include "stock/rows/stok.h"
#include "stock/rows/stokhar.h"

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// ACIKLAMA of a carried-over opening.
inline const QString OpeningText = QStringLiteral("DEVİR");

/// One STOKHAR row (docs/stock-movements.md): the generated StokharRow with
/// what its readers ask of a movement. A quantity in the item's base unit
/// is MIKTAR × BCARPAN, as every balance and cost sums it.
struct StockMovement : StokharRow
{
    static StockMovement fromQuery(const platform::Query &query) { return {StokharRow::fromQuery(query)}; }
    static StockMovement fromRecord(const platform::Dataset &record) { return {StokharRow::fromRecord(record)}; }

    bool isIncoming() const { return GC == QLatin1String("G"); }
    bool isOutgoing() const { return GC == QLatin1String("C"); }
    /// A line derived from another (a transfer's counter line, an assembly's
    /// product line), whose key is in REFNOK; rewritten at every save.
    bool isDerived() const { return REFNOK != 0; }
    bool isOpening() const { return ACIKLAMA == OpeningText; }
    double baseQuantity() const { return MIKTAR * BCARPAN; }
    /// What the row adds to the balance in base units: + in, − out, 0 for
    /// a row of neither direction.
    double balanceChange() const;
    /// What it adds to "Bakiye 2": MIKTAR2 without a unit factor.
    double secondBalanceChange() const;
};

/// The conditions the readers of movements filter STOKHAR with; `alias`
/// qualifies the columns ("H" gives H.FISNO).
namespace movementlines {

/// The lines entered on a slip or invoice (a waybill's lines it took
/// included): FISNO = the slip's key, REFNOK 0 or null.
platform::SqlCondition enteredOnSlip(double fisNo, const QString &alias = {});
/// The slip's derived lines (REFNOK not 0).
platform::SqlCondition derivedOfSlip(double fisNo, const QString &alias = {});
/// The lines a slip's deletion removes: its own, not those of a waybill
/// it took (IFISNO 0 or null).
platform::SqlCondition ownOfSlip(double fisNo, const QString &alias = {});
/// The lines entered on a waybill: IFISNO = its key, REFNOK 0 or null.
platform::SqlCondition enteredOnWaybill(double waybillNo, const QString &alias = {});
/// The waybill's derived lines.
platform::SqlCondition derivedOfWaybill(double waybillNo, const QString &alias = {});
/// The movements of slips (FISNO above 0), which slip movement lists show.
platform::SqlCondition ofSlips(const QString &alias = {});
/// The waybills (IRSM rows, on `alias`.FISNO) whose lines an invoice took.
platform::SqlCondition waybillsBehindInvoice(double fisNo, const QString &alias = {});

} // namespace movementlines

/// The rows that meet `condition`, in SIRANO then REFNO order.
QList<StockMovement> readMovements(platform::Database &db, const platform::SqlCondition &condition);
/// Inserts the row with every column.
void insertMovement(platform::Database &db, const StockMovement &movement);
/// Writes every column of the stored row of the movement's REFNO; a row
/// that is gone throws DbError.
void updateMovement(platform::Database &db, const StockMovement &movement);
/// Deletes the row of `refNo`; a row that is gone throws DbError.
void deleteMovement(platform::Database &db, double refNo);
/// The keys of the waybills behind an invoice, each once, in order.
QList<double> waybillsBehind(platform::Database &db, double fisNo);

/// A balance in the item's base units and its "Bakiye 2".
struct StockBalance
{
    double BAKIYE = 0;
    double BAKIYE2 = 0;

    friend bool operator==(const StockBalance &, const StockBalance &) = default;
};

/// The balance of one item, depot and shelf (DEPORAFVIEW).
struct PlaceBalance
{
    QString STOKKOD;
    QString DEPOKOD;
    QString RAFKODU;
    StockBalance balance;
};

/// The balances per item, depot and shelf that meet `condition` (on the
/// columns of DEPORAFVIEW), in that order.
QList<PlaceBalance> placeBalances(platform::Database &db, const platform::SqlCondition &condition = {});
/// The balance of an item over the places that meet `places` (DEPOKOD,
/// RAFKODU; none: every depot and shelf).
StockBalance stockBalance(platform::Database &db, const QString &stockCode, const platform::SqlCondition &places = {});
/// The opening of an item: the sum of its carried-over openings, none when
/// it has none.
std::optional<StockBalance> openingBalance(platform::Database &db, const QString &stockCode);

/// The latest purchase of an item (an incoming "Alış" of a slip) and the
/// latest sale (an outgoing "Satış"): the latest TARIH, then the highest
/// REFNO.
std::optional<StockMovement> latestPurchase(platform::Database &db, const QString &stockCode);
std::optional<StockMovement> latestSale(platform::Database &db, const QString &stockCode);

/// What a year-end carry-over gives its openings.
struct CarryOver
{
    /// The new period's first day.
    QDateTime date;
    /// The openings' currency (DOVKOD).
    QString currency;
    /// The rates a purchase price in dollars (GIRPCNS "D") or euros ("E")
    /// is converted with.
    double dollarRate = 1;
    double euroRate = 1;
    /// CAR_DEC: the openings' amounts are rounded to it.
    int amountDecimals = 2;
};

/// The carried-over openings (docs/stock-movements.md): one "DEVİR" row
/// per item, depot and shelf of the items whose balance over every place
/// is above 0, in that order with REFNO from 1; a place whose balance is 0
/// gives none. `cards` holds the items' cards by STOKKOD; an item without
/// its card is left out.
QList<StockMovement> carriedOverOpenings(const QList<PlaceBalance> &balances, const QHash<QString, StokRow> &cards,
                                         const CarryOver &carryOver);

} // namespace vexa::stock
