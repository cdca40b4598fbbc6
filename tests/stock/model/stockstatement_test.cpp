#include "stock/movements/stockmovement.h"
#include "stock/prices/fifofunction.h"
#include "stock/statement/statementmessages.h"
#include "stock/statement/stockstatement.h"

#include "core/settings/formats.h"
#include "framework/progress/progress.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/dollarrates.h"
#include "tests/stock/model/movementlines.h"
#include "tests/stock/model/stepprogress.h"
#include "treasury/rates/paracevir.h"
#include "treasury/treasurymessages.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

QDateTime on(int month, int day, int year = 2024)
{
    return platform::civilDateTime(QDate(year, month, day), QTime(9, 0));
}

StatementMovement movement(double refno, const char *gc, double quantity, double amount = 0, double cost = 0)
{
    StatementMovement m;
    m.REFNO = refno;
    m.GC = QLatin1String(gc);
    m.MIKTAR = quantity;
    m.TUTARD = amount;
    m.MALIYET = cost;
    return m;
}

// The running columns of the average statement: the balance from the
// opening, an entry's amount as its cost and unit cost, an exit costed at
// its average, the value carried from the opening value; a line repeated
// right after itself counts once; an entry of amount 0 has no unit cost.
TEST(StockStatementColumns, RunningBalancesOfTheAverageStatement)
{
    StockStatement s({.currency = u"TL"_s, .financial = true, .costing = StatementCosting::Average});
    s.beginStock({.STOKKOD = u"VIDA"_s, .MIKG = 12, .MIKC = 2, .BAKIYETUT = 100});
    s.add(movement(1, "G", 5, 75));
    s.add(movement(1, "G", 5, 75));
    s.add(movement(2, "C", 4, 200, 11));
    s.add(movement(3, "G", 2, 0));
    s.beginStock({.STOKKOD = u"SOMUN"_s});
    s.add(movement(1, "C", 3, 0, 2));

    const struct
    {
        double balance, cost, unitCost, balanceAmount;
    } expected[] = {{15, 75, 15, 175}, {11, 44, 11, 131}, {13, 0, 0, 131}, {-3, 6, 2, -6}};
    ASSERT_EQ(s.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < s.rows().size(); ++i) {
        const StatementMovement &m = s.rows()[i];
        EXPECT_DOUBLE_EQ(m.balance, expected[i].balance) << i;
        EXPECT_DOUBLE_EQ(m.cost, expected[i].cost) << i;
        EXPECT_DOUBLE_EQ(m.unitCost, expected[i].unitCost) << i;
        EXPECT_DOUBLE_EQ(m.balanceAmount, expected[i].balanceAmount) << i;
    }
    const StatementStock &vida = s.stocks().front();
    EXPECT_EQ(vida.rowCount, 3);
    EXPECT_DOUBLE_EQ(vida.incoming, 7);
    EXPECT_DOUBLE_EQ(vida.outgoing, 4);
    EXPECT_DOUBLE_EQ(vida.incomingAmount, 75);
    EXPECT_DOUBLE_EQ(vida.outgoingAmount, 200);
    EXPECT_EQ(s.stocks().back().firstRow, 3);
    EXPECT_EQ(s.title(), u"Finansal Stok Ekstresi(TL)"_s);

    StockStatement plain({.currency = u"D"_s});
    plain.beginStock({.STOKKOD = u"VIDA"_s});
    plain.add(movement(1, "C", 4, 200, 11));
    EXPECT_DOUBLE_EQ(plain.rows().front().cost, 0);
    EXPECT_DOUBLE_EQ(plain.rows().front().balanceAmount, 0);
    EXPECT_EQ(plain.title(), u"Stok Ekstre Listesi (D)"_s);
}

/// A firm in TL with dollars at 30 from 1 January 2024 and 40 from 1 March,
/// the cards VIDA and SOMUN (type "M", group "BAGLANTI") and KALEM (type
/// "H"), the account C1 "Birinci Ltd".
class StockStatementRun : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası'), ('D', 'Dolar')"_s);
        vexa::testing::insertDollarRates(db(), {{platform::civilDateTime(QDate(2024, 1, 1)), 30},
                                                {platform::civilDateTime(QDate(2024, 3, 1)), 40}});
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1) VALUES "
                  "('VIDA', 'Vida', 'M', 'BAGLANTI'), ('SOMUN', 'Somun', 'M', 'BAGLANTI'), ('KALEM', 'Kalem', 'H', NULL)"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Birinci Ltd')"_s);
    }

    void addSqlFunctions(core::SqlFunctions &functions) override
    {
        functions.add(treasury::paracevirFunction());
        functions.add(fifoFunction());
    }

    /// A slip's line in base units in depot MERKEZ, shelf A, in TL: a
    /// purchase ("Alış") or a sale ("Satış").
    StockMovement &line(const char *code, const char *gc, double quantity, double amount, const QDateTime &when)
    {
        StockMovement &m = m_movements.add(code, gc, quantity, amount, when);
        m.SIRANO = m.REFNO;
        m.RAFKODU = u"A"_s;
        m.NETFIYATD = quantity > 0 ? amount / quantity : 0;
        return m;
    }

    void write() { m_movements.write(db()); }

    StockStatement run(StatementOptions o)
    {
        if (o.currency.isEmpty())
            o.currency = u"tl"_s;
        framework::Progress progress;
        return runStockStatement(session(), o, progress);
    }

    StatementOptions year(const char *stock, bool financial = false) const
    {
        return {.stockFrom = QLatin1String(stock),
                .stockTo = QLatin1String(stock),
                .from = QDate(2024, 1, 1),
                .to = QDate(2024, 12, 31),
                .financial = financial};
    }

    vexa::testing::MovementLines m_movements;
};

