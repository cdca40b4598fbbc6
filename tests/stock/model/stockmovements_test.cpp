/*
 * Checks how stock movements are written, read back, summed into balances, picked by slip and
 * waybill conditions, and turned into carry-over openings. The database tests build rows with a
 * shared helper, insert them through the fixture, then compare what the library functions or the
 * SQL views return with totals worked out by hand. The carry-over test starts from balances and
 * cards in memory and only then inserts its result, to see that it reads back as opening balances.
 * Keys are given by hand, so they must stay distinct within a test.
 */
#include "stock/movements/stockmovement.h"

#include "platform/db/civiltime.h"
#include "platform/db/query.h"
#include "tests/support/backendtest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using platform::SqlCondition;
using Balance = vexa::stock::StockBalance;

namespace {

// Day `d` of March 2024, so dates in these tests order as their day numbers do; `d` has to be 1 to
// 31 for the QDate to be valid.
QDateTime day(int d)
{
    return platform::civilDateTime(QDate(2024, 3, d));
}

/// A movement of `quantity` units of factor `factor`, the other columns at
/// what the slip save writes.
StockMovement line(double refNo, const char *code, const char *gc, double quantity, double factor = 1)
{
    StockMovement m;
    m.REFNO = refNo;
    m.SIRANO = refNo;
    m.STOKKOD = QLatin1String(code);
    m.GC = QLatin1String(gc);
    m.MIKTAR = quantity;
    m.BCARPAN = factor;
    // The unit name follows the factor: exactly 1 gives the piece, any other factor the box.
    m.BIRIM = factor == 1 ? QStringLiteral("ADET") : QStringLiteral("KOLİ");
    m.DEPOKOD = QStringLiteral("D1");
    m.RAFKODU = QStringLiteral("R1");
    m.TARIH = day(5);
    // The QByteArray makes this a comparison of text; comparing `gc` with a bare literal would
    // compare two pointers. Any direction other than "G" gets the sale kind.
    m.FISTURU = gc == QByteArray("G") ? QStringLiteral("Alış") : QStringLiteral("Satış");
    m.KAYNAK = QStringLiteral("F");
    m.MD = QStringLiteral("M");
    return m;
}

// Fixture whose tests run once per backend, with short helpers to insert a movement, list the keys
// a condition selects and read a single number.
class StockMovements : public vexa::testing::BackendTest
{
protected:
    vexa::testing::FirmDatabase::Content content() const override
    {
        return vexa::testing::FirmDatabase::Content::Schema;
    }

    void add(const StockMovement &m) { insertMovement(db(), m); }

    // Keeps the order in which readMovements returns the rows; the expectations compare whole
    // lists, so that order is checked as well as the selection.
    QList<double> keys(const SqlCondition &condition)
    {
        QList<double> found;
        for (const StockMovement &m : readMovements(db(), condition))
            found << m.REFNO;
        return found;
    }

    // A value that does not convert to a number becomes 0, so an expected 0 would not prove that a
    // row was found.
    double scalar(const QString &sql) { return db().scalar(sql).toDouble(); }
};

// A movement comes back as it was written, every column with it.
TEST_P(StockMovements, AMovementComesBackAsItWasWritten)
{
    StockMovement m = line(1, "S1", "G", 2.5, 12);
    m.STOKACIK = QStringLiteral("{\\rtf1 uzun açıklama}");
    m.KDV = 18;
    m.NETTUTARD = 123.45;
    m.MIKTAR2 = 7;
    m.LOTNO = QStringLiteral("L-1");
    m.MASRAFNETTUTAR = 3.5;
    m.EFISTKOD = QStringLiteral("301");
    add(m);
    const QList<StockMovement> read = readMovements(db(), SqlCondition::equals(QStringLiteral("REFNO"), 1));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0] == m);
    // 2.5 units of factor 12 make 30 base units.
    EXPECT_EQ(read[0].baseQuantity(), 30);
}

