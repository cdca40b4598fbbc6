/*
 * Checks how stock is priced and costed: a document line's price, a purchase price, a recipe's
 * cost and the FIFO cost of an issue. The FIFO walk is tested first as a plain function on layers
 * held in memory, then through the SQL function FIFO_OrtFiyat, which reads its layers from table
 * rows, so the same 85 and 105 turn up in both. The database tests share a fixture that creates
 * the tables, sets currency D at 30 TL and adds the stock VIDA, and they insert further rows as
 * they go. Order within a test counts, because a later row changes which price wins or what a
 * recipe contains.
 */
#include "stock/prices/fifofunction.h"
#include "stock/prices/fifowalk.h"
#include "stock/prices/prices.h"

#include "core/settings/formats.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "treasury/rates/paracevir.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa::stock;
using vexa::core::Formats;

namespace {

// The walk takes the layers in the order given, passes over the quantity already issued and costs
// the next units. issuedCost covers the issue alone, while consumedCost also includes what was
// passed over.
TEST(FifoWalk, SkipsWhatWasIssuedThenCostsTheIssue)
{
    // Each layer is a quantity and its unit price, oldest first: 20 at 5, then 20 at 7, worth 240
    // together.
    const std::vector<FifoLayer> twoLayers{{20, 5}, {20, 7}};
    // With 10 already gone, an issue of 15 takes the last 10 at 5 and then 5 at 7, which is 85;
    // adding the 50 passed over gives 135 consumed. Asking for more than the layers hold costs
    // just what is there: after 30, an issue of 20 finds 10 at 7. A layer of quantity 0 is stepped
    // over without its price counting.
    const struct
    {
        const char *what;
        std::vector<FifoLayer> layers;
        double alreadyIssued;
        double issuing;
        double issuedCost;
        double consumedCost;
    } cases[] = {
        {"15 after 10", twoLayers, 10, 15, 10 * 5 + 5 * 7, 10 * 5 + 10 * 5 + 5 * 7},
        {"remaining after 25", twoLayers, 25, 0, 0, 20 * 5 + 5 * 7},
        {"the first issue", twoLayers, 0, 15, 15 * 5, 15 * 5},
        {"a whole layer", twoLayers, 20, 20, 20 * 7, 40 * 6},
        {"beyond the layers", twoLayers, 30, 20, 10 * 7, 20 * 5 + 20 * 7},
        {"no layers", {}, 5, 5, 0, 0},
        {"an empty layer first", {{0, 9}, {10, 2}}, 0, 4, 4 * 2, 4 * 2},
    };
    for (const auto &c : cases) {
        const FifoCost cost = fifoWalk(c.layers, c.alreadyIssued, c.issuing);
        EXPECT_DOUBLE_EQ(cost.issuedCost, c.issuedCost) << c.what;
        EXPECT_DOUBLE_EQ(cost.consumedCost, c.consumedCost) << c.what;
    }
    // The remaining stock of the second case: the layers' 240 less what went.
    EXPECT_DOUBLE_EQ(240 - fifoWalk(twoLayers, 25, 0).consumedCost, 105);
}

/// A stock BOX of 12 pieces and its price lists, purchases in dollars at
/// 30, and two recipes.
class Prices : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to return by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        // TL becomes the local currency, so an amount in D is worth 30 times as much in TL.
        session().slot<Formats>().DovKod1 = QStringLiteral("TL");
        // StokFiyatAl is given no day; this working date lies after the dates of the price list
        // rows the tests insert.
        session().Bugun = QDate(2025, 3, 1);
        // The inserts into STOKF, STOK, STOKBIRIM, RECM and RECH name no columns, so their values
        // follow the column order given here. Changing that order means changing the inserts too.
        createTable(QStringLiteral("STOKF"), QStringLiteral("FCINS V 1, STOKKOD V 30, KODU V 20, BIRIM V 10, TARIH D 8, "
                                                            "FIYAT F 8, DOVKOD V 3, ACIKLAMA V 100"));
        createTable(QStringLiteral("STOK"), QStringLiteral("STOKKOD V 30 key, GIRFIYAT F 8, GIRPCNS V 3, SATFIYAT F 8, "
                                                           "SATPCNS V 3, BIRIM V 10, ACIKLAMA V 100"));
        createTable(QStringLiteral("STOKBIRIM"), QStringLiteral("STOKKOD V 30, BIRIM V 10, BCARPAN F 8"));
        createTable(QStringLiteral("STOKHAR"), QStringLiteral("STOKKOD V 30, GC V 1, FISNO F 8, FISTURU V 30, TARIH D 8, "
                                                              "NETTUTARD F 8, DOVKOD V 3, MIKTAR F 8, BCARPAN F 8, "
                                                              "DEPOKOD V 20, RAFKODU V 20"));
        createTable(QStringLiteral("RECM"), QStringLiteral("RECETEKOD V 30, STOKKOD V 30, AKTIF V 1"));
        createTable(QStringLiteral("RECH"), QStringLiteral("RECETEKOD V 30, STOKKOD V 30, RSTOKKOD V 30, ADET F 8, "
                                                           "BCARPAN F 8, AKTIF V 1"));
        // VIDA costs 2 D to buy and 4 TL to sell per ADET. SOMUN has prices of 0, so it adds
        // nothing to a recipe's cost.
        exec("INSERT INTO STOK VALUES ('VIDA', 2, 'D', 4, 'TL', 'ADET', 'Vida'), ('SOMUN', 0, 'TL', 0, 'TL', 'ADET', 'Somun')");
        // A KUTU is 12 ADET; this factor turns a price per piece into a price per box and back.
        exec("INSERT INTO STOKBIRIM VALUES ('VIDA', 'KUTU', 12), ('VIDA', 'ADET', 1)");
        // Both days have the same rate, so the expected amounts don't depend on which of the two
        // is picked.
        for (const QDate &day : {QDate(2025, 1, 1), QDate(2025, 2, 1)})
            db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('D', :T, 30, 30)"),
                      {{QStringLiteral("T"), QDateTime(day, QTime(0, 0), QTimeZone::utc())}});
    }

    /// The FIFO function converts with paracevir.
    void addSqlFunctions(vexa::core::SqlFunctions &functions) override
    {
        functions.add(vexa::treasury::paracevirFunction());
        functions.add(vexa::stock::fifoFunction());
    }

    // The statements hold Turkish letters such as the ı in 'Kutu fiyatı', hence UTF-8 and not
    // Latin-1.
    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }
    // The amount is the total of the whole line in D, not a unit price: 10 pieces for 100 come to
    // 10 D each. The entry goes into the depot MERKEZ with a unit factor of 1.
    void purchase(const char *day, double quantity, double amount, const char *kind = "Alış")
    {
        db().exec(QStringLiteral("INSERT INTO STOKHAR (STOKKOD, GC, FISNO, FISTURU, TARIH, NETTUTARD, DOVKOD, MIKTAR, BCARPAN, "
                                 "DEPOKOD, RAFKODU) VALUES ('VIDA', 'G', 1, :K, :T, :A, 'D', :M, 1, 'MERKEZ', '')"),
                  {{QStringLiteral("K"), QString::fromUtf8(kind)},
                   {QStringLiteral("T"), QDateTime(QDate::fromString(QLatin1String(day), Qt::ISODate), QTime(0, 0), QTimeZone::utc())},
                   {QStringLiteral("A"), amount},
                   {QStringLiteral("M"), quantity}});
    }
};

