/*
 * Builds the lines of a price increase batch and later applies them to the stock cards.
 * fillBatchLines selects cards by the rule and stores old and new prices as lines, without
 * touching STOK. applyBatch works from the stored lines: it marks the batch, updates the cards,
 * then prices all packages again from those cards. The order matters, because the packages read
 * the prices just written, and one transaction holds all the steps.
 */
#include "stock/priceincrease/priceincrease.h"

#include "core/messages/refusal.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/rounding.h"
#include "framework/lists/rangeconditions.h"
#include "platform/data/dataset.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/civiltime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "stock/packages/packagecontents.h"
#include "stock/priceincrease/priceincreasemessages.h"
#include "stock/rows/fguncelleh.h"

#include <QHash>
#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::Query;
using platform::SqlCondition;

namespace {

/// The cards a rule selects, over STOK as S.
SqlCondition selectedCards(const PriceIncreaseRule &rule)
{
    // The conditions name the alias S, so each query that uses them must call STOK by it. Codes
    // are trimmed first, so one of blanks only counts as not given.
    return SqlCondition(u"S.STOKTIPI = 'M'"_s) && framework::equalWhenGiven(u"S.STOKKOD"_s, rule.cStokKod.trimmed())
           && framework::equalWhenGiven(u"S.OK1"_s, rule.cok1.trimmed())
           && framework::equalWhenGiven(u"S.OK2"_s, rule.cok2.trimmed())
           && framework::equalWhenGiven(u"S.SGRUP1"_s, rule.cgrupkod.trimmed())
           && framework::equalWhenGiven(u"S.MARKA"_s, rule.cmarka.trimmed());
}

struct ImportExpense
{
    /// Σ MIKTAR × BCARPAN of the purchase lines with an expense.
    double quantity = 0;
    /// Σ of their expenses in the card's purchase currency.
    double amount = 0;
};

/// The import expenses of the selected cards, by stock code.
QHash<QString, ImportExpense> importExpenses(core::Session &session, const SqlCondition &cards)
{
    // Only entry lines with a positive FISNO and an expense above 0 count. The quantity of a
    // purchase without expense is left out too, so it does not lower the average.
    const SqlCondition lines = cards
                               && SqlCondition(u"H.GC = 'G' AND H.FISNO > 0 AND COALESCE(H.MASRAFNETTUTAR, 0) > 0"_s);
    Query q(session.DBConn,
            u"SELECT H.STOKKOD, H.MIKTAR * H.BCARPAN AS MIKTAR, "
            "paracevir(:YERELDOVIZ, UPPER(COALESCE(S.GIRPCNS, '')), H.TARIH, H.MASRAFNETTUTAR) AS MASRAF "
            "FROM STOKHAR H JOIN STOK S ON S.STOKKOD = H.STOKKOD"_s
                + lines.where() + u" ORDER BY H.STOKKOD, H.REFNO"_s);
    q.bind(lines.params()).bind(u"YERELDOVIZ"_s, session.slot<core::Formats>().DovKod1).exec();
    QHash<QString, ImportExpense> expenses;
    while (q.next()) {
        // The first line of a code creates its entry with both sums at 0.
        ImportExpense &e = expenses[q.text(u"STOKKOD"_s)];
        e.quantity += q.number(u"MIKTAR"_s);
        // Each line is rounded before it is added, so two expenses of 10.004 give 20.00, while
        // rounding their sum would give 20.01.
        e.amount += core::Yuvarla(2, q.number(u"MASRAF"_s));
    }
    return expenses;
}

/// A package's rows as the apply prices them, with the sum of its
/// components' assembly prices and the rate from its sales currency into
/// its purchase currency.
struct PricedPackage
{
    QString code;
    bool isPackageCard = false;
    QList<PackageRow> rows;
    double assembly = 0;
    double purchaseRate = 1;
};

/// Every package's rows priced from its components' cards at `day`, in
/// package and component order.
QList<PricedPackage> pricedPackages(platform::Database &db, const QDateTime &day)
{
    // Both prices of a component are converted into the package's sales currency, which makes the
    // two totals comparable. ALISKUR converts 1.0 and so yields the rate from there into the
    // purchase currency. The left joins keep rows whose component or package has no card.
    Query q(db, u"SELECT P.STOKKOD, P.ALTSTOKKOD, P.MIKTAR, "
                "paracevir(COALESCE(C.SATPCNS, ''), COALESCE(K.SATPCNS, ''), :GUN, C.SATFIYAT) AS FIYAT, "
                "paracevir(COALESCE(C.GIRPCNS, ''), COALESCE(K.SATPCNS, ''), :GUN, C.GIRFIYAT) AS ALISFIYAT, "
                "C.MFIYAT, K.STOKTIPI, "
                "paracevir(COALESCE(K.SATPCNS, ''), COALESCE(K.GIRPCNS, ''), :GUN, 1.0) AS ALISKUR "
                "FROM STOKPAKET P LEFT OUTER JOIN STOK C ON C.STOKKOD = P.ALTSTOKKOD "
                "LEFT OUTER JOIN STOK K ON K.STOKKOD = P.STOKKOD "
                "ORDER BY P.STOKKOD, P.ALTSTOKKOD"_s);
    q.bind(u"GUN"_s, day).exec();
    QList<PricedPackage> packages;
    while (q.next()) {
        const QString code = q.text(u"STOKKOD"_s);
        // A new package starts when the code differs from the last one. This relies on the ORDER
        // BY: rows of one package that were not adjacent would be split into several entries with
        // wrong totals.
        if (packages.isEmpty() || packages.last().code != code)
            packages.append({code, q.text(u"STOKTIPI"_s) == u"P"_s, {}, 0, q.number(u"ALISKUR"_s)});
        PricedPackage &package = packages.last();
        PackageRow row;
        row.STOKKOD = code;
        row.ALTSTOKKOD = q.text(u"ALTSTOKKOD"_s);
        row.MIKTAR = q.number(u"MIKTAR"_s);
        row.FIYAT = q.number(u"FIYAT"_s);
        row.ALISFIYAT = q.number(u"ALISFIYAT"_s);
        package.rows.append(row);
        package.assembly += row.MIKTAR * q.number(u"MFIYAT"_s);
    }
    return packages;
}

} // namespace

