#include "stock/movements/stockmovement.h"
#include "stock/pricelookup/pricelookup.h"
#include "stock/status/stockstatus.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "tests/stock/model/movementlines.h"
#include "treasury/rates/paracevir.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

// The walk and the turnover as tables: the edges of the walk (a balance
// below one unit, a purchase that leaves less than one unit, more stock
// than purchases, a purchase of quantity 0) and of the turnover's average.
TEST(StockStatusArithmetic, OnHandCostWalksTheNewestPurchases)
{
    const QList<CostLayer> sixAt12EightAt10{{6, 72}, {8, 80}};
    const struct
    {
        const char *what;
        QList<CostLayer> layers;
        double balance;
        double cost;
    } cases[] = {
        {"6 at 12 and 4 of 8 at 10", sixAt12EightAt10, 10, 11.2},
        {"half a unit of the newest", sixAt12EightAt10, 0.5, 12},
        {"9.5 then the walk stops", {{9.5, 95}, {8, 160}}, 10, 9.5},
        {"more stock than purchases", sixAt12EightAt10, 20, 152.0 / 20},
        {"a purchase of quantity 0 costs nothing", {{0, 50}, {10, 100}}, 10, 10},
        {"no stock", sixAt12EightAt10, 0, 0},
        {"below 0", sixAt12EightAt10, -3, 0},
        {"no purchases", {}, 5, 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(onHandCost(c.layers, c.balance), c.cost) << c.what;
}

TEST(StockStatusArithmetic, TurnoverIsOutputsOverTheAverageStock)
{
    EXPECT_DOUBLE_EQ(stockTurnover(1500, 500, 4000), 4);
    EXPECT_DOUBLE_EQ(stockTurnover(0, 0, 10), 0);
    EXPECT_DOUBLE_EQ(stockTurnover(-800, 500, 10), 0);
}

QDateTime at(int year, int month, int day)
{
    return platform::civilDateTime(QDate(year, month, day), QTime(10, 30));
}

/// A firm of cards in TL and dollars, a rate of 30.456 for the dollar
/// (CarDec 2), working date 5 March 2024.
class StockStatus : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        auto &formats = session().slot<core::Formats>();
        formats.DovKod1 = u"TL"_s;
        formats.CarDec = 2;
        vexa::testing::insertDollarRates(db(), {{platform::civilDateTime(QDate(2024, 3, 1)), 30.456},
                                                {platform::civilDateTime(QDate(2024, 3, 20)), 40}});
    }

    void addSqlFunctions(core::SqlFunctions &functions) override { functions.add(treasury::paracevirFunction()); }

    void card(const char *code, const char *currency = "TL", double price = 0, double vat = 20)
    {
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, MALPCNS, SATFIYAT, SATPCNS, KDV, RAFKODU) "
                  "VALUES (:K, :C, 'M', 'tl', :F, :P, :V, 'A-1')"_s,
                  {{u"K"_s, QString::fromLatin1(code)},
                   {u"C"_s, QString(QString::fromUtf8(code) + u" adı"_s)},
                   {u"F"_s, price},
                   {u"P"_s, QString::fromLatin1(currency)},
                   {u"V"_s, vat}});
    }

    StockMovement &line(const char *code, const char *gc, double quantity, double amount, const QDateTime &when)
    {
        StockMovement &m = m_movements.add(code, gc, quantity, amount, when);
        m.SIRANO = m.REFNO;
        m.NETFIYATD = quantity > 0 ? amount / quantity : 0;
        return m;
    }

    void write() { m_movements.write(db()); }

    vexa::testing::MovementLines m_movements;
};

// Turnover: the year's outputs over the average of balance and opening; the
// opening is the carry-over rows when the card has them, else what came
// before the year (an older row then counts for nothing).
TEST_P(StockStatus, TurnoverTakesTheCarryOverOrWhatCameBefore)
{
    card("DEVIRLI");
    line("DEVIRLI", "G", 300, 0, at(2023, 6, 1));
    line("DEVIRLI", "C", 300, 0, at(2023, 7, 1));
    line("DEVIRLI", "G", 500, 0, at(2024, 1, 1)).ACIKLAMA = OpeningText;
    line("DEVIRLI", "G", 5000, 0, at(2024, 2, 1));
    line("DEVIRLI", "C", 4000, 0, at(2024, 2, 2));
    card("ONCEKI");
    line("ONCEKI", "G", 700, 0, at(2023, 12, 31));
    line("ONCEKI", "C", 200, 0, at(2023, 12, 31));
    line("ONCEKI", "G", 5000, 0, at(2024, 2, 1));
    line("ONCEKI", "C", 4000, 0, at(2024, 3, 5));
    write();

    for (const char *code : {"DEVIRLI", "ONCEKI"}) {
        const StockStatusFigures f = stockStatusFigures(session(), QLatin1String(code));
        EXPECT_DOUBLE_EQ(f.balance, 1500) << code;
        EXPECT_DOUBLE_EQ(f.opening, 500) << code;
        EXPECT_DOUBLE_EQ(f.outputs, 4000) << code;
        EXPECT_DOUBLE_EQ(f.turnover, 4) << code;
    }
}

