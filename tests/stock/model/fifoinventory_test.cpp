/*
 * Runs the period FIFO inventory over a small ledger of stock lines and compares its quantities,
 * values and prices with sums worked out by hand. SetUp fills the currencies, rates, cards and
 * lines, and march() gives the options that the tests then vary. run() hands those options to
 * runFifoInventory and keys the returned rows by stock code, so a test can pick the card it
 * checks. Two further tests cover the refusal of incomplete options and a cancelled run, the
 * latter through the inventory object that holds its rows between runs.
 */
#include "stock/fifoinventory/fifoinventory.h"
#include "stock/fifoinventory/fifoinventorymessages.h"

#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/abort.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "treasury/rates/paracevir.h"
#include "treasury/treasurymessages.h"

#include <gtest/gtest.h>

#include <map>

using namespace vexa::stock;
using vexa::platform::civilDateTime;

namespace {

/// March 2025 is the period, 0.01 the smallest quantity. KALEM was bought
/// before it and sold, bought on its first day, sold during it and on its
/// last day, when it was bought twice more; CETVEL has only an opening,
/// SILGI moves only after the period, TOZ holds 0.004 and TOZ2 0.005.
class FifoInventory : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        // The base part has to come first, since db() and session() are used right after it.
        SessionTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one must stop
        // by itself before it touches the database.
        if (IsSkipped())
            return;
        auto &formats = session().slot<vexa::core::Formats>();
        formats.DovKod1 = QStringLiteral("TL");
        // The two decimals decide which cards are listed: 0.004 rounds to 0.00 and drops out,
        // 0.005 rounds to 0.01 and stays.
        formats.StkMikDec = 2;
        // The working date falls on the day the dollar goes to 40, so converting at today's rate
        // gives another result than converting at a March date, where 30 holds.
        session().Bugun = QDate(2025, 6, 1);
        // Clearing the table first leaves TL and D as the only currencies, which is what makes "X"
        // unknown in the refusal test.
        db().exec(QStringLiteral("DELETE FROM DOVIZ"));
        db().exec(QStringLiteral("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Lira'), ('D', 'Dolar')"));
        vexa::testing::insertDollarRates(db(), {{civilDateTime(QDate(2025, 1, 1)), 30}, {civilDateTime(QDate(2025, 6, 1)), 40}});
        const struct
        {
            const char *code;
            double price;
            double vat;
        } cards[] = {{"KALEM", 12, 20}, {"CETVEL", 3, 0}, {"SILGI", 1, 0}, {"TOZ", 1, 0}, {"TOZ2", 1, 0}};
        for (const auto &c : cards)
            db().exec(QStringLiteral("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, GIRFIYAT, GIRPCNS, KDV) VALUES (:K, :K, 'ADET', :F, 'TL', :V)"),
                      {{QStringLiteral("K"), QLatin1String(c.code)}, {QStringLiteral("F"), c.price}, {QStringLiteral("V"), c.vat}});
        // KALEM's quantity runs 10, 6, 12, 7, 4, 5, 7 over its lines. The expected values below
        // are traced from these figures, so changing a line here means working them out again.
        line(1, "KALEM", "G", "Alış", QDate(2025, 2, 10), 10, 5, "S1");
        line(2, "KALEM", "C", "Satış", QDate(2025, 2, 20), 4, 9);
        line(3, "KALEM", "G", "Alış", QDate(2025, 3, 1), 6, 7, "S2");
        line(4, "KALEM", "C", "Satış", QDate(2025, 3, 15), 5, 9, "", "OZ");
        line(5, "KALEM", "C", "Satış", QDate(2025, 3, 31), 3, 9);
        line(7, "KALEM", "G", "Alış", QDate(2025, 3, 31), 1, 9, "S4");
        line(8, "KALEM", "G", "Alış", QDate(2025, 3, 31), 2, 8, "S3");
        line(9, "CETVEL", "G", "Alış", QDate(2025, 1, 5), 5, 4);
        line(10, "SILGI", "G", "Alış", QDate(2025, 4, 5), 5, 4);
        line(11, "TOZ", "G", "Alış", QDate(2025, 1, 5), 0.004, 4);
        line(12, "TOZ2", "G", "Alış", QDate(2025, 1, 5), 0.005, 4);
    }

    void addSqlFunctions(vexa::core::SqlFunctions &functions) override { functions.add(vexa::treasury::paracevirFunction()); }

    void line(int refno, const char *stock, const char *gc, const char *kind, const QDate &day, double quantity, double price,
              const char *account = "", const char *special = "", const char *depot = "MERKEZ")
    {
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, FISNO, FISTURU, TARIH, MIKTAR, BCARPAN, NETTUTARD, "
                                 "DOVKOD, DEPOKOD, RAFKODU, KODU, OZELKOD) "
                                 "VALUES (:R, :S, :GC, 1, :K, :T, :M, 1, :A, 'TL', :DEPO, '', :KODU, :OZ)"),
                  {{QStringLiteral("R"), refno},
                   {QStringLiteral("S"), QLatin1String(stock)},
                   {QStringLiteral("GC"), QLatin1String(gc)},
                   {QStringLiteral("K"), QString::fromUtf8(kind)},
                   {QStringLiteral("T"), civilDateTime(day)},
                   {QStringLiteral("M"), quantity},
                   {QStringLiteral("A"), quantity * price},
                   {QStringLiteral("DEPO"), QLatin1String(depot)},
                   {QStringLiteral("KODU"), QLatin1String(account)},
                   {QStringLiteral("OZ"), QLatin1String(special)}});
    }

    // Only the period and the currency are set. Tests change their own copy and leave every other
    // condition at its default.
    static FifoInventoryOptions march()
    {
        FifoInventoryOptions o;
        o.from = QDate(2025, 3, 1);
        o.to = QDate(2025, 3, 31);
        o.currency = QStringLiteral("TL");
        return o;
    }

    // The map loses the order of the rows, and emplace keeps the first of two rows with the same
    // code, so the size checks count distinct cards.
    std::map<QString, FifoInventoryRow> run(const FifoInventoryOptions &o)
    {
        vexa::framework::Progress progress;
        std::map<QString, FifoInventoryRow> rows;
        for (FifoInventoryRow &r : runFifoInventory(session(), o, progress))
            rows.emplace(r.STOKKOD, std::move(r));
        return rows;
    }
};