TEST_P(Prices, ALinePriceComesFromTheCustomerTheGeneralListOrTheCard)
{
    // An unknown stock code gives an empty result, not a price of 0.
    EXPECT_FALSE(StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("YOK"), QString(), QStringLiteral("Satış")));

    // Only the card: a sales line takes its sales price, a purchase line its purchase price.
    auto card = StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QStringLiteral("KUTU"), QStringLiteral("Satış"));
    ASSERT_TRUE(card);
    // The card's 4 TL per ADET times the 12 pieces of a KUTU.
    EXPECT_DOUBLE_EQ(card->price, 48);
    EXPECT_EQ(card->currency, QStringLiteral("TL"));
    EXPECT_EQ(card->unit, QStringLiteral("KUTU"));
    // With no unit asked for, the card's own unit is used, and the price stays in the card's
    // currency.
    card = StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QString(), QStringLiteral("Alış"));
    EXPECT_DOUBLE_EQ(card->price, 2);
    EXPECT_EQ(card->currency, QStringLiteral("D"));
    EXPECT_EQ(card->unit, QStringLiteral("ADET"));

    // The customer's price of a box, asked per piece.
    exec("INSERT INTO STOKF VALUES ('S', 'VIDA', '120', 'KUTU', '2025-01-01', 120, 'E', 'Kutu fiyatı')");
    auto converted = StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QStringLiteral("ADET"), QStringLiteral("Satış"));
    ASSERT_TRUE(converted);
    // 120 for a box of 12 is 10 a piece. The currency and description come from the list row, not
    // from the card.
    EXPECT_DOUBLE_EQ(converted->price, 10);
    EXPECT_EQ(converted->currency, QStringLiteral("E"));
    EXPECT_EQ(converted->unit, QStringLiteral("ADET"));
    EXPECT_EQ(converted->description, QStringLiteral("Kutu fiyatı"));

    // The general list in the unit comes before the customer's other unit;
    // the customer's own in the unit before both, the latest first.
    exec("INSERT INTO STOKF VALUES ('S', 'VIDA', '', 'ADET', '2025-01-01', 11, 'TL', 'Genel')");
    // The customer's box row would give 10; 11 shows that a general row in the asked unit beats a
    // converted one.
    EXPECT_DOUBLE_EQ(StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QStringLiteral("ADET"), QStringLiteral("Satış"))->price, 11);
    exec("INSERT INTO STOKF VALUES ('S', 'VIDA', '120', 'ADET', '2025-01-01', 9, 'TL', 'Eski'), "
         "('S', 'VIDA', '120', 'ADET', '2025-02-01', 9.5, 'TL', 'Yeni')");
    // Both new rows match customer and unit, so the later date decides between them.
    EXPECT_EQ(StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QStringLiteral("ADET"), QStringLiteral("Satış"))->description,
              QStringLiteral("Yeni"));
    // The list rows so far are of kind S, so the price falls back to the card's purchase price of
    // 2.
    EXPECT_DOUBLE_EQ(StokFiyatAl(session(), QStringLiteral("120"), QStringLiteral("VIDA"), QStringLiteral("ADET"), QStringLiteral("İade verilen"))->price, 2)
        << "a purchase-side kind reads no sales row";
}