// The opening counts every kind before the first date, manual lines
// included, in the run's depot and shelf only; the rows run on from it; a
// count line of quantity 0 is never listed, one with a quantity is; without
// a first date the opening is 0 and everything up to the last date lists.
TEST_P(StockStatementRun, OpeningAndRunningBalance)
{
    line("VIDA", "G", 10, 0, on(11, 5, 2023));
    line("VIDA", "C", 3, 0, on(12, 1, 2023));
    StockMovement &manual = line("VIDA", "G", 5, 0, on(12, 2, 2023));
    manual.FISNO = 0;
    manual.FISTURU = u"Sayım"_s;
    line("VIDA", "G", 100, 0, on(12, 3, 2023)).DEPOKOD = u"DIS"_s;
    line("VIDA", "G", 1000, 0, on(12, 4, 2023)).RAFKODU = u"B"_s;
    line("VIDA", "G", 4, 0, on(2, 1));
    line("VIDA", "C", 0, 0, on(2, 2)).FISTURU = u"Sayım"_s;
    line("VIDA", "C", 2, 0, on(2, 3)).FISTURU = u"Sayım"_s;
    line("VIDA", "C", 6, 0, on(2, 4));
    line("VIDA", "G", 50, 0, on(1, 5, 2025));
    write();

    const struct
    {
        const char *depot;
        const char *shelf;
        double opening;
    } places[] = {{"", "", 1112}, {"MERKEZ", "", 1012}, {"MERKEZ", "A", 12}, {"", "A", 112}};
    for (const auto &p : places) {
        StatementOptions o = year("VIDA");
        o.depot = QLatin1String(p.depot);
        o.shelf = QLatin1String(p.shelf);
        const StockStatement s = run(o);
        ASSERT_EQ(s.stocks().size(), 1u) << p.depot << p.shelf;
        EXPECT_DOUBLE_EQ(s.stocks().front().opening(), p.opening) << p.depot << p.shelf;
        if (o.depot == u"MERKEZ"_s && o.shelf == u"A"_s) {
            ASSERT_EQ(s.rows().size(), 3u);
            EXPECT_DOUBLE_EQ(s.rows()[0].balance, 16);
            EXPECT_DOUBLE_EQ(s.rows()[1].balance, 14);
            EXPECT_DOUBLE_EQ(s.rows()[2].balance, 8);
        }
    }

    StatementOptions open = year("VIDA");
    open.from = QDate();
    const StockStatement s = run(open);
    EXPECT_DOUBLE_EQ(s.stocks().front().opening(), 0);
    EXPECT_EQ(s.rows().size(), 8u);
    EXPECT_DOUBLE_EQ(s.rows().back().balance, 1112 + 4 - 2 - 6);
}

