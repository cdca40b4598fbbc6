/*
 * Reads, writes and sums the rows of STOKHAR. The movementlines functions build conditions that
 * callers combine and hand to readMovements, which turns each row into a StockMovement; insert,
 * update and delete carry changes back, keyed by REFNO. Place and item balances are read from
 * DEPORAFVIEW, while an item's opening is summed from STOKHAR itself. carriedOverOpenings uses no
 * database: it turns balances and cards into opening rows that the caller has to store. None of
 * the functions begins a transaction, so grouping several writes is up to the caller.
 */
#include "stock/movements/stockmovement.h"

#include "core/text/rounding.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using vexa::platform::SqlCondition;

namespace vexa::stock {

namespace {

// The name becomes part of the SQL text, where a bound parameter cannot stand, so the qualified
// form goes through checkIdentifier before it is used.
QString column(const QString &alias, const QString &name)
{
    const QString qualified = alias.isEmpty() ? name : alias + u'.' + name;
    SqlCondition::checkIdentifier(qualified);
    return qualified;
}

/// `name` = 0 or null.
SqlCondition isZero(const QString &alias, const QString &name)
{
    // COALESCE keeps the comparison from being null. That matters for the negated uses below:
    // without it a null REFNOK would meet neither the condition nor its negation.
    return SqlCondition(u"COALESCE("_s + column(alias, name) + u", 0) = 0"_s);
}

const QString MovementsInOrder = u" ORDER BY SIRANO, REFNO"_s;
/// What an UPDATE or DELETE of a row that went meanwhile throws.
const QString RowGone = u"Hareket kaydı bulunamadı; başka bir kullanıcı silmiş olabilir."_s;

// Sorts by date and then by key, so of two rows with the same TARIH the one with the higher REFNO
// wins. Gives nullopt when nothing meets the condition.
std::optional<StockMovement> latest(platform::Database &db, const SqlCondition &condition)
{
    platform::Query q(db, u"SELECT "_s + StockMovement::columnList() + u" FROM STOKHAR"_s + condition.where()
                              + u" ORDER BY TARIH DESC, REFNO DESC LIMIT 1"_s);
    q.bind(condition.params()).exec();
    if (!q.next())
        return std::nullopt;
    return StockMovement::fromQuery(q);
}

std::optional<StockMovement> latestOfKind(platform::Database &db, const QString &stockCode, const QString &direction,
                                          const QString &kind)
{
    // ofSlips leaves out rows whose FISNO is 0 or null, even when their direction and kind match.
    return latest(db, SqlCondition::equals(u"STOKKOD"_s, stockCode) && SqlCondition::equals(u"GC"_s, direction)
                          && SqlCondition::equals(u"FISTURU"_s, kind) && movementlines::ofSlips());
}

} // namespace

double StockMovement::balanceChange() const
{
    // With MIKTAR 5 and BCARPAN 12 an incoming row gives 60 and an outgoing one -60.
    return isIncoming() ? baseQuantity() : isOutgoing() ? -baseQuantity() : 0;
}

double StockMovement::secondBalanceChange() const
{
    return isIncoming() ? MIKTAR2 : isOutgoing() ? -MIKTAR2 : 0;
}

namespace movementlines {

SqlCondition enteredOnSlip(double fisNo, const QString &alias)
{
    return SqlCondition::equals(column(alias, u"FISNO"_s), fisNo) && isZero(alias, u"REFNOK"_s);
}

SqlCondition derivedOfSlip(double fisNo, const QString &alias)
{
    // The exact complement of enteredOnSlip within one FISNO: each line of the slip meets one of
    // the two, never both.
    return SqlCondition::equals(column(alias, u"FISNO"_s), fisNo) && !isZero(alias, u"REFNOK"_s);
}

SqlCondition ownOfSlip(double fisNo, const QString &alias)
{
    // Tests IFISNO and not REFNOK, so the slip's derived lines are included as long as they carry
    // no waybill key.
    return SqlCondition::equals(column(alias, u"FISNO"_s), fisNo) && isZero(alias, u"IFISNO"_s);
}

SqlCondition enteredOnWaybill(double waybillNo, const QString &alias)
{
    // FISNO is not looked at, so a line is found whether or not an invoice has taken it.
    return SqlCondition::equals(column(alias, u"IFISNO"_s), waybillNo) && isZero(alias, u"REFNOK"_s);
}

SqlCondition derivedOfWaybill(double waybillNo, const QString &alias)
{
    return SqlCondition::equals(column(alias, u"IFISNO"_s), waybillNo) && !isZero(alias, u"REFNOK"_s);
}

SqlCondition ofSlips(const QString &alias)
{
    return SqlCondition(u"COALESCE("_s + column(alias, u"FISNO"_s) + u", 0) > 0"_s);
}

SqlCondition waybillsBehindInvoice(double fisNo, const QString &alias)
{
    // The alias B ties these columns to the subquery's STOKHAR, apart from the FISNO of the outer
    // table. IFISNO > 0 drops the invoice's lines that came from no waybill.
    const SqlCondition lines = SqlCondition::equals(u"B.FISNO"_s, fisNo) && SqlCondition(u"B.IFISNO > 0"_s);
    // lines.where() contributes only the text with its placeholder, so the parameters have to
    // travel along in the new condition.
    return SqlCondition(column(alias, u"FISNO"_s) + u" IN (SELECT B.IFISNO FROM STOKHAR B"_s + lines.where() + u")"_s,
                        lines.params());
}

} // namespace movementlines

QList<StockMovement> readMovements(platform::Database &db, const SqlCondition &condition)
{
    platform::Query q(db, u"SELECT "_s + StockMovement::columnList() + u" FROM STOKHAR"_s + condition.where()
                              + MovementsInOrder);
    q.bind(condition.params()).exec();
    QList<StockMovement> rows;
    while (q.next())
        rows.append(StockMovement::fromQuery(q));
    return rows;
}

void insertMovement(platform::Database &db, const StockMovement &movement)
{
    // Built once, on the first call. Each placeholder bears its column's name, which is how
    // movement.params() finds its place. REFNO is written like the other columns, so the caller
    // must have set it.
    static const QString sql = []() -> QString {
        QStringList holders;
        for (const QString &name : StockMovement::columns())
            holders << u':' + name;
        return u"INSERT INTO STOKHAR ("_s + StockMovement::columnList() + u") VALUES ("_s + holders.join(u", "_s)
               + u')';
    }();
    db.exec(sql, movement.params());
}

void updateMovement(platform::Database &db, const StockMovement &movement)
{
    // REFNO stays out of the SET list because it picks the row in the WHERE clause; its value
    // still comes from movement.params().
    static const QString sql = []() -> QString {
        QStringList sets;
        for (const QString &name : StockMovement::columns())
            if (name != "REFNO"_L1)
                sets << name + u" = :"_s + name;
        return u"UPDATE STOKHAR SET "_s + sets.join(u", "_s) + u" WHERE REFNO = :REFNO"_s;
    }();
    // A count of 0 means no row has this REFNO any more. Throwing keeps the caller from taking the
    // lost change as saved.
    if (db.execCount(sql, movement.params()) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, RowGone, sql);
}

void deleteMovement(platform::Database &db, double refNo)
{
    const QString sql = u"DELETE FROM STOKHAR WHERE REFNO = :REFNO"_s;
    if (db.execCount(sql, {{u"REFNO"_s, refNo}}) == 0)
        throw platform::DbError(platform::DbError::Kind::Statement, RowGone, sql);
}

QList<double> waybillsBehind(platform::Database &db, double fisNo)
{
    // An invoice with three lines from waybill 7 and two from waybill 9 gives 7 and 9.
    platform::Query q(db, u"SELECT DISTINCT IFISNO FROM STOKHAR WHERE FISNO = :FISNO AND IFISNO > 0 ORDER BY IFISNO"_s);
    q.bind(u"FISNO"_s, fisNo).exec();
    QList<double> keys;
    while (q.next())
        keys.append(q.value(0).toDouble());
    return keys;
}

QList<PlaceBalance> placeBalances(platform::Database &db, const SqlCondition &condition)
{
    platform::Query q(db, u"SELECT STOKKOD, DEPOKOD, RAFKODU, BAKIYE, BAKIYE2 FROM DEPORAFVIEW"_s + condition.where()
                              + u" ORDER BY STOKKOD, DEPOKOD, RAFKODU"_s);
    q.bind(condition.params()).exec();
    QList<PlaceBalance> rows;
    while (q.next())
        rows.append({q.text(u"STOKKOD"_s),
                     q.text(u"DEPOKOD"_s),
                     q.text(u"RAFKODU"_s),
                     {q.number(u"BAKIYE"_s), q.number(u"BAKIYE2"_s)}});
    return rows;
}

StockBalance stockBalance(platform::Database &db, const QString &stockCode, const SqlCondition &places)
{
    const SqlCondition condition = SqlCondition::equals(u"STOKKOD"_s, stockCode) && places;
    // A sum without GROUP BY returns one row even when no place matches, so the result of next()
    // needs no check; COALESCE turns the null sum of that case into 0.
    platform::Query q(db, u"SELECT COALESCE(SUM(BAKIYE), 0) AS BAKIYE, COALESCE(SUM(BAKIYE2), 0) AS BAKIYE2 "
                          "FROM DEPORAFVIEW"_s
                              + condition.where());
    q.bind(condition.params()).exec();
    q.next();
    return {q.number(u"BAKIYE"_s), q.number(u"BAKIYE2"_s)};
}

std::optional<StockBalance> openingBalance(platform::Database &db, const QString &stockCode)
{
    // The signs follow balanceChange and secondBalanceChange: 10 in and 3 out, both with factor 1,
    // give 7. A row of neither direction yields null in the CASE, which SUM skips.
    platform::Query q(db, u"SELECT COUNT(*) AS N, "
                          "COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR * BCARPAN WHEN GC = 'C' THEN -MIKTAR * BCARPAN END), 0) "
                          "AS BAKIYE, "
                          "COALESCE(SUM(CASE WHEN GC = 'G' THEN MIKTAR2 WHEN GC = 'C' THEN -MIKTAR2 END), 0) AS BAKIYE2 "
                          "FROM STOKHAR WHERE STOKKOD = :STOKKOD AND ACIKLAMA = :ACIKLAMA"_s);
    q.bind(u"STOKKOD"_s, stockCode).bind(u"ACIKLAMA"_s, OpeningText).exec();
    q.next();
    // The count tells an item without openings from one whose openings add up to 0.
    if (q.integer(u"N"_s) == 0)
        return std::nullopt;
    return StockBalance{q.number(u"BAKIYE"_s), q.number(u"BAKIYE2"_s)};
}

std::optional<StockMovement> latestPurchase(platform::Database &db, const QString &stockCode)
{
    return latestOfKind(db, stockCode, u"G"_s, u"Alış"_s);
}

std::optional<StockMovement> latestSale(platform::Database &db, const QString &stockCode)
{
    return latestOfKind(db, stockCode, u"C"_s, u"Satış"_s);
}

QList<StockMovement> carriedOverOpenings(const QList<PlaceBalance> &balances, const QHash<QString, StokRow> &cards,
                                         const CarryOver &carryOver)
{
    QList<PlaceBalance> places = balances;
    // The REFNO numbering below follows this order, so it does not depend on how the caller sorted
    // the balances.
    std::stable_sort(places.begin(), places.end(), [](const PlaceBalance &a, const PlaceBalance &b) {
        return std::tie(a.STOKKOD, a.DEPOKOD, a.RAFKODU) < std::tie(b.STOKKOD, b.DEPOKOD, b.RAFKODU);
    });
    QHash<QString, double> totals;
    for (const PlaceBalance &p : places)
        totals[p.STOKKOD] += p.balance.BAKIYE;

    QList<StockMovement> openings;
    for (const PlaceBalance &p : places) {
        const auto card = cards.constFind(p.STOKKOD);
        // The total decides for the whole item, the place only for itself. Places with 10 and -4
        // total 6, so both get a row, the second with MIKTAR -4; places with 3 and -5 total -2 and
        // get none. Rounding before taking the sign keeps tiny remainders of floating-point sums
        // from counting as a balance.
        if (card == cards.cend() || core::roundedSign(6, totals.value(p.STOKKOD)) <= 0
            || core::roundedSign(6, p.balance.BAKIYE) == 0)
            continue;
        // A card price of 10 with GIRPCNS "D" and a dollar rate of 30 becomes 300. Any other code
        // than "D" or "E" leaves the price as it is.
        double price = card->GIRFIYAT;
        if (card->GIRPCNS == "D"_L1)
            price *= carryOver.dollarRate;
        else if (card->GIRPCNS == "E"_L1)
            price *= carryOver.euroRate;
        StockMovement m;
        // Counts the rows already appended, so skipped places leave no gaps in the numbering.
        m.REFNO = double(openings.size() + 1);
        m.STOKKOD = p.STOKKOD;
        m.DEPOKOD = p.DEPOKOD;
        m.RAFKODU = p.RAFKODU;
        m.TARIH = carryOver.date;
        m.FISTURU = u"Alış"_s;
        // A negative place is written as incoming too; its sign stays in MIKTAR, so balanceChange
        // returns the place's balance unchanged.
        m.GC = u"G"_s;
        m.MIKTAR = p.balance.BAKIYE;
        // BAKIYE is already in base units, so the factor has to be 1.
        m.BCARPAN = 1;
        m.BIRIM = card->BIRIM;
        m.FIYAT = m.NETFIYAT = m.NETFIYATD = price;
        // Only the amounts are rounded, not the price: 2.5 × 3.333 is 8.3325 and becomes 8.33 with
        // two decimals.
        m.TUTAR = m.TUTARTL = m.NETTUTAR = m.NETTUTARD = core::Yuvarla(carryOver.amountDecimals, m.MIKTAR * price);
        m.DOVKOD = carryOver.currency;
        m.KDV = card->KDV;
        m.HASARLI = u"H"_s;
        // isOpening and openingBalance recognise an opening by exactly this text.
        m.ACIKLAMA = OpeningText;
        m.MD = u"M"_s;
        m.KAYNAK = u"S"_s;
        openings.append(m);
    }
    return openings;
}

} // namespace vexa::stock
