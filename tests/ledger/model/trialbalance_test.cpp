// The trial balance on both backends: every account's subtree summed from
// one pass over the lines, the grand totals over the sub-accounts whatever
// is listed, the level and the two listing filters, the code range.
#include "core/settings/formats.h"
#include "ledger/reports/trialbalance.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// A chart up to four levels deep with few postings, so that each subtree sum can be checked by
// hand. The tests change only the options and read rows and totals from the same report object.
class TrialBalanceTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Has to be in the session before listed runs the report with it.
        session().slot<core::Formats>().CarDec = 2;
        // 120 > 120.01 > 120.01.01 > 120.01.01.001: an intermediate account
        // whose child is intermediate too.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI) VALUES ('100', 'KASA'), ('100.01', 'Merkez Kasa'), "
                  "('120', 'ALICILAR'), ('120.01', 'Yurt içi'), ('120.01.01', 'İstanbul'), ('120.01.01.001', 'Ayşe Çelik'), "
                  "('120.01.01.002', 'Oğuz Şen'), ('120.02', 'Yurt dışı'), ('320', 'SATICILAR'), ('320.01', 'Tedarikçi'), "
                  "('600', 'SATIŞLAR'), ('770', 'GENEL YÖNETİM')"_s);
        // Postings go to the lowest accounts only, so every figure on 100, 120, 120.01, 120.01.01
        // and 320 has to come from summing what lies beneath.
        line(u"100.01"_s, u"2024-01-10"_s, 500, 0);
        line(u"120.01.01.001"_s, u"2024-02-01"_s, 1000, 0);
        line(u"120.01.01.001"_s, u"2024-03-01"_s, 0, 250.5);
        line(u"120.01.01.002"_s, u"2024-03-02"_s, 300, 0);
        line(u"120.02"_s, u"2024-04-01"_s, 0, 40);
        // A credit line alone, written without its debit side.
        line(u"320.01"_s, u"2024-05-01"_s, 0, 700);
        // The debit becomes NULL rather than zero; the account must still show 0 debit and 700
        // credit, and the grand totals must still include it.
        db().exec(u"UPDATE MHFISH SET BORCTL = NULL WHERE HESAPKODU = '320.01'"_s);
        // Equal sides give an account that has moved but has no balance. Together with 770, which
        // has no lines, it separates the two filters: hiding the unmoved drops only 770, hiding
        // zero balances drops both.
        line(u"600"_s, u"2024-06-01"_s, 200, 200);
        // Outside the range, and a special voucher: neither counts.
        line(u"100.01"_s, u"2023-12-31"_s, 999, 0);
        // Dated inside the range, so only its type 55 keeps it out; counted, it would turn the 40
        // credit of 120.02 into a debit of 4960.
        line(u"120.02"_s, u"2024-07-01"_s, 5000, 0, u"55"_s);
    }

    // Uses the ordinary type 54 unless told otherwise and gives each line the next REFNO as its
    // key.
    void line(const QString &account, const QString &day, double borc, double alacak, const QString &type = u"54"_s)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, 1, :TARIH, :FISTURU, :HESAPKODU, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"TARIH"_s, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(10, 0))},
                   {u"FISTURU"_s, type},
                   {u"HESAPKODU"_s, account},
                   {u"BORCTL"_s, borc},
                   {u"ALACAKTL"_s, alacak}});
    }

    static ledger::TrialBalanceOptions year()
    {
        ledger::TrialBalanceOptions o;
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        o.level = 3;
        return o;
    }

    /// The rows as "code|BORC|ALACAK|BBORC|BALACAK|ALT", the code as printed.
    QStringList listed(const ledger::TrialBalanceOptions &options)
    {
        // The object is reused, so totals() read after this call belongs to these options and not
        // to an earlier run.
        m_balance.run(session(), options);
        QStringList out;
        platform::MemoryDataset &rows = m_balance.rows();
        for (rows.first(); !rows.eof(); rows.next()) {
            // The brackets make the indentation visible in a failure message. The code is printed
            // with one space plus one for each dot: " 100", "  100.01".
            QStringList cells{u"["_s + rows.fieldByName(u"HESAPKODU"_s).asString() + u']'};
            for (const char16_t *f : {u"BORC", u"ALACAK", u"BBORC", u"BALACAK"})
                cells << QString::number(rows.fieldByName(QString::fromUtf16(f)).asFloat());
            // X marks an account with nothing below it, at whatever depth: 600 and 120.02 have it,
            // 120.01.01 does not.
            cells << rows.fieldByName(u"ALT"_s).asString();
            out << cells.join(u'|');
        }
        return out;
    }

    ledger::TrialBalance m_balance;
    int m_refno = 0;
};

