/*
 * Computes the stock figures of one card from the database, and its balance per depot and per
 * shelf. stockStatusFigures passes one StockStatusFigures through the reads in a fixed order: the
 * status row gives the cost currency and the movement sums give the balance, on which the averages
 * and the on-hand cost then depend. onHandCost and stockTurnover are plain arithmetic without
 * database access. The place lists do not use the figures; both go through one grouping template
 * that differs only in its key.
 */
#include "stock/status/stockstatus.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "stock/movements/stockmovement.h"

#include <QMap>
#include <functional>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

/// The purchases that the averages and the on-hand cost are taken over:
/// the entries of slips bought or produced. The kinds are the slips' fixed
/// names, no outside value.
const QString PurchasesOfSlips = u"GC = 'G' AND FISNO > 0 AND FISTURU IN ('Alış', 'Üretim işlem')"_s;
const QString SalesOfSlips = u"GC = 'C' AND FISNO > 0 AND FISTURU = 'Satış'"_s;

// This text is pasted into larger SQL expressions without parentheses. As a pure product it
// survives the leading minus in readQuantities; a sum written here would be negated in its first
// term only.
const QString BaseQuantity = u"MIKTAR * BCARPAN"_s;

std::optional<LastMovementPrice> shownPrice(const std::optional<StockMovement> &movement)
{
    if (!movement || movement->NETFIYATD <= 0)
        return std::nullopt;
    return LastMovementPrice{movement->TARIH, movement->NETFIYATD, movement->DOVKOD};
}

// A quantity of zero or below gives 0 instead of a division, so a card without purchases or sales
// has averages of 0.
double ratio(double amount, double quantity)
{
    return quantity > 0 ? amount / quantity : 0;
}

void readStatusRow(platform::Database &db, StockStatusFigures &f)
{
    platform::Query q(db, u"SELECT CINSI, RAFKODU, MALPCNS, XREZERVE, XACIKALINANSIP, XACIKVERILENSIP "
                          "FROM STOKDURUM_VIEW WHERE STOKKOD = :STOKKOD"_s);
    q.bind(u"STOKKOD"_s, f.STOKKOD).exec();
    // Without a row the fields keep their defaults, and the empty costCurrency is what makes
    // stockStatusFigures fall back to DovKod1.
    if (!q.next())
        return;
    f.hasStatusRow = true;
    f.CINSI = q.text(u"CINSI"_s);
    f.RAFKODU = q.text(u"RAFKODU"_s);
    f.costCurrency = q.text(u"MALPCNS"_s).trimmed().toUpper();
    f.reserved = q.number(u"XREZERVE"_s);
    f.openReceivedOrders = q.number(u"XACIKALINANSIP"_s);
    f.openGivenOrders = q.number(u"XACIKVERILENSIP"_s);
}

/// The balances and the turnover's parts in one pass over the card's lines.
void readQuantities(platform::Database &db, const QDate &workingDay, StockStatusFigures &f)
{
    // Inputs count positive and outputs negative: 10 in and 4 out give 6. There is no ELSE, so a
    // line with another GC yields NULL, which SUM skips.
    const QString in = u"CASE WHEN GC = 'G' THEN "_s + BaseQuantity + u" WHEN GC = 'C' THEN -"_s + BaseQuantity + u" END"_s;
    platform::Query q(db, u"SELECT COALESCE(SUM("_s + in + u"), 0) AS BAKIYE, "
                          "COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR2 WHEN GC = 'C' THEN -MIKTAR2 END), 0) AS BAKIYE2, "
                          "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR1 THEN 1 ELSE 0 END), 0) AS NDEVIR, "
                          "COALESCE(SUM(CASE WHEN ACIKLAMA = :DEVIR2 THEN "_s
                              + in + u" END), 0) AS DEVIR, "
                                     "COALESCE(SUM(CASE WHEN TARIH < :YIL1 THEN "_s
                              + in + u" END), 0) AS ONCEKI, "
                                     "COALESCE(SUM(CASE WHEN GC = 'C' AND TARIH >= :YIL2 THEN "_s
                              + BaseQuantity + u" END), 0) AS CIKIS FROM STOKHAR WHERE STOKKOD = :STOKKOD"_s);
    // Each placeholder has its own name even where the value repeats, so another use of the year
    // start in the SQL needs another bind here.
    const QDateTime yearStart = platform::civilDateTime(QDate(workingDay.year(), 1, 1));
    q.bind(u"DEVIR1"_s, OpeningText)
        .bind(u"DEVIR2"_s, OpeningText)
        .bind(u"YIL1"_s, yearStart)
        .bind(u"YIL2"_s, yearStart)
        .bind(u"STOKKOD"_s, f.STOKKOD)
        .exec();
    // An aggregate without GROUP BY returns exactly one row, even for a card with no lines, and
    // COALESCE turns its NULL sums into 0.
    q.next();
    f.balance = q.number(u"BAKIYE"_s);
    f.balance2 = q.number(u"BAKIYE2"_s);
    // Opening lines decide when there is at least one, whatever their date. Otherwise the opening
    // is the net of all lines before 1 January of the working year: 30 in and 12 out before that
    // day give 18.
    f.opening = q.integer(u"NDEVIR"_s) > 0 ? q.number(u"DEVIR"_s) : q.number(u"ONCEKI"_s);
    f.outputs = q.number(u"CIKIS"_s);
}