// A line of 2 boxes of 12 adds 24 to every balance in base units and its
// own second quantity to "Bakiye 2"; an outgoing box takes 12 off.
TEST_P(StockMovements, BoxesCountInBaseUnitsAndTheSecondQuantityAsItIs)
{
    add(line(1, "S1", "G", 10));
    StockMovement boxes = line(2, "S1", "G", 2, 12);
    boxes.MIKTAR2 = 2;
    add(boxes);
    StockMovement other = line(3, "S1", "G", 5);
    other.DEPOKOD = QStringLiteral("D2");
    // With the shelf cleared, this line forms a place of its own under D2.
    other.RAFKODU.clear();
    add(other);
    add(line(4, "S1", "C", 1, 12));
    add(line(5, "S2", "G", 1));
    // STOKDURUM_VIEW lists cards, not movements, so S1 needs a card before its balance shows
    // there.
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, STOKTIPI) VALUES ('S1', 'M')"));

    EXPECT_EQ(boxes.balanceChange(), 24);
    EXPECT_EQ(boxes.secondBalanceChange(), 2);
    // 10 + 2 × 12 + 5 − 1 × 12 = 27; only the boxes carry a second quantity, hence 2. The line of
    // S2 must not enter.
    EXPECT_EQ(stockBalance(db(), QStringLiteral("S1")), (Balance{27, 2}));
    // Depot D1 leaves out the 5 units in D2: 10 + 24 − 12 = 22.
    EXPECT_EQ(stockBalance(db(), QStringLiteral("S1"), SqlCondition::equals(QStringLiteral("DEPOKOD"), QStringLiteral("D1"))),
              (Balance{22, 2}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT XSTOKBAKIYE FROM STOKDURUM_VIEW WHERE STOKKOD = 'S1'")), 27);

    const QList<PlaceBalance> places = placeBalances(db(), SqlCondition::equals(QStringLiteral("STOKKOD"), QStringLiteral("S1")));
    ASSERT_EQ(places.size(), 2);
    // The places are checked by index, so D1 has to come back ahead of D2.
    EXPECT_EQ(places[0].DEPOKOD, QStringLiteral("D1"));
    EXPECT_EQ(places[0].RAFKODU, QStringLiteral("R1"));
    EXPECT_EQ(places[0].balance, (Balance{22, 2}));
    EXPECT_EQ(places[1].DEPOKOD, QStringLiteral("D2"));
    EXPECT_EQ(places[1].balance, (Balance{5, 0}));
}

// A waybill line an invoice took is one row with both keys: the balances
// count it once, the waybill and the invoice both list it, and the
// invoice's deletion leaves it to the waybill. Derived lines are nobody's
// entered lines.
TEST_P(StockMovements, AWaybillLineTakenByAnInvoiceCountsOnce)
{
    // Carries both numbers: IFISNO for waybill 50 and FISNO for invoice 70.
    StockMovement taken = line(1, "S1", "C", 3);
    taken.IFISNO = 50;
    taken.FISNO = 70;
    add(taken);
    StockMovement own = line(2, "S1", "C", 1);
    own.FISNO = 70;
    add(own);
    // REFNOK points at movement 2, which makes this a derived line: it counts in the balance but
    // is not listed as entered.
    StockMovement counter = line(3, "S1", "G", 1);
    counter.FISNO = 70;
    counter.REFNOK = 2;
    add(counter);
    // Has a waybill number only, so no condition on invoice 70 may select it.
    StockMovement open = line(4, "S1", "C", 2);
    open.IFISNO = 51;
    add(open);
    StockMovement second = line(5, "S1", "C", 2);
    second.IFISNO = 52;
    second.FISNO = 70;
    add(second);
    // The condition built further down is run against IRSM itself, so each waybill needs its row
    // there. Waybill 51 is the one that must not be found.
    for (const double waybill : {50.0, 51.0, 52.0})
        db().exec(QStringLiteral("INSERT INTO IRSM (FISNO) VALUES (:FISNO)"), {{QStringLiteral("FISNO"), waybill}});

    EXPECT_EQ(stockBalance(db(), QStringLiteral("S1")).BAKIYE, -3 - 1 + 1 - 2 - 2);
    EXPECT_EQ(keys(movementlines::enteredOnSlip(70)), (QList<double>{1, 2, 5}));
    EXPECT_EQ(keys(movementlines::derivedOfSlip(70)), QList<double>{3});
    EXPECT_EQ(keys(movementlines::ownOfSlip(70)), (QList<double>{2, 3}));
    EXPECT_EQ(keys(movementlines::enteredOnWaybill(50)), QList<double>{1});
    EXPECT_EQ(keys(movementlines::ofSlips(QStringLiteral("STOKHAR"))), (QList<double>{1, 2, 3, 5}));
    EXPECT_EQ(waybillsBehind(db(), 70), (QList<double>{50, 52}));

    // The alias given here must be the one IRSM has in the query below.
    const SqlCondition behind = movementlines::waybillsBehindInvoice(70, QStringLiteral("I"));
    // where() brings its own WHERE keyword, so the text is appended straight after the alias.
    platform::Query q(db(), QStringLiteral("SELECT I.FISNO FROM IRSM I") + behind.where() + QStringLiteral(" ORDER BY I.FISNO"));
    q.bind(behind.params()).exec();
    QList<double> waybills;
    while (q.next())
        waybills << q.value(0).toDouble();
    EXPECT_EQ(waybills, (QList<double>{50, 52}));
}

// The latest purchase or sale: the latest date, then the highest key;
// movements of no slip and other kinds do not count.
TEST_P(StockMovements, TheLatestPurchaseAndSaleGoByDateThenKey)
{
    // Key 9 wins the purchases with day 7 although its key is the lowest; key 20 is later but has
    // no slip, and 21 is a return. Sales 30 and 31 share day 3, so the higher key decides. Key 33
    // has the sale kind but the incoming direction, and must not win with its day 8.
    const struct
    {
        double refNo;
        const char *gc;
        const char *kind;
        int date;
        double fisNo;
    } rows[] = {
        {10, "G", "Alış", 6, 1},          {11, "G", "Alış", 6, 2},          {12, "G", "Alış", 4, 3},
        {9, "G", "Alış", 7, 4},           {20, "G", "Alış", 9, 0},          {21, "G", "İade alınan", 9, 5},
        {30, "C", "Satış", 3, 6},         {31, "C", "Satış", 3, 7},         {32, "C", "İade verilen", 8, 8},
        {33, "G", "Satış", 8, 9},
    };
    for (const auto &r : rows) {
        StockMovement m = line(r.refNo, "S1", r.gc, 1);
        // The kinds hold Turkish letters, which a Latin-1 conversion of these UTF-8 bytes would
        // garble.
        m.FISTURU = QString::fromUtf8(r.kind);
        m.TARIH = day(r.date);
        m.FISNO = r.fisNo;
        add(m);
    }
    const std::optional<StockMovement> purchase = latestPurchase(db(), QStringLiteral("S1"));
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->REFNO, 9);
    const std::optional<StockMovement> sale = latestSale(db(), QStringLiteral("S1"));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->REFNO, 31);
    // A stock without movements gives an empty optional.
    EXPECT_FALSE(latestPurchase(db(), QStringLiteral("S2")));
}