TEST_P(Prices, APurchasePriceIsTheLastOrTheAverageEntryInTheCurrency)
{
    // These come to 10 D and 30 D a piece. In TL the last is 30 × 30 = 900 and the average 20 × 30
    // = 600.
    purchase("2025-01-10", 10, 100);
    purchase("2025-02-10", 10, 300);
    const QDate day(2025, 3, 1);
    EXPECT_DOUBLE_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Last, QStringLiteral("VIDA"), {}, {}, QStringLiteral("TL"), day, false), 900);
    EXPECT_DOUBLE_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Average, QStringLiteral("VIDA"), {}, {}, QStringLiteral("TL"), day, false), 600);
    EXPECT_DOUBLE_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Average, QStringLiteral("VIDA"), {}, {}, QStringLiteral("D"), day, false), 20);
    // The final flag leaves out entries of the day itself, so the one of 10 February drops out and
    // January's 10 D × 30 remains.
    EXPECT_DOUBLE_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Last, QStringLiteral("VIDA"), {}, {}, QStringLiteral("TL"),
                                       QDate(2025, 2, 10), true),
                     300)
        << "before the day only";
    EXPECT_DOUBLE_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Last, QStringLiteral("VIDA"), QStringLiteral("BAŞKA"), {},
                                       QStringLiteral("D"), day, false),
                     2)
        << "no entry in the depot: the card's price, unrounded";
    // An empty stock code costs 0 and raises no error.
    EXPECT_EQ(AlisFiyatiHesapla(session(), PurchasePrice::Last, QString(), {}, {}, QStringLiteral("TL"), day, false), 0);
}