TEST_P(FifoInventory, ThePeriodsEdgesCountWhereTheyBelong)
{
    const std::map<QString, FifoInventoryRow> rows = run(march());
    ASSERT_EQ(rows.size(), 3u) << "SILGI moves after the period, TOZ's 0.004 is 0 at two decimals";
    const FifoInventoryRow &kalem = rows.at(QStringLiteral("KALEM"));
    // 10 bought less 4 sold in February; the 6 bought on 1 March are counted among the period's
    // entries instead.
    EXPECT_DOUBLE_EQ(kalem.XDBADET, 6) << "the first day's entry is no opening";
    // The value does take in 1 March: 50 + 42 bought, less the 4 sold from the first layer at 5,
    // gives 72.
    EXPECT_DOUBLE_EQ(kalem.XCFIFO2, 50 + 42 - 4 * 5) << "but its value is";
    EXPECT_DOUBLE_EQ(kalem.XDIGIRIS, 6 + 1 + 2);
    EXPECT_DOUBLE_EQ(kalem.XDIGTUTAR, 42 + 9 + 16);
    EXPECT_DOUBLE_EQ(kalem.XGDGFIYAT, 67 / 9.0);
    EXPECT_DOUBLE_EQ(kalem.XDICIKIS, 5 + 3) << "the last day's exit is one of the period's";
    // February's sale left 6 pieces of the layer at 5. The period's 8 exits use up those 6 and
    // then take 2 from the layer at 7, which makes 30 + 14 = 44.
    EXPECT_DOUBLE_EQ(kalem.XGFIFO, 6 * 5 + 2 * 7);
    EXPECT_DOUBLE_EQ(kalem.XGDCFIYAT, 44 / 8.0);
    // 6 at the opening, plus 9 in, less 8 out.
    EXPECT_DOUBLE_EQ(kalem.XDSADET, 7) << "and leaves the closing quantity";
    // All purchases come to 117. Only the 4 + 5 pieces that left before 31 March are taken off, at
    // 5 each, so 72 remains: 1 at 5, 6 at 7, 1 at 9 and 2 at 8.
    EXPECT_DOUBLE_EQ(kalem.XCFIFO, 117 - 9 * 5) << "but not the closing value";
    // S4 and S3 both sold on 31 March, so the date alone can't decide; REFNO 8 wins over 7.
    EXPECT_EQ(kalem.XKODU, QStringLiteral("S3")) << "the latest purchase by date, then key";
    EXPECT_DOUBLE_EQ(kalem.GIRFIYAT, 12);

    const FifoInventoryRow &cetvel = rows.at(QStringLiteral("CETVEL"));
    EXPECT_DOUBLE_EQ(cetvel.XDBADET, 5);
    EXPECT_DOUBLE_EQ(cetvel.XCFIFO2, 20);
    EXPECT_DOUBLE_EQ(cetvel.XCFIFO, 20);
    // Without entries or exits there is no quantity to divide by, and both average prices still
    // have to be 0. A NaN in either would make this sum fail.
    EXPECT_DOUBLE_EQ(cetvel.XDIGIRIS + cetvel.XDICIKIS + cetvel.XGDGFIYAT + cetvel.XGDCFIYAT, 0) << "an opening alone";
    EXPECT_TRUE(rows.count(QStringLiteral("TOZ2"))) << "0.005 is 0.01 at two decimals";
}