// The conditions: the code range (an empty upper end open), the card's
// group and type, the movement's account; the rows are ordered by stock,
// date and REFNO, each stock with its card's name; the account's name and
// the document number come along, a waybill-only line showing the
// waybill's number.
TEST_P(StockStatementRun, ConditionsAndDocumentNumbers)
{
    db().exec(u"INSERT INTO STKFIS (FISNO, EVRAKNO) VALUES (102, 'FAT-1')"_s);
    db().exec(u"INSERT INTO IRSM (FISNO, EVRAKNO) VALUES (77, 'IRS-9')"_s);
    line("VIDA", "G", 1, 0, on(3, 2));
    line("VIDA", "C", 1, 0, on(3, 1)).KODU = u"C1"_s;
    StockMovement &waybill = line("SOMUN", "C", 2, 0, on(3, 1));
    waybill.FISNO = 0;
    waybill.IFISNO = 77;
    waybill.KODU = u"C1"_s;
    line("KALEM", "G", 3, 0, on(3, 1));
    write();

    StockStatement s = run({.stockFrom = u"SOMUN"_s});
    ASSERT_EQ(s.rows().size(), 3u);
    EXPECT_EQ(s.rows()[0].STOKKOD, u"SOMUN"_s);
    EXPECT_EQ(s.rows()[0].evrakNo(), u"IRS-9"_s);
    EXPECT_EQ(s.rows()[0].CFIRMA, u"Birinci Ltd"_s);
    EXPECT_EQ(s.rows()[1].STOKKOD, u"VIDA"_s);
    EXPECT_EQ(s.stocks()[1].CINSI, u"Vida"_s);
    EXPECT_EQ(s.rows()[1].evrakNo(), u"FAT-1"_s);
    EXPECT_EQ(s.rows()[1].TARIH, on(3, 1));

    const struct
    {
        StatementOptions options;
        QStringList stocks;
    } cases[] = {
        {{.stockTo = u"SOMUN"_s}, {u"KALEM"_s, u"SOMUN"_s}},
        {{.group = u"BAGLANTI"_s}, {u"SOMUN"_s, u"VIDA"_s, u"VIDA"_s}},
        {{.cardType = u"H"_s}, {u"KALEM"_s}},
        {{.account = u"C1"_s}, {u"SOMUN"_s, u"VIDA"_s}},
    };
    for (const auto &c : cases) {
        QStringList stocks;
        const StockStatement listed = run(c.options);
        for (const StatementMovement &m : listed.rows())
            stocks << m.STOKKOD;
        EXPECT_EQ(stocks, c.stocks) << c.stocks.join(u',').toStdString();
    }
}

// The average: each line's MALIYET is the purchases' average up to it (the
// same day by REFNO), a dollar purchase converted at its own date, returns
// and other depots left out; the opening value is the purchases less the
// slips' exits before the first date at their average; a stock whose
// purchases hold no quantity costs 0.
TEST_P(StockStatementRun, AverageCost)
{
    line("VIDA", "G", 10, 100, on(12, 1, 2023));
    line("VIDA", "C", 4, 80, on(12, 2, 2023));
    StockMovement &manual = line("VIDA", "C", 1, 0, on(12, 3, 2023));
    manual.FISNO = 0;
    line("VIDA", "G", 10, 1000, on(1, 10)).DEPOKOD = u"DIS"_s;
    line("VIDA", "C", 2, 50, on(1, 20));
    StockMovement &dollar = line("VIDA", "G", 10, 20, on(1, 20));
    dollar.DOVKOD = u"D"_s;
    line("VIDA", "C", 5, 50, on(1, 20));
    line("VIDA", "G", 5, 5000, on(1, 21)).FISTURU = u"İade alınan"_s;
    line("SOMUN", "G", 0, 50, on(1, 5));
    line("SOMUN", "C", 1, 10, on(1, 6));
    write();

    StatementOptions o = year("VIDA", true);
    o.depot = u"MERKEZ"_s;
    StockStatement s = run(o);
    EXPECT_EQ(s.options().currency, u"TL"_s);
    const StatementStock &vida = s.stocks().front();
    EXPECT_DOUBLE_EQ(vida.opening(), 5);
    EXPECT_DOUBLE_EQ(vida.BAKIYETUT, (10 - 4) * 10.0);
    ASSERT_EQ(s.rows().size(), 4u);
    const double mixed = (100 + 20 * 30.0) / 20;
    const struct
    {
        double MALIYET, TUTARD, balanceAmount;
    } expected[] = {{10, 50, 60 - 20}, {mixed, 600, 40 + 600}, {mixed, 50, 640 - 5 * mixed}, {mixed, 5000, 640 - 5 * mixed + 5000}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(s.rows()[i].MALIYET, expected[i].MALIYET, 1e-9) << i;
        EXPECT_NEAR(s.rows()[i].TUTARD, expected[i].TUTARD, 1e-9) << i;
        EXPECT_NEAR(s.rows()[i].balanceAmount, expected[i].balanceAmount, 1e-9) << i;
    }

    // In dollars: each line converted at its own date.
    o.currency = u"D"_s;
    s = run(o);
    EXPECT_NEAR(s.rows()[1].TUTARD, 20, 1e-9);
    EXPECT_NEAR(s.rows()[0].MALIYET, 100 / 30.0 / 10, 1e-9);
    EXPECT_NEAR(s.rows()[1].MALIYET, (100 / 30.0 + 20) / 20, 1e-9);

    s = run(year("SOMUN", true));
    EXPECT_DOUBLE_EQ(s.rows().back().MALIYET, 0);
    EXPECT_DOUBLE_EQ(s.rows().back().balanceAmount, 50);
}