// The card's view row, "Bakiye 2", and the costs: the averages over the
// slips' purchases (a manual entry, FISNO 0, and a return left out), a
// dollar line converted at its own date, the expenses in the second
// average, and the on-hand cost walking the newest purchases.
TEST_P(StockStatus, FiguresOfACard)
{
    card("VIDA");
    line("VIDA", "G", 8, 80, at(2024, 1, 10)).MASRAFNETTUTAR = 16;
    line("VIDA", "G", 6, 72, at(2024, 2, 10)).MIKTAR2 = 3;
    line("VIDA", "C", 4, 100, at(2024, 2, 11));
    StockMovement &manual = line("VIDA", "G", 5, 5000, at(2023, 1, 1));
    manual.FISNO = 0;
    manual.FISTURU = u"Sayım"_s;
    line("VIDA", "C", 5, 0, at(2024, 2, 12)).FISTURU = u"Sayım"_s;
    write();

    StockStatusFigures f = stockStatusFigures(session(), u"VIDA"_s);
    EXPECT_TRUE(f.hasStatusRow);
    EXPECT_EQ(f.CINSI, u"VIDA adı"_s);
    EXPECT_EQ(f.RAFKODU, u"A-1"_s);
    EXPECT_EQ(f.costCurrency, u"TL"_s);
    EXPECT_DOUBLE_EQ(f.balance, 10);
    EXPECT_DOUBLE_EQ(f.balance2, 3);
    EXPECT_DOUBLE_EQ(f.available, 10);
    EXPECT_DOUBLE_EQ(f.averagePurchase, 152.0 / 14);
    EXPECT_DOUBLE_EQ(f.averagePurchaseWithExpenses, 168.0 / 14);
    // 6 at 12, then 4 of the 8 at (80 + 16) / 8.
    EXPECT_DOUBLE_EQ(f.onHandCost, (72 + 4 * 12.0) / 10);
    EXPECT_DOUBLE_EQ(f.averageSale, 25);

    // A dollar purchase converts at the rate of its day, not today's.
    StockMovement &dollar = line("VIDA", "G", 2, 10, at(2024, 3, 2));
    dollar.DOVKOD = u"D"_s;
    dollar.FISNO = 900;
    write();
    f = stockStatusFigures(session(), u"VIDA"_s);
    EXPECT_NEAR(f.averagePurchase, (152 + 304.56) / 16, 1e-9);
    EXPECT_NEAR(f.onHandCost, (304.56 + 72 + 4 * 12.0) / 12, 1e-9);

    // A card without lines, and no card at all.
    card("BOS");
    f = stockStatusFigures(session(), u"BOS"_s);
    EXPECT_TRUE(f.hasStatusRow);
    EXPECT_EQ(f.balance, 0);
    EXPECT_EQ(f.averagePurchase, 0);
    EXPECT_EQ(f.onHandCost, 0);
    EXPECT_EQ(f.turnover, 0);
    EXPECT_FALSE(f.lastPurchase);
    f = stockStatusFigures(session(), u"YOK"_s);
    EXPECT_FALSE(f.hasStatusRow);
    EXPECT_EQ(f.CINSI, QString());
    EXPECT_EQ(f.costCurrency, u"TL"_s);
}

// The last purchase and sale: the newest by date then key, and shown only
// when its net price is above 0.
TEST_P(StockStatus, LastPurchaseAtNetZeroShowsNothing)
{
    card("VIDA");
    line("VIDA", "G", 5, 50, at(2024, 1, 10));
    line("VIDA", "G", 5, 0, at(2024, 2, 10));
    line("VIDA", "C", 2, 40, at(2024, 2, 11));
    line("VIDA", "C", 1, 30, at(2024, 2, 11));
    write();
    StockStatusFigures f = stockStatusFigures(session(), u"VIDA"_s);
    EXPECT_FALSE(f.lastPurchase);
    ASSERT_TRUE(f.lastSale);
    EXPECT_EQ(f.lastSale->TARIH, at(2024, 2, 11));
    EXPECT_DOUBLE_EQ(f.lastSale->NETFIYATD, 30);
    EXPECT_EQ(f.lastSale->DOVKOD, u"TL"_s);
}