TEST_P(FifoInventory, TheConditionsChooseTheCardsAndTheLinesButNotTheLayers)
{
    FifoInventoryOptions o = march();
    // With only the upper end given, CETVEL and KALEM pass the card range. CETVEL then falls out
    // because it has no line with the special code.
    o.stock.to = QStringLiteral("KALEM");
    o.withoutVat = true;
    o.movementSpecial = {QStringLiteral("OZ"), QStringLiteral("OZ")};
    std::map<QString, FifoInventoryRow> rows = run(o);
    ASSERT_EQ(rows.size(), 1u) << "up to KALEM, with a line of the special code";
    const FifoInventoryRow &kalem = rows.at(QStringLiteral("KALEM"));
    // 12 / 1.20 = 10.
    EXPECT_DOUBLE_EQ(kalem.GIRFIYAT, 10) << "without its 20 % VAT";
    EXPECT_DOUBLE_EQ(kalem.XDICIKIS, 5) << "only the line of the special code";
    EXPECT_DOUBLE_EQ(kalem.XDIGIRIS, 0);
    EXPECT_DOUBLE_EQ(kalem.XGFIFO, 44) << "the FIFO values take every line";

    // Dollars: the period's entries at their own date (30) or at the
    // working date (40), the FIFO layers always at their own.
    o = march();
    // The currency is stored as "D", so the lower-case code also checks that case doesn't matter.
    o.currency = QStringLiteral("d");
    rows = run(o);
    EXPECT_DOUBLE_EQ(rows.at(QStringLiteral("KALEM")).XDIGTUTAR, 67 / 30.0);
    o.ratesToday = true;
    rows = run(o);
    EXPECT_DOUBLE_EQ(rows.at(QStringLiteral("KALEM")).XDIGTUTAR, 67 / 40.0);
    // The same run that converts the entries at 40 keeps the layers at 30, the rate on each
    // purchase's own date.
    EXPECT_DOUBLE_EQ(rows.at(QStringLiteral("KALEM")).XCFIFO, 72 / 30.0);

    // A purchase in another depot: each depot's sums and values are its
    // own, the latest purchase is the card's.
    line(13, "KALEM", "G", "Alış", QDate(2025, 3, 20), 4, 100, "S9", "", "DEPO2");
    o = march();
    o.depot = QStringLiteral("MERKEZ");
    rows = run(o);
    EXPECT_DOUBLE_EQ(rows.at(QStringLiteral("KALEM")).XDIGIRIS, 9);
    EXPECT_DOUBLE_EQ(rows.at(QStringLiteral("KALEM")).XCFIFO, 72);
    o.depot = QStringLiteral("DEPO2");
    rows = run(o);
    // CETVEL and the others have lines in MERKEZ only.
    ASSERT_EQ(rows.size(), 1u) << "the cards with a line in the depot";
    const FifoInventoryRow &depo2 = rows.at(QStringLiteral("KALEM"));
    EXPECT_DOUBLE_EQ(depo2.XDIGIRIS, 4);
    EXPECT_DOUBLE_EQ(depo2.XDICIKIS + depo2.XDBADET, 0);
    EXPECT_DOUBLE_EQ(depo2.XCFIFO, 400);
    // S9 supplied this depot on 20 March, but S3's purchase of 31 March in MERKEZ is later, and
    // the depot condition doesn't narrow this column.
    EXPECT_EQ(depo2.XKODU, QStringLiteral("S3"));
}