// The views compute the same rows on both servers: the expenses in the
// line's currency, the price per base unit (0 for no quantity), the
// balance of every card, and of every card, depot and shelf.
TEST_P(StockMovements, TheViewsGiveTheSameRowsOnBothServers)
{
    // The first two expenses are in local currency and are divided by the rate: 90 + (3 + 27) / 30
    // = 91, and over 2 × 12 base units the price is 91 / 24.
    StockMovement foreign = line(1, "S1", "G", 2, 12);
    foreign.DOVKUR = 30;
    foreign.NETTUTARD = 90;
    foreign.MASRAF1 = 3;
    foreign.MASRAFNETTUTAR = 27;
    add(foreign);
    // Without a rate the expenses are added as they stand, 100 + 10 + 5 = 115; the quantity 0 has
    // to give price 0 rather than a division error.
    StockMovement local = line(2, "S1", "C", 0);
    local.NETTUTARD = 100;
    local.MASRAF1 = 10;
    local.MASRAF2 = 5;
    add(local);
    StockMovement shelfless = line(3, "S2", "G", 4);
    shelfless.RAFKODU.clear();
    shelfless.MIKTAR2 = 1.5;
    add(shelfless);
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('S1', 'Vida', 'ADET', 'M')"));
    db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI) VALUES ('S3', 'Somun', 'ADET', 'M')"));

    // Turns each row into one line of text, so that results can be compared whole even where the
    // two drivers return different numeric types.
    const auto rows = [this](const QString &sql) {
        platform::Query q(db(), sql);
        q.exec();
        QStringList lines;
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const QVariant v = q.value(i);
                bool number = false;
                const double d = v.toDouble(&number);
                // Text that happens to look like a number stays as it is; real numbers are cut to
                // 12 significant digits, which hides differences in the last bits.
                fields << (number && v.typeId() != QMetaType::QString ? QString::number(d, 'g', 12) : v.toString());
            }
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    };
    EXPECT_EQ(rows(QStringLiteral("SELECT REFNO, NETTUTARD2, NETFIYATD2 FROM STOKHAR_M_VIEW ORDER BY REFNO")),
              (QStringList{"1|91|" + QString::number(91.0 / 24, 'g', 12), "2|115|0", "3|0|0"}));
    // S2 has a movement but no card and is absent, while S3 has a card but no movement and shows
    // 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT STOKKOD, CINSI, XSTOKBAKIYE, XREZERVE FROM STOKDURUM_VIEW ORDER BY STOKKOD")),
              (QStringList{"S1|Vida|24|0", "S3|Somun|0|0"}));
    // This view goes by movements, so S2 appears without a card. COALESCE makes a null shelf and
    // an empty one read alike.
    EXPECT_EQ(rows(QStringLiteral("SELECT STOKKOD, DEPOKOD, COALESCE(RAFKODU, ''), BAKIYE, BAKIYE2 FROM DEPORAFVIEW "
                                  "ORDER BY STOKKOD")),
              (QStringList{"S1|D1|R1|24|0", "S2|D1||4|1.5"}));
}