/// The purchase and sale averages, converted into the cost currency at each
/// line's date (paracevir, which converts as DovizCevir does with the rate
/// table).
void readAverages(platform::Database &db, StockStatusFigures &f)
{
    // Builds one conditional sum, so that all the purchase and sale totals come from a single
    // query.
    const auto sum = [](const QString &lines, const QString &value, const QString &name) -> QString {
        return u"COALESCE(SUM(CASE WHEN "_s + lines + u" THEN "_s + value + u" END), 0) AS "_s + name;
    };
    platform::Query q(db, u"SELECT "_s + sum(PurchasesOfSlips, u"paracevir(DOVKOD, :C1, TARIH, NETTUTARD)"_s, u"ALIS"_s) + u", "_s
                              + sum(PurchasesOfSlips, u"paracevir(DOVKOD, :C2, TARIH, NETTUTARD2)"_s, u"ALIS2"_s) + u", "_s
                              + sum(PurchasesOfSlips, BaseQuantity, u"ALISMIKTAR"_s) + u", "_s
                              + sum(SalesOfSlips, u"paracevir(DOVKOD, :C3, TARIH, NETTUTARD)"_s, u"SATIS"_s) + u", "_s
                              + sum(SalesOfSlips, BaseQuantity, u"SATISMIKTAR"_s)
                              + u" FROM STOKHAR_M_VIEW WHERE STOKKOD = :STOKKOD AND FISNO > 0"_s);
    q.bind(u"C1"_s, f.costCurrency)
        .bind(u"C2"_s, f.costCurrency)
        .bind(u"C3"_s, f.costCurrency)
        .bind(u"STOKKOD"_s, f.STOKKOD)
        .exec();
    q.next();
    // Both purchase averages divide by the same quantity; they differ only in the amount summed,
    // NETTUTARD or NETTUTARD2.
    const double bought = q.number(u"ALISMIKTAR"_s);
    f.averagePurchase = ratio(q.number(u"ALIS"_s), bought);
    f.averagePurchaseWithExpenses = ratio(q.number(u"ALIS2"_s), bought);
    f.averageSale = ratio(q.number(u"SATIS"_s), q.number(u"SATISMIKTAR"_s));
}

/// The newest purchases that make up the balance: a running sum, newest
/// first, keeps each purchase that begins before the balance is covered,
/// so only those are read and converted.
QList<CostLayer> newestPurchases(platform::Database &db, const StockStatusFigures &f)
{
    QList<CostLayer> layers;
    // onHandCost returns 0 for such a balance anyway, so the query is spared.
    if (f.balance <= 0)
        return layers;
    // KUMULATIF - MIKTAR is the quantity bought after this purchase. For a balance of 10 and
    // purchases of 4, 5, 8 and 3, newest first, it is 0, 4, 9 and 17, so the first three are kept.
    // The outer ORDER BY is needed as well: the order inside the window function does not fix the
    // order of the result, and onHandCost relies on newest first.
    platform::Query q(db, u"SELECT MIKTAR, paracevir(DOVKOD, :C, TARIH, NETTUTARD2) AS TUTAR FROM ("_s
                              u"SELECT "_s + BaseQuantity + u" AS MIKTAR, DOVKOD, TARIH, REFNO, NETTUTARD2, SUM("_s
                              + BaseQuantity
                              + u") OVER (ORDER BY TARIH DESC, REFNO DESC ROWS UNBOUNDED PRECEDING) AS KUMULATIF "_s
                                u"FROM STOKHAR_M_VIEW WHERE STOKKOD = :STOKKOD AND "_s
                              + PurchasesOfSlips
                              + u") X WHERE KUMULATIF - MIKTAR < :BAKIYE ORDER BY TARIH DESC, REFNO DESC"_s);
    q.bind(u"C"_s, f.costCurrency).bind(u"STOKKOD"_s, f.STOKKOD).bind(u"BAKIYE"_s, f.balance).exec();
    while (q.next())
        layers.append({q.number(u"MIKTAR"_s), q.number(u"TUTAR"_s)});
    return layers;
}

} // namespace