TEST_P(FifoInventory, ARunWithoutItsDatesOrCurrencyIsRefused)
{
    // Each case spoils one option and leaves the rest valid, so the message can come from that
    // option alone. A currency of one blank counts as none given.
    const struct
    {
        const char *what;
        QDate from;
        const char *currency;
        QString message;
    } cases[] = {
        {"no start", {}, "TL", messages::NoPeriodDate},
        {"no currency", QDate(2025, 3, 1), " ", vexa::treasury::messages::NoReportCurrency},
        {"an unknown currency", QDate(2025, 3, 1), "X", vexa::treasury::messages::ReportCurrencyNotFound},
    };
    for (const auto &c : cases) {
        FifoInventoryOptions o = march();
        o.from = c.from;
        o.currency = QLatin1String(c.currency);
        vexa::framework::Progress progress;
        EXPECT_THROW(runFifoInventory(session(), o, progress), vexa::platform::Abort) << c.what;
        // Comparing the whole list also proves that a refused run shows exactly one message.
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message}) << c.what;
    }
}

TEST_P(FifoInventory, ACancelledRunKeepsTheRowsShown)
{
    // The full name is needed because the test fixture is called FifoInventory too.
    vexa::stock::FifoInventory inventory;
    vexa::framework::Progress progress;
    inventory.run(session(), march(), progress);
    ASSERT_EQ(inventory.rows().recordCount(), 3);
    vexa::framework::Progress cancelled;
    // Cancelled before the run starts, so the outcome doesn't depend on timing.
    cancelled.cancel();
    FifoInventoryOptions all = march();
    // Up to 30 April the run would also list SILGI, bought on 5 April. A count still at 3
    // therefore shows that the earlier rows stayed, not that the new run gave as many.
    all.to = QDate(2025, 4, 30);
    EXPECT_THROW(inventory.run(session(), all, cancelled), vexa::framework::WorkCancelled);
    EXPECT_EQ(inventory.rows().recordCount(), 3);
    EXPECT_EQ(fifoInventoryCaption(QDate(2025, 3, 1), QDate(2025, 3, 31)),
              QStringLiteral("Dönemsel Stok Envanter (FIFO)   (01.03.2025 - 31.03.2025)"));
}

// Parameterized tests run only through an instantiation; without this line none of the tests above
// would execute.
VEXA_INSTANTIATE_BACKENDS(FifoInventory);

} // namespace