// A purchase in boxes of 12 and an exit in pieces: both costings price the
// piece at the box's amount over its 24 pieces, on the exit and on what is
// left.
TEST_P(StockStatementRun, APurchaseInBoxesIsCostedByThePiece)
{
    StockMovement &boxes = line("VIDA", "G", 2, 240, on(1, 10));
    boxes.BCARPAN = 12;
    boxes.NETFIYATD = 120;
    line("VIDA", "C", 6, 90, on(1, 20));
    write();

    for (const StatementCosting costing : {StatementCosting::Average, StatementCosting::Fifo}) {
        SCOPED_TRACE(costing == StatementCosting::Average ? "average" : "fifo");
        StatementOptions o = year("VIDA", true);
        o.costing = costing;
        const StockStatement s = run(o);
        ASSERT_EQ(s.rows().size(), 2u);
        const StatementMovement &exit = s.rows().back();
        EXPECT_DOUBLE_EQ(exit.MIKTAR, 6);
        EXPECT_DOUBLE_EQ(exit.balance, 18);
        EXPECT_NEAR(exit.cost, 6 * 10.0, 1e-9);
        EXPECT_NEAR(exit.balanceAmount, 18 * 10.0, 1e-9);
    }
}

// FIFO: an exit costs the oldest layers left, an entry nothing; "Bakiye
// Tutar" is the value on hand after each line (an exit and an entry on one
// day by REFNO), the opening the value before the first date; another
// depot's purchase takes no part; a waybill's exit (no slip) is costed but
// consumes nothing, as the function counts only the slips' exits. Each
// exit's cost is FIFO_OrtFiyat's.
TEST_P(StockStatementRun, FifoCost)
{
    line("VIDA", "G", 10, 100, on(12, 1, 2023));
    line("VIDA", "G", 10, 10000, on(1, 10)).DEPOKOD = u"DIS"_s;
    line("VIDA", "G", 10, 300, on(2, 1));
    line("VIDA", "C", 15, 900, on(2, 2));
    line("VIDA", "C", 3, 90, on(3, 1));
    line("VIDA", "G", 5, 250, on(3, 1));
    line("VIDA", "C", 1, 0, on(3, 2)).FISNO = 0;
    write();

    StatementOptions o = year("VIDA", true);
    o.depot = u"MERKEZ"_s;
    o.costing = StatementCosting::Fifo;
    const StockStatement s = run(o);
    EXPECT_DOUBLE_EQ(s.stocks().front().BAKIYETUT, 100);
    const struct
    {
        double MALIYET, balanceAmount;
    } expected[] = {{0, 400}, {10 * 10 + 5 * 30, 150}, {3 * 30, 60}, {0, 310}, {30, 310}};
    ASSERT_EQ(s.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const StatementMovement &m = s.rows()[i];
        EXPECT_NEAR(m.MALIYET, expected[i].MALIYET, 1e-9) << i;
        EXPECT_NEAR(m.cost, expected[i].MALIYET, 1e-9) << i;
        EXPECT_NEAR(m.balanceAmount, expected[i].balanceAmount, 1e-9) << i;
        if (m.incoming)
            continue;
        const double function = db().scalar(u"SELECT FIFO_OrtFiyat('VIDA', :T, 'F', 'C', :R, '', :T2, :T3, 'MERKEZ', '', 'TL')"_s,
                                            {{u"T"_s, m.TARIH}, {u"R"_s, m.REFNO}, {u"T2"_s, m.TARIH}, {u"T3"_s, m.TARIH}})
                                    .toDouble();
        EXPECT_NEAR(m.MALIYET, function, 1e-9) << i;
    }
}

// The refusals in the order of the checks, each with its message and
// nothing listed; a cancel ends the run.
TEST_P(StockStatementRun, RefusalsAndCancel)
{
    line("VIDA", "G", 1, 0, on(3, 2));
    write();
    const struct
    {
        const char *currency;
        const char *stock;
        const QString &message;
    } cases[] = {
        {"  ", "VIDA", vexa::treasury::messages::NoReportCurrency},
        {"XX", "VIDA", vexa::treasury::messages::ReportCurrencyNotFound},
        {"TL", "SOMUN", messages::StatementNoRows},
    };
    for (const auto &c : cases) {
        StatementOptions o = year(c.stock);
        o.currency = QLatin1String(c.currency);
        framework::Progress progress;
        try {
            runStockStatement(session(), o, progress);
            ADD_FAILURE() << c.currency << " listed";
        } catch (const platform::UserError &e) {
            EXPECT_EQ(e.text(), c.message) << c.currency;
        }
    }

    vexa::testing::StepProgress cancelling;
    cancelling.cancelAt = 0;
    StatementOptions o = year("VIDA");
    o.currency = u"TL"_s;
    EXPECT_THROW(runStockStatement(session(), o, cancelling), framework::WorkCancelled);
}

VEXA_INSTANTIATE_BACKENDS(StockStatementRun);

} // namespace