double onHandCost(const QList<CostLayer> &newestFirst, double balance)
{
    if (balance <= 0)
        return 0;
    // For a balance of 10 and layers of 4 for 40, 5 for 60 and 8 for 80, the walk takes 4 at 10, 5
    // at 12 and 1 at 10. The total is 110 and the cost 11 per unit.
    double remaining = balance;
    double total = 0;
    for (const CostLayer &layer : newestFirst) {
        // The last layer needed is usually larger than what is left, so only the missing part of
        // it is taken, at that layer's unit cost.
        const double taken = layer.quantity > remaining ? remaining : layer.quantity;
        remaining -= taken;
        total += ratio(layer.amount, layer.quantity) * taken;
        if (remaining < 1)
            break;
    }
    // The divisor is the whole balance, not the quantity covered: a single layer of 6 for 60
    // against a balance of 10 gives 6, not 10.
    return total / balance;
}

double stockTurnover(double balance, double opening, double outputs)
{
    // With a balance of 30, an opening of 10 and outputs of 60 the average is 20 and the turnover
    // 3.
    const double average = (balance + opening) / 2;
    return average > 0 ? outputs / average : 0;
}

StockStatusFigures stockStatusFigures(core::Session &session, const QString &stockCode)
{
    platform::Database &db = session.DBConn;
    StockStatusFigures f;
    f.STOKKOD = stockCode;
    readStatusRow(db, f);
    // This must be settled before readAverages and newestPurchases, which bind the currency into
    // their conversions. It is trimmed and put in upper case like the code from the status row.
    if (f.costCurrency.isEmpty())
        f.costCurrency = session.slot<core::Formats>().DovKod1.trimmed().toUpper();
    // The balance read here feeds the available quantity, the on-hand cost and the turnover below,
    // so this call has to come before them.
    readQuantities(db, session.Bugun, f);
    f.available = f.balance - f.reserved;
    f.lastPurchase = shownPrice(latestPurchase(db, stockCode));
    f.lastSale = shownPrice(latestSale(db, stockCode));
    readAverages(db, f);
    f.onHandCost = onHandCost(newestPurchases(db, f), f.balance);
    f.turnover = stockTurnover(f.balance, f.opening, f.outputs);
    return f;
}

namespace {

/// The balances of the card's places as the depot and shelf view gives
/// them, summed under `place`'s key in its order (a null shelf and an empty
/// one are one place); a sum that is 0 in floating point is no balance.
template<typename Key>
QList<PlaceQuantity> placeQuantities(platform::Database &db, const QString &stockCode,
                                     const std::function<Key(const PlaceBalance &)> &place,
                                     const std::function<PlaceQuantity(const Key &)> &quantity)
{
    QMap<Key, double> sums;
    // A key seen for the first time starts at 0, so rows sharing a depot, or a depot and shelf,
    // add up.
    for (const PlaceBalance &p : placeBalances(db, platform::SqlCondition::equals(u"STOKKOD"_s, stockCode)))
        sums[place(p)] += p.balance.BAKIYE;
    QList<PlaceQuantity> places;
    // Adding and subtracting fractions can leave a tiny remainder, so the test looks at the
    // rounded sign. The quantity stored is still the unrounded sum.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (core::roundedSign(6, it.value()) != 0) {
            PlaceQuantity q = quantity(it.key());
            q.MIKTAR = it.value();
            places.append(q);
        }
    return places;
}

} // namespace

QList<PlaceQuantity> depotQuantities(platform::Database &db, const QString &stockCode)
{
    return placeQuantities<QString>(
        db, stockCode, [](const PlaceBalance &p) { return p.DEPOKOD; },
        [&db](const QString &depot) {
            // The name is looked up only for depots whose sum passed the zero test, one query for
            // each.
            return PlaceQuantity{depot, QString(),
                                 db.scalar(u"SELECT DEPOADI FROM DEPO WHERE DEPOKOD = :DEPOKOD"_s, {{u"DEPOKOD"_s, depot}})
                                     .toString()};
        });
}

QList<PlaceQuantity> shelfQuantities(platform::Database &db, const QString &stockCode)
{
    using Shelf = std::pair<QString, QString>;
    // A pair compares its first member before its second, which gives the order by depot and then
    // by shelf.
    return placeQuantities<Shelf>(
        db, stockCode, [](const PlaceBalance &p) { return Shelf{p.DEPOKOD, p.RAFKODU}; },
        [](const Shelf &shelf) { return PlaceQuantity{shelf.first, shelf.second, QString()}; });
}

} // namespace vexa::stock