TEST_P(TrialBalanceTest, EveryAccountSumsItsWholeSubtreeAndShowsItsBalanceOnItsSide)
{
    // Each parent adds its whole subtree and then nets it: 120 has 1000 + 300 = 1300 debit and
    // 250.5 + 40 = 290.5 credit, so 1009.5 stands on the debit side. 120.01 leaves out the 40 of
    // 120.02 and comes to 1049.5.
    EXPECT_EQ(listed(year()), (QStringList{
                                  u"[ 100]|500|0|500|0|"_s,
                                  u"[  100.01]|500|0|500|0|X"_s,
                                  u"[ 120]|1300|290.5|1009.5|0|"_s,
                                  u"[  120.01]|1300|250.5|1049.5|0|"_s,
                                  u"[   120.01.01]|1300|250.5|1049.5|0|"_s,
                                  u"[    120.01.01.001]|1000|250.5|749.5|0|X"_s,
                                  u"[    120.01.01.002]|300|0|300|0|X"_s,
                                  u"[  120.02]|0|40|0|40|X"_s,
                                  u"[ 320]|0|700|0|700|"_s,
                                  u"[  320.01]|0|700|0|700|X"_s,
                                  u"[ 600]|200|200|0|0|X"_s,
                                  u"[ 770]|0|0|0|0|X"_s,
                              }));
}

// Whatever is listed, the grand totals add up every sub-account of the
// range once: 1000 + 300 + 500 + 200 debit, 250.5 + 40 + 700 + 200 credit.
TEST_P(TrialBalanceTest, TheGrandTotalsStayTheSameAtEveryLevelAndWithEveryFilter)
{
    // The two flags say what is still listed, so true, true is the unfiltered case. At level 3
    // without either, 600 and 770 disappear but their amounts stay in the totals.
    const struct
    {
        const char *name;
        int level;
        bool withoutMovement;
        bool zeroBalance;
        QStringList codes;
    } cases[] = {
        {"level 0: the main accounts only", 0, true, true, {u"100"_s, u"120"_s, u"320"_s, u"600"_s, u"770"_s}},
        {"level 1", 1, true, true,
         {u"100"_s, u"100.01"_s, u"120"_s, u"120.01"_s, u"120.02"_s, u"320"_s, u"320.01"_s, u"600"_s, u"770"_s}},
        {"level 0 without the unmoved", 0, false, true, {u"100"_s, u"120"_s, u"320"_s, u"600"_s}},
        {"level 0 without the zero balances", 0, true, false, {u"100"_s, u"120"_s, u"320"_s}},
        {"level 3 without either", 3, false, false,
         {u"100"_s, u"100.01"_s, u"120"_s, u"120.01"_s, u"120.01.01"_s, u"120.01.01.001"_s, u"120.01.01.002"_s, u"120.02"_s,
          u"320"_s, u"320.01"_s}},
    };
    for (const auto &c : cases) {
        ledger::TrialBalanceOptions o = year();
        o.level = c.level;
        o.listWithoutMovement = c.withoutMovement;
        o.listZeroBalance = c.zeroBalance;
        QStringList codes;
        // Recovers the bare code from a printed row: the first cell without its brackets and
        // indentation, "[  100.01]" becoming "100.01".
        for (const QString &row : listed(o))
            codes << row.section(u'|', 0, 0).mid(1).chopped(1).trimmed();
        EXPECT_EQ(codes, c.codes) << c.name;
        const ledger::TrialBalanceTotals &t = m_balance.totals();
        // Balances are added account by account at the lowest level: 749.5 + 300 + 500 = 1549.5
        // debit and 40 + 700 = 740 credit. Adding the listed main accounts instead would give
        // 1509.5 and 700, because 120 nets its 40 credit. Halves are exact in binary, so comparing
        // doubles directly is sound here.
        EXPECT_EQ((std::vector<double>{t.BORC, t.ALACAK, t.BBORC, t.BALACAK}), (std::vector<double>{2000, 1190.5, 1549.5, 740}))
            << c.name;
    }
}

TEST_P(TrialBalanceTest, TheCodeRangeIsOpenAtAnEmptyBoundAndItsUpperBoundHoldsTheCodesUnderIt)
{
    const struct
    {
        const char *name;
        QString from, to;
        QStringList codes;
        double debitTotal;
    } cases[] = {
        {"a from-code alone lists from it to the end", u"320"_s, {}, {u"320"_s, u"320.01"_s, u"600"_s, u"770"_s}, 200},
        {"a to-code alone from the start to its tree", {}, u"100"_s, {u"100"_s, u"100.01"_s}, 500},
        {"both bounds", u"120.01.01.002"_s, u"320"_s,
         {u"120.01.01.002"_s, u"120.02"_s, u"320"_s, u"320.01"_s}, 300},
    };
    for (const auto &c : cases) {
        // Starts from the full year at level 3, so the listing is narrowed by the two codes alone;
        // an empty one leaves its end open.
        ledger::TrialBalanceOptions o = year();
        o.fromCode = c.from;
        o.toCode = c.to;
        QStringList codes;
        for (const QString &row : listed(o))
            codes << row.section(u'|', 0, 0).mid(1).chopped(1).trimmed();
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(m_balance.totals().BORC, c.debitTotal) << c.name;
    }
}

} // namespace

// Gives the parameterized suite its backends; without it gtest would run none of the tests above.
VEXA_INSTANTIATE_BACKENDS(TrialBalanceTest);