// The carry-over's openings: a row per item, depot and shelf of the items
// with stock, priced at the purchase price in the carry-over's rates.
TEST_P(StockMovements, CarriedOverOpeningsAreTheNewPeriodsOpeningBalances)
{
    const auto card = [](const char *code, double price, const char *currency, int vat) {
        StokRow c;
        c.STOKKOD = QLatin1String(code);
        c.BIRIM = QStringLiteral("ADET");
        c.GIRFIYAT = price;
        c.GIRPCNS = QLatin1String(currency);
        c.KDV = vat;
        return c;
    };
    const QHash<QString, StokRow> cards{{"A", card("A", 2.5, "D", 18)},
                                        {"B", card("B", 10, "TL", 8)},
                                        {"E", card("E", 3, "E", 1)}};
    // Deliberately out of order. B is dropped as its stock is negative, A's place in D2 as it is
    // 0, and C because it has no card. A totals 5 − 2 = 3, so its negative shelf R2 is kept too.
    const QList<PlaceBalance> balances{
        {"B", "D1", "", {-1, 0}},  {"A", "D2", "", {0, 0}},   {"A", "D1", "R2", {-2, 0}}, {"A", "D1", "R1", {5, 0}},
        {"C", "D1", "", {4, 0}},   {"E", "D1", "", {1.5, 0}},
    };
    const CarryOver carryOver{day(1), QStringLiteral("TL"), 30, 35, 2};
    const QList<StockMovement> openings = carriedOverOpenings(balances, cards, carryOver);

    // Sorted by item, depot and shelf. Prices are converted at the carry-over's rates: 2.5 × 30 =
    // 75 for A and 3 × 35 = 105 for E; a negative quantity gives a negative amount, −2 × 75 =
    // −150.
    const struct
    {
        const char *code;
        const char *depot;
        const char *shelf;
        double quantity;
        double price;
        double amount;
        int vat;
    } expected[] = {{"A", "D1", "R1", 5, 75, 375, 18}, {"A", "D1", "R2", -2, 75, -150, 18}, {"E", "D1", "", 1.5, 105, 157.5, 1}};
    // Must stop the test on a mismatch, since the loop indexes `expected` by the openings' count.
    ASSERT_EQ(openings.size(), int(std::size(expected)));
    for (int i = 0; i < openings.size(); ++i) {
        const StockMovement &m = openings[i];
        const auto &e = expected[i];
        // Keys are numbered from 1 in the sorted order.
        EXPECT_EQ(m.REFNO, i + 1);
        EXPECT_EQ(m.STOKKOD, QLatin1String(e.code));
        EXPECT_EQ(m.DEPOKOD, QLatin1String(e.depot));
        EXPECT_EQ(m.RAFKODU, QLatin1String(e.shelf));
        EXPECT_EQ(m.MIKTAR, e.quantity) << i;
        EXPECT_EQ(m.BCARPAN, 1);
        EXPECT_EQ(m.FIYAT, e.price) << i;
        EXPECT_EQ(m.NETFIYATD, e.price) << i;
        EXPECT_EQ(m.TUTAR, e.amount) << i;
        EXPECT_EQ(m.NETTUTARD, e.amount) << i;
        EXPECT_EQ(m.KDV, e.vat) << i;
        EXPECT_EQ(m.FISNO, 0);
        EXPECT_EQ(m.FISTURU, QStringLiteral("Alış"));
        EXPECT_EQ(m.GC, QStringLiteral("G"));
        EXPECT_EQ(m.DOVKOD, QStringLiteral("TL"));
        EXPECT_EQ(m.DOVKUR, 0);
        EXPECT_EQ(m.ACIKLAMA, QStringLiteral("DEVİR"));
        EXPECT_EQ(m.KAYNAK, QStringLiteral("S"));
        EXPECT_EQ(m.MD, QStringLiteral("M"));
        EXPECT_EQ(m.HASARLI, QStringLiteral("H"));
        EXPECT_EQ(m.TARIH, day(1));
        EXPECT_TRUE(m.isOpening());
    }

    for (const StockMovement &m : openings)
        add(m);
    // Key 10 stays clear of the openings' keys 1 to 3. This exit lowers the stock to 2 but leaves
    // the opening balance at 3.
    add(line(10, "A", "C", 1));
    EXPECT_EQ(openingBalance(db(), QStringLiteral("A")), (Balance{3, 0}));
    EXPECT_EQ(stockBalance(db(), QStringLiteral("A")).BAKIYE, 2);
    // No opening was made for B, so the result is empty rather than a balance of 0.
    EXPECT_FALSE(openingBalance(db(), QStringLiteral("B")));
}

// The TEST_P bodies run only through this instantiation.
VEXA_INSTANTIATE_BACKENDS(StockMovements);

} // namespace
