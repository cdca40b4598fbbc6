/*
 * Puts documents of stock movements before guardStockBalances() and compares the text of its
 * refusal, or the lack of one, with the expected text. The fixture stores the opening stock as
 * slip 100 and sets the parameters that steer the check. Each call of guard() then swaps in the
 * rows of slip 200, runs the check and undoes the swap, so the cases of a table start from the
 * same stock. Parameters and rows written outside guard() stay for the rest of the test.
 */
#include "stock/checks/stockchecks.h"

#include "core/settings/formats.h"
#include "platform/db/civiltime.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "stock/movements/stockmovement.h"
#include "stock/stockmessages.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// The refusal up to its number. A case appends what the place holds, so Refused + "10" stands for
// ten available; the code VIDA is part of the text.
const QString Refused = u"Stok Kod: VIDA\r\nEksi bakiye veriyor.\r\n"_s + stock::messages::AvailableBalance;

/// A row of the document (slip 200), or of the stock before it.
struct Row
{
    const char *stock;
    const char *depot;
    const char *shelf; // nullptr: no shelf (NULL)
    // "G" adds to the place, "C" takes from it.
    const char *gc;
    double quantity;
    // Multiplies the quantity into base units: 4 with a factor of 3 takes 12.
    double factor = 1;
};

/// VIDA holds 10 at depot D1 without a shelf and 3 on shelf R1 there;
/// HIZMET is a service; quantities take two decimals; the balance check
/// stops.
class StockBalanceGuard : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so without this test
        // the inserts below would still run.
        if (IsSkipped())
            return;
        // Decides the two shelf cases: 3.004 becomes 3.00 and fits in 3, 3.006 becomes 3.01 and
        // does not.
        session().slot<core::Formats>().StkMikDec = 2;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM) VALUES ('VIDA', 'Vida', 'M', 'ADET'), "
                  "('HIZMET', 'Montaj', 'H', 'ADET')"_s);
        for (const char *key : {"STK_BAKIYE_UYAR", "STK_ASGARI", "STK_REZERVE"})
            setParameter(QLatin1String(key), u"H"_s);
        setParameter(u"STK_BAKIYE_KONT"_s, u"E"_s);
        write(db(), 100, {{"VIDA", "D1", nullptr, "G", 10}, {"VIDA", "D1", "R1", "G", 3}});
    }

    // The connection is a parameter because guard() has to write through the one its transaction
    // is open on.
    void write(platform::Database &on, double fisNo, const QList<Row> &rows)
    {
        for (const Row &r : rows) {
            stock::StockMovement m;
            // Counts on over all calls in a test, so rows of different slips never share a REFNO.
            m.REFNO = ++m_lastKey;
            m.FISNO = fisNo;
            m.STOKKOD = QLatin1String(r.stock);
            m.DEPOKOD = QLatin1String(r.depot);
            if (r.shelf)
                m.RAFKODU = QLatin1String(r.shelf);
            m.GC = QLatin1String(r.gc);
            m.MIKTAR = r.quantity;
            m.BCARPAN = r.factor;
            m.FISTURU = m.isIncoming() ? u"Alış"_s : u"Satış"_s;
            m.TARIH = platform::civilDateTime(QDate(2024, 3, 5));
            stock::insertMovement(on, m);
        }
    }

    /// Slip 200 written as its save writes it (its stored rows replaced by
    /// `rows`) and tested in the same transaction, which then rolls back:
    /// the refusal's text, none when it passed.
    std::optional<QString> guard(const QList<Row> &rows)
    {
        platform::Database &connection = session().DBConn;
        platform::Transaction tx(connection);
        // Without the delete, the stored 8 of the next test would be added to the new 9 and exceed
        // the 10 on hand.
        connection.exec(u"DELETE FROM STOKHAR WHERE FISNO = 200"_s);
        write(connection, 200, rows);
        try {
            // Only a UserError counts as a refusal; another exception leaves guard() and fails the
            // test. No path commits, so the end of the scope undoes the rows.
            stock::guardStockBalances(session(), platform::SqlCondition::equals(u"FISNO"_s, 200));
        } catch (const platform::UserError &refusal) {
            return refusal.text();
        }
        return std::nullopt;
    }

private:
    double m_lastKey = 0;
};