TEST_P(Prices, ARecipeCostsItsComponentsByTheirRecipeOrTheirPurchases)
{
    purchase("2025-01-10", 10, 100); // VIDA: 300 TL a piece
    exec("INSERT INTO STOK VALUES ('BAGLANTI', 0, 'TL', 0, 'TL', 'ADET', ''), ('MASA', 0, 'TL', 0, 'TL', 'ADET', '')");
    exec("INSERT INTO RECM VALUES ('R-BAG', 'BAGLANTI', 'E'), ('R-MASA', 'MASA', 'E')");
    // R-BAG is 2 × 300 for VIDA plus 2 × 0 for SOMUN, so 600. In R-MASA the component BAGLANTI is
    // costed through its own recipe, and VIDA counts as 1 × 12 pieces because the row's unit
    // factor multiplies its quantity.
    exec("INSERT INTO RECH VALUES ('R-BAG', 'BAGLANTI', 'VIDA', 2, 1, 'E'), ('R-BAG', 'BAGLANTI', 'SOMUN', 2, 1, 'E'), "
         "('R-MASA', 'MASA', 'BAGLANTI', 4, 1, 'E'), ('R-MASA', 'MASA', 'VIDA', 1, 12, 'E')");
    const QDate day(2025, 3, 1);
    EXPECT_DOUBLE_EQ(ReceteMaliyet(session(), PurchasePrice::Last, QStringLiteral("R-BAG"), QStringLiteral("TL"), day), 600);
    EXPECT_DOUBLE_EQ(ReceteMaliyet(session(), PurchasePrice::Last, QStringLiteral("R-MASA"), QStringLiteral("TL"), day),
                     4 * 600 + 12 * 300);
    EXPECT_EQ(AltReceteKodu(session(), QStringLiteral("R-MASA"), QStringLiteral("MASA"), QStringLiteral("BAGLANTI")), QStringLiteral("R-BAG"));

    // This closes a circle: MASA needs BAGLANTI, which now needs MASA. It must come after the
    // costs above, which could no longer be computed.
    exec("INSERT INTO RECH VALUES ('R-BAG', 'BAGLANTI', 'MASA', 1, 1, 'E')");
    // The refusal has to be a UserError naming the recipe the costing started from; a normal
    // return is reported as a failure.
    try {
        ReceteMaliyet(session(), PurchasePrice::Last, QStringLiteral("R-MASA"), QStringLiteral("TL"), day);
        ADD_FAILURE() << "a recipe that contains itself was costed";
    } catch (const vexa::platform::UserError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("R-MASA reçetesi kendini içeriyor"));
    }

    StokAlisFiyatYaz(session(), QStringLiteral("SOMUN"), QStringLiteral("E"), 1.5);
    StokSatisFiyatYaz(session(), QStringLiteral("SOMUN"), QStringLiteral("D"), 2.5);
    // Both currencies were TL before. Joined as purchase then sales, ED shows that each writer
    // changed its own column.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GIRPCNS || SATPCNS FROM STOK WHERE STOKKOD = 'SOMUN'")).toString(), QStringLiteral("ED"));
}