bool hasOneIncrease(const PriceIncreaseRule &rule)
{
    // True when exactly one value is not 0: 10 and 0 pass, 0 and 0 or 10 and 5 do not. A negative
    // value counts as given, so a rule can also lower prices.
    return (rule.zamorani != 0) != (rule.sabittutar != 0);
}

double increasedPrice(const PriceIncreaseRule &rule, double price, int decimals)
{
    // With a price of 200, a percentage of 15 gives 200 + 200 × 15 / 100 = 230, and a fixed amount
    // of 5 gives 205. If both were set the percentage would win, so hasOneIncrease has to be
    // checked beforehand.
    const double raised = rule.zamorani != 0 ? price + price * rule.zamorani / 100 : price + rule.sabittutar;
    return core::Yuvarla(decimals, raised);
}

void fillBatchLines(core::Session &session, double refno, const PriceIncreaseRule &rule, platform::Dataset &lines)
{
    const SqlCondition cards = selectedCards(rule);
    // The same card condition serves both queries, so the expenses cover exactly the cards listed
    // below. Without lIthalat the map stays empty and the base prices are used as they are.
    const QHash<QString, ImportExpense> expenses = rule.lIthalat ? importExpenses(session, cards)
                                                                 : QHash<QString, ImportExpense>();
    const int decimals = session.slot<core::Formats>().CarDec;
    Query q(session.DBConn, u"SELECT S.STOKKOD, S.CINSI, S.ACIKLAMA, S.SGRUP1, S.SAPKODU, S.OK1, S.OK2, S.MARKA, "
                            "S.GIRPCNS, S.SATPCNS, S.GIRFIYAT, S.SATFIYAT, S.MFIYAT FROM STOK S"_s
                                + cards.where() + u" ORDER BY S.STOKKOD"_s);
    q.bind(cards.params()).exec();
    const platform::HeldControls held(lines);
    while (q.next()) {
        FguncellehRow line;
        line.REFNO = refno;
        line.STOKKOD = q.text(u"STOKKOD"_s);
        line.CINSI = q.text(u"CINSI"_s);
        line.ACIKLAMA = q.text(u"ACIKLAMA"_s);
        line.SGRUP1 = q.text(u"SGRUP1"_s);
        line.SAPKODU = q.text(u"SAPKODU"_s);
        line.OK1 = q.text(u"OK1"_s);
        line.OK2 = q.text(u"OK2"_s);
        line.MARKA = q.text(u"MARKA"_s);
        line.GIRPCNS = q.text(u"GIRPCNS"_s);
        line.SATPCNS = q.text(u"SATPCNS"_s);
        line.ESKIALIS = q.number(u"GIRFIYAT"_s);
        line.ESKISATIS = q.number(u"SATFIYAT"_s);
        line.MONTAJ = q.number(u"MFIYAT"_s);
        double price = rule.tabanfiyat == BasePrice::Sales ? line.ESKISATIS : line.ESKIALIS;
        // The quantity test also prevents a division by 0. Expenses of 50 over 20 units add 2.5,
        // so a base of 100 becomes 102.5, and 10 percent on top gives 112.75.
        if (const auto e = expenses.constFind(line.STOKKOD); e != expenses.cend() && e->quantity > 0)
            price += e->amount / e->quantity;
        line.SATFIYAT = increasedPrice(rule, price, decimals);
        lines.append();
        line.toRecord(lines);
        lines.post();
    }
    lines.first();
}