// Amounts are summed per stock, depot and shelf before they are compared: two lines of 6 make 12
// against 10, while 11 out and 1 in make 10 and pass.
TEST_P(StockBalanceGuard, EachPlaceTheDocumentTakesFromMustHoldWhatItTakes)
{
    const struct
    {
        const char *what;
        QList<Row> rows;
        std::optional<QString> refusal;
    } cases[] = {
        {"all there is", {{"VIDA", "D1", nullptr, "C", 10}}, std::nullopt},
        {"one more", {{"VIDA", "D1", nullptr, "C", 11}}, Refused + u"10"_s},
        {"two lines that each fit", {{"VIDA", "D1", nullptr, "C", 6}, {"VIDA", "D1", nullptr, "C", 6}}, Refused + u"10"_s},
        {"three boxes of 3", {{"VIDA", "D1", nullptr, "C", 3, 3}}, std::nullopt},
        {"four boxes of 3", {{"VIDA", "D1", nullptr, "C", 4, 3}}, Refused + u"10"_s},
        {"what the document brings back", {{"VIDA", "D1", nullptr, "C", 11}, {"VIDA", "D1", nullptr, "G", 1}}, std::nullopt},
        // The shelf holds its own 3, compared at two decimals.
        {"3.004 from the shelf", {{"VIDA", "D1", "R1", "C", 3.004}}, std::nullopt},
        {"3.006 from the shelf", {{"VIDA", "D1", "R1", "C", 3.006}}, Refused + u"3"_s},
        {"a depot that holds none", {{"VIDA", "D1", "R1", "C", 1}, {"VIDA", "D2", nullptr, "C", 1}}, Refused + u"0"_s},
        {"an entry", {{"VIDA", "D2", nullptr, "G", 100}}, std::nullopt},
        {"a service", {{"HIZMET", "D1", nullptr, "C", 5}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(guard(c.rows), c.refusal);
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << "nothing speaks inside a transaction";
}

TEST_P(StockBalanceGuard, ALineSavedBeforeCountsAsItIsNow)
{
    // Stored outside guard()'s transaction, so the 8 outlive both roll-backs. The second call is
    // told 10 and not 2, since the slip's own old row does not lower what is available.
    write(db(), 200, {{"VIDA", "D1", nullptr, "C", 8}});
    EXPECT_EQ(guard({{"VIDA", "D1", nullptr, "C", 9}}), std::nullopt) << "the stored 8 are not taken twice";
    EXPECT_EQ(guard({{"VIDA", "D1", nullptr, "C", 11}}), Refused + u"10"_s);
}

TEST_P(StockBalanceGuard, OnlyTheStopModeRefusesAndReservationsCountWithTheirSwitch)
{
    // A received order still to deliver 3 of a reserved line of 4.
    db().exec(u"INSERT INTO SIPM (SIPNO, FISTURU, SIPIPTAL) VALUES (1, 'Alınan', 'H')"_s);
    // Still reserved are 4 - 1 = 3, which leaves 10 - 3 = 7 once STK_REZERVE is on.
    db().exec(u"INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, MIKTAR, TESLIMEDILEN, BCARPAN, REZERVE, KAPALI) "
              "VALUES (1, 1, 'Alınan', 'VIDA', 4, 1, 1, 'E', 'H')"_s);
    const QList<Row> eight{{"VIDA", "D1", nullptr, "C", 8}};
    EXPECT_EQ(guard(eight), std::nullopt) << "reservations not asked for";
    setParameter(u"STK_REZERVE"_s, u"E"_s);
    EXPECT_EQ(guard(eight), Refused + u"7"_s);
    EXPECT_EQ(guard({{"VIDA", "D1", nullptr, "C", 7}}), std::nullopt);

    // The warnings are told before the transaction; inside it nothing refuses.
    setParameter(u"STK_BAKIYE_KONT"_s, u"H"_s);
    // Each warning mode is switched back off after its turn, so the two are tried one at a time,
    // with 50 taken from a stock of 10.
    for (const char *mode : {"STK_BAKIYE_UYAR", "STK_ASGARI"}) {
        SCOPED_TRACE(mode);
        setParameter(QLatin1String(mode), u"E"_s);
        EXPECT_EQ(guard({{"VIDA", "D1", nullptr, "C", 50}}), std::nullopt);
        setParameter(QLatin1String(mode), u"H"_s);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(StockBalanceGuard);

} // namespace