TEST_P(Prices, TheFifoFunctionWalksTheLayersInTheServer)
{
    createTable(QStringLiteral("STOKHAR_M_VIEW"),
                QStringLiteral("REFNO F 8, STOKKOD V 30, GC V 1, FISNO F 8, FISTURU V 30, TARIH D 8, NETFIYATD2 F 8, "
                               "NETTUTARD2 F 8, DOVKOD V 3, MIKTAR F 8, BCARPAN F 8, DEPOKOD V 20, RAFKODU V 20"));
    // FISNO is 1 on each of these rows, so it can't tell them apart; REFNO does.
    const auto line = [&](int refno, const char *gc, int day, double quantity, double price, const char *depot = "MERKEZ") {
        db().exec(QStringLiteral("INSERT INTO STOKHAR_M_VIEW VALUES (:R, 'VIDA', :GC, 1, :K, :T, :P, :A, 'D', :M, 1, :DEPO, '')"),
                  {{QStringLiteral("R"), refno},
                   {QStringLiteral("GC"), QLatin1String(gc)},
                   {QStringLiteral("K"), QString::fromUtf8(*gc == 'G' ? "Alış" : "Satış")},
                   {QStringLiteral("T"), QDateTime(QDate(2025, 1, day), QTime(0, 0), QTimeZone::utc())},
                   {QStringLiteral("P"), price},
                   {QStringLiteral("A"), price * quantity},
                   {QStringLiteral("M"), quantity},
                   {QStringLiteral("DEPO"), QLatin1String(depot)}});
    };
    line(1, "G", 10, 20, 5);
    line(2, "G", 11, 20, 7);
    line(3, "C", 12, 10, 0);
    line(4, "C", 13, 15, 0);
    line(5, "G", 11, 50, 1, "DEPO2");
    line(6, "C", 13, 5, 0, "DEPO2");
    // The value bound to :FISNO is the REFNO of the exit to be costed, such as 4 for the 15 units
    // of 13 January, or 0 when a balance or a period is asked for.
    const auto fifo = [&](int day, const char *mode, double fisno, const char *devir, const char *depot, const char *currency) {
        return session()
            .DBConn
            .scalar(QStringLiteral("SELECT FIFO_OrtFiyat('VIDA', :T, :MODE, '', :FISNO, :DEVIR, :BAS, :BIT, :DEPO, '', :DOV)"),
                    {{QStringLiteral("T"), QDateTime(QDate(2025, 1, day), QTime(0, 0), QTimeZone::utc())},
                     {QStringLiteral("MODE"), QLatin1String(mode)},
                     {QStringLiteral("FISNO"), fisno},
                     {QStringLiteral("DEVIR"), QLatin1String(devir)},
                     {QStringLiteral("BAS"), QDateTime(QDate(2025, 1, 13), QTime(0, 0), QTimeZone::utc())},
                     {QStringLiteral("BIT"), QDateTime(QDate(2025, 1, 31), QTime(0, 0), QTimeZone::utc())},
                     {QStringLiteral("DEPO"), QLatin1String(depot)},
                     {QStringLiteral("DOV"), QLatin1String(currency)}})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(fifo(13, "F", 4, "", "MERKEZ", ""), 85) << "15 units after 10 issued";
    EXPECT_DOUBLE_EQ(fifo(20, "F", 0, "D", "MERKEZ", ""), 105) << "what remains after 25";
    // The period starts on the 13th, so the 10 units issued on the 12th count as gone before it
    // and only the 15 are costed.
    EXPECT_DOUBLE_EQ(fifo(20, "F", 0, "C", "MERKEZ", ""), 85) << "the period's issues";
    EXPECT_DOUBLE_EQ(fifo(13, "F", 4, "", "MERKEZ", "TL"), 85 * 30) << "in local currency";
    // The layers are reversed for the earlier issue too: it takes 10 of the 20 at 7, leaving 10 at
    // 7 and then 5 at 5.
    EXPECT_DOUBLE_EQ(fifo(13, "O", 4, "", "MERKEZ", ""), 10 * 7 + 5 * 5) << "newest layers first";
    EXPECT_DOUBLE_EQ(fifo(13, "F", 6, "", "DEPO2", ""), 5) << "another depot's own layers";
    EXPECT_DOUBLE_EQ(fifo(13, "F", 4, "", "", ""), 10 * 5 + 5 * 7) << "every depot: the other's exit comes after the line";
}

TEST_P(Prices, TheFifoFunctionTakesADaysLayersByTheirKeyAndCodesInAnyCase)
{
    createTable(QStringLiteral("STOKHAR_M_VIEW"),
                QStringLiteral("REFNO F 8, STOKKOD V 30, GC V 1, FISNO F 8, FISTURU V 30, TARIH D 8, NETFIYATD2 F 8, "
                               "NETTUTARD2 F 8, DOVKOD V 3, MIKTAR F 8, BCARPAN F 8, DEPOKOD V 20, RAFKODU V 20"));
    // Written out of their keys' order: 22 before 21 on the same day.
    const struct
    {
        // The codes vary in case on purpose. Lower-casing ALIŞ by the default Unicode rules gives
        // a dotted i, which doesn't match alış, while upper-casing both does match.
        int refno;
        const char *gc;
        const char *kind;
        int day;
        double quantity;
        double price;
    } lines[] = {{22, "G", "Alış", 5, 10, 3}, {21, "G", "alış", 5, 10, 9}, {23, "g", "ALIŞ", 6, 10, 5},
                 {25, "G", "Sayım", 6, 4, 1}, {24, "c", "Satış", 7, 15, 0}};
    for (const auto &l : lines)
        db().exec(QStringLiteral("INSERT INTO STOKHAR_M_VIEW VALUES (:R, 'CIVI', :GC, 1, :K, :T, :P, :A, 'TL', :M, 1, 'MERKEZ', '')"),
                  {{QStringLiteral("R"), l.refno},
                   {QStringLiteral("GC"), QLatin1String(l.gc)},
                   {QStringLiteral("K"), QString::fromUtf8(l.kind)},
                   {QStringLiteral("T"), QDateTime(QDate(2025, 2, l.day), QTime(0, 0), QTimeZone::utc())},
                   {QStringLiteral("P"), l.price},
                   {QStringLiteral("A"), l.price * l.quantity},
                   {QStringLiteral("M"), l.quantity}});
    const auto fifo = [&](int day, const char *mode, double fisno, const char *devir) {
        return db()
            .scalar(QStringLiteral("SELECT FIFO_OrtFiyat('CIVI', :T, :MODE, '', :FISNO, :DEVIR, NULL, NULL, '', '', '')"),
                    {{QStringLiteral("T"), QDateTime(QDate(2025, 2, day), QTime(0, 0), QTimeZone::utc())},
                     {QStringLiteral("MODE"), QLatin1String(mode)},
                     {QStringLiteral("FISNO"), fisno},
                     {QStringLiteral("DEVIR"), QLatin1String(devir)}})
            .toDouble();
    };
    // By key, 21 at 9 comes before 22 at 3, giving 105; in the order of insertion it would be 10 ×
    // 3 + 5 × 9 = 75.
    EXPECT_DOUBLE_EQ(fifo(7, "F", 24, ""), 10 * 9 + 5 * 3) << "the day's layers by key, oldest first";
    // The Sayım entry has the highest key of the newest day, yet it is no layer: counting it would
    // give 4 × 1 + 10 × 5 + 1 × 3 = 57 instead of 65.
    EXPECT_DOUBLE_EQ(fifo(7, "O", 24, ""), 10 * 5 + 5 * 3) << "newest first: the same order reversed";
    // Here the Sayım entry does count towards the total: 174 less the issue's 105 leaves 69.
    EXPECT_DOUBLE_EQ(fifo(8, "F", 0, "D"), 10 * 3 + 10 * 9 + 10 * 5 + 4 * 1 - (10 * 9 + 5 * 3))
        << "the entries of every kind less the issue's cost";
}

// TEST_P tests run only through an instantiation; FifoWalk is a plain TEST and needs none.
VEXA_INSTANTIATE_BACKENDS(Prices);

} // namespace