bool isApplied(platform::Database &db, double refno)
{
    // Any value other than E, an empty one included, counts as not applied.
    return db.scalar(u"SELECT UYGULANDI FROM FGUNCELLEM WHERE REFNO = :REFNO"_s, {{u"REFNO"_s, refno}}).toString()
           == u"E"_s;
}

QString batchEndDate(platform::Database &db, double refno, const QDateTime &day)
{
    // REFNO decides between batches of the same date: if 7 and 9 were applied on one day, the end
    // date of 7 is that day, given by 9.
    Query q(db, u"SELECT TARIH FROM FGUNCELLEM WHERE UYGULANDI = 'E' AND (TARIH > :TARIH OR (TARIH = :TARIH AND "
                "REFNO > :REFNO)) ORDER BY TARIH, REFNO LIMIT 1"_s);
    q.exec({{u"TARIH"_s, day}, {u"REFNO"_s, refno}});
    return q.next() ? q.dateTime(u"TARIH"_s).toString(u"dd.MM.yyyy"_s) : u"---"_s;
}

void applyBatch(core::Session &session, double refno)
{
    platform::Database &db = session.DBConn;
    const QDateTime today = platform::civilDateTime(session.Bugun);
    platform::Transaction transaction(db);
    // Marked first: the row stays locked to a second apply until the end,
    // which then finds the batch applied.
    Query claim(db, u"UPDATE FGUNCELLEM SET UYGULANDI = 'E', TARIH = :TARIH "
                    "WHERE REFNO = :REFNO AND COALESCE(UYGULANDI, 'H') <> 'E'"_s);
    claim.exec({{u"TARIH"_s, today}, {u"REFNO"_s, refno}});
    // No row is changed when the batch is already applied or when REFNO does not exist, and both
    // are refused. COALESCE lets a batch with a null UYGULANDI be claimed.
    if (claim.rowsAffected() != 1)
        core::refuse(session, messages::PriceBatchApplied);

    // The WHERE clause limits the update to cards with a line in the batch. Without it the
    // subquery would find nothing for the other cards and set their price to null.
    db.exec(u"UPDATE STOK SET SATFIYAT = (SELECT CASE WHEN H.SATFIYAT > 0 THEN H.SATFIYAT ELSE H.ESKISATIS END "
            "FROM FGUNCELLEH H WHERE H.REFNO = :REFNO AND H.STOKKOD = STOK.STOKKOD) "
            "WHERE STOKKOD IN (SELECT STOKKOD FROM FGUNCELLEH WHERE REFNO = :REFNO)"_s,
            {{u"REFNO"_s, refno}});

    // Read only after the cards are updated, so the components come with their new sales prices.
    // All packages are included, not just those with a component in the batch.
    QList<PricedPackage> packages = pricedPackages(db, today);
    Query row(db, u"UPDATE STOKPAKET SET FIYAT = :FIYAT, ALISFIYAT = :ALISFIYAT, ORAN = :ORAN, ALISORAN = :ALISORAN "
                  "WHERE STOKKOD = :STOKKOD AND ALTSTOKKOD = :ALTSTOKKOD"_s);
    Query card(db, u"UPDATE STOK SET SATFIYAT = :SATFIYAT, GIRFIYAT = :GIRFIYAT, MFIYAT = :MFIYAT "
                   "WHERE STOKKOD = :STOKKOD"_s);
    for (PricedPackage &package : packages) {
        // PaketOranlari also writes ORAN and ALISORAN into the rows, so it must run before they
        // are stored.
        const PackageTotals totals = PaketOranlari(package.rows);
        for (const PackageRow &r : std::as_const(package.rows))
            row.exec({{u"FIYAT"_s, r.FIYAT},
                      {u"ALISFIYAT"_s, r.ALISFIYAT},
                      {u"ORAN"_s, r.ORAN},
                      {u"ALISORAN"_s, r.ALISORAN},
                      {u"STOKKOD"_s, r.STOKKOD},
                      {u"ALTSTOKKOD"_s, r.ALTSTOKKOD}});
        // The rows above are stored in any case, but the card keeps its prices when it is not of
        // type P or its sales total is not above 0. The purchase total is in the sales currency
        // and needs the rate: 80 at a rate of 1.1 is stored as 88.
        if (package.isPackageCard && totals.sales > 0)
            card.exec({{u"SATFIYAT"_s, totals.sales},
                       {u"GIRFIYAT"_s, totals.purchase * package.purchaseRate},
                       {u"MFIYAT"_s, package.assembly},
                       {u"STOKKOD"_s, package.code}});
    }
    transaction.commit();
}

} // namespace vexa::stock