// Depots and shelves with a balance: a depot that sums to 0 is left out, a
// missing shelf and an empty one are one shelf, a depot without its card
// shows no name.
TEST_P(StockStatus, DepotsAndShelvesWithABalance)
{
    db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo'), ('SIFIR', 'Boş Depo')"_s);
    card("VIDA");
    line("VIDA", "G", 10, 0, at(2024, 1, 1)).RAFKODU = u"R1"_s;
    line("VIDA", "C", 3, 0, at(2024, 1, 2)).RAFKODU = u"R1"_s;
    line("VIDA", "G", 2, 0, at(2024, 1, 3)).RAFKODU = QString();
    line("VIDA", "G", 0.5, 0, at(2024, 1, 3)).RAFKODU = u""_s;
    for (double q : {0.1, 0.2}) {
        StockMovement &m = line("VIDA", "G", q, 0, at(2024, 1, 4));
        m.DEPOKOD = u"SIFIR"_s;
    }
    line("VIDA", "C", 0.3, 0, at(2024, 1, 5)).DEPOKOD = u"SIFIR"_s;
    line("VIDA", "G", 4, 0, at(2024, 1, 6)).DEPOKOD = u"YAN"_s;
    write();

    QStringList depots;
    for (const PlaceQuantity &p : depotQuantities(db(), u"VIDA"_s))
        depots << u"%1 %2 %3"_s.arg(p.DEPOKOD, p.DEPOADI).arg(p.MIKTAR);
    EXPECT_EQ(depots, QStringList({u"MERKEZ Merkez Depo 9.5"_s, u"YAN  4"_s}));
    QStringList shelves;
    for (const PlaceQuantity &p : shelfQuantities(db(), u"VIDA"_s))
        shelves << u"%1/%2 %3"_s.arg(p.DEPOKOD, p.RAFKODU).arg(p.MIKTAR);
    EXPECT_EQ(shelves, QStringList({u"MERKEZ/ 2.5"_s, u"MERKEZ/R1 7"_s, u"YAN/ 4"_s}));
}

// The counter's price look-up: a local price at rate 1, a dollar price at
// the latest rate on or before the working date rounded to CarDec, a
// barcode the firm does not hold tried as a code, an item without
// movements at balance 0, an unknown code empty.
TEST_P(StockStatus, PriceLookUp)
{
    card("YERLI", "tl ", 100, 20);
    card("DOLAR", "D", 10, 10);
    line("DOLAR", "G", 7, 0, at(2024, 1, 1));
    line("DOLAR", "C", 2, 0, at(2024, 1, 2));
    write();

    PriceLookup p = StokAra(session(), LookupBy::Code, u"YERLI"_s);
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.CINSI, u"YERLI adı"_s);
    EXPECT_DOUBLE_EQ(p.rate, 1);
    EXPECT_DOUBLE_EQ(p.localPrice, 100);
    EXPECT_DOUBLE_EQ(p.localPriceWithVat, 120);
    EXPECT_DOUBLE_EQ(p.balance, 0);

    p = StokAra(session(), LookupBy::Barcode, u"DOLAR"_s);
    EXPECT_TRUE(p.found);
    EXPECT_EQ(p.STOKKOD, u"DOLAR"_s);
    EXPECT_EQ(p.SATPCNS, u"D"_s);
    EXPECT_DOUBLE_EQ(p.rate, 30.46);
    EXPECT_NEAR(p.localPrice, 304.6, 1e-9);
    EXPECT_NEAR(p.localPriceWithVat, 335.06, 1e-9);
    EXPECT_DOUBLE_EQ(p.balance, 5);

    p = StokAra(session(), LookupBy::Code, u"YOK"_s);
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.CINSI, QString());
    EXPECT_EQ(p.SATFIYAT, 0);
    EXPECT_EQ(p.localPrice, 0);
    EXPECT_EQ(p.balance, 0);
    EXPECT_EQ(messages.lastText(), QString());
}

VEXA_INSTANTIATE_BACKENDS(StockStatus);

} // namespace
