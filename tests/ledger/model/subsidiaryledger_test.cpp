// The subsidiary ledger on both backends: each account's opening balance
// from its lines before the start, its lines of the range with the running
// balance, and the selection narrowing the lines and the opening alike.
#include "core/settings/formats.h"
#include "ledger/reports/subsidiaryledger.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

// Holds four accounts, each in a different position to the year 2024: lines only before it, before
// and within it, only within it, and only after it.
class SubsidiaryLedgerTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Set in the session before a test runs the report, because printed passes this same
        // session to it.
        session().slot<core::Formats>().CarDec = 2;
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, OZELKOD) VALUES ('100.01', 'Kasa', 'A'), "
                  "('102.01', 'Banka', 'B'), ('120.01', 'Ayşe Çelik', 'C'), ('320.01', 'Oğuz Şen', 'D')"_s);
        db().exec(u"INSERT INTO MHFISM (FISNO, EVRAKNO) VALUES (1, 'E-1'), (2, 'E-2')"_s);
        // 100.01: debit lines only before the start, none in the range.
        line(1, u"100.01"_s, u"2023-11-02"_s, u"TL"_s, 400, 0, 400, 0);
        // With the line above this makes an opening of 400 + 100 = 500. The update at the end of
        // SetUp turns both credit amounts into NULL, and in SQL a debit minus NULL is NULL, so the
        // 500 appears only if an absent side counts as zero.
        line(1, u"100.01"_s, u"2023-12-30"_s, u"TL"_s, 100, 0, 100, 0);
        // 120.01: a USD and a TL line before, and lines in the range that
        // turn the balance from debit to credit.
        line(1, u"120.01"_s, u"2023-06-01"_s, u"USD"_s, 10, 0, 300, 0);
        // The opening is 300 − 50 = 250 debit over all currencies but 300 debit for USD alone,
        // which shows whether the currency selection reaches the opening too.
        line(1, u"120.01"_s, u"2023-07-01"_s, u"TL"_s, 0, 50, 0, 50);
        // Takes the 250 debit to 350 credit; the next line's 500 brings it back to 150 debit, so
        // the side letter changes twice within the account.
        line(2, u"120.01"_s, u"2024-02-01"_s, u"USD"_s, 0, 20, 0, 600);
        line(2, u"120.01"_s, u"2024-03-01"_s, u"TL"_s, 500, 0, 500, 0);
        // 320.01: only after the end.
        line(2, u"320.01"_s, u"2025-01-02"_s, u"TL"_s, 0, 80, 0, 80);
        // 102.01: a line in the range only.
        line(2, u"102.01"_s, u"2024-05-05"_s, u"TL"_s, 0, 25, 0, 25);
        // Debit lines written without their credit side.
        db().exec(u"UPDATE MHFISH SET ALACAK = NULL, ALACAKTL = NULL WHERE HESAPKODU = '100.01'"_s);
    }

    // Amounts come in pairs, first in the line's own currency, then in TL: 10 USD is posted with
    // 300 TL. The printed figures are the TL ones. The voucher number links to the MHFISM header
    // that carries the document number, E-1 or E-2.
    void line(int voucher, const QString &account, const QString &day, const QString &currency, double borc, double alacak,
              double borcTl, double alacakTl)
    {
        db().exec(u"INSERT INTO MHFISH (REFNO, FISNO, TARIH, FISTURU, HESAPKODU, DOVKOD, BORC, ALACAK, BORCTL, ALACAKTL) "
                  "VALUES (:REFNO, :FISNO, :TARIH, '54', :HESAPKODU, :DOVKOD, :BORC, :ALACAK, :BORCTL, :ALACAKTL)"_s,
                  {{u"REFNO"_s, ++m_refno},
                   {u"FISNO"_s, voucher},
                   {u"TARIH"_s, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(9, 30))},
                   {u"HESAPKODU"_s, account},
                   {u"DOVKOD"_s, currency},
                   {u"BORC"_s, borc},
                   {u"ALACAK"_s, alacak},
                   {u"BORCTL"_s, borcTl},
                   {u"ALACAKTL"_s, alacakTl}});
    }

    // Sets the dates alone, leaving every other selection at its default.
    static ledger::SubsidiaryLedgerOptions year()
    {
        return {.from = QDate(2024, 1, 1), .to = QDate(2024, 12, 31)};
    }

    /// Each row as "account|opening side|evrak|BORCTL|ALACAKTL|balance BA".
    QStringList printed(const ledger::SubsidiaryLedgerOptions &options)
    {
        // One ledger object serves all runs of a test, so each run has to replace the rows of the
        // one before.
        m_ledger.run(session(), options);
        QStringList out;
        platform::MemoryDataset &rows = m_ledger.rows();
        for (rows.first(); !rows.eof(); rows.next()) {
            // Both helpers read whatever row the cursor stands on, so they are valid only inside
            // this loop.
            const auto text = [&](const char16_t *f) { return rows.fieldByName(QString::fromUtf16(f)).asString(); };
            const auto number = [&](const char16_t *f) {
                return QString::number(rows.fieldByName(QString::fromUtf16(f)).asFloat());
            };
            QString row = text(u"HESAPKODU") + u'|' + number(u"DEVIR") + text(u"DEVIRBA");
            // Only rows with SATIR 1 carry a voucher line. An account with nothing but an opening
            // yields the short form, "100.01|500(B)|500(B)", without document and amounts.
            if (rows.fieldByName(u"SATIR"_s).asInteger() == 1)
                row += u'|' + text(u"EVRAKNO") + u'|' + number(u"BORCTL") + u'|' + number(u"ALACAKTL");
            out << row + u'|' + number(u"BAKIYE") + text(u"BA");
        }
        return out;
    }

    // Kept as a member so that a test can ask for accountCount after printed has returned.
    ledger::SubsidiaryLedger m_ledger;
    int m_refno = 0;
};

TEST_P(SubsidiaryLedgerTest, EachAccountOpensWithItsEarlierBalanceAndRunsItOnOverItsLines)
{
    // The opening is repeated unchanged on both rows of 120.01 while the balance moves on: 250 −
    // 600 gives 350 (A), and + 500 gives 150 (B). A zero opening prints no side letter.
    EXPECT_EQ(printed(year()), (QStringList{
                                   u"100.01|500(B)|500(B)"_s,
                                   u"102.01|0|E-2|0|25|25(A)"_s,
                                   u"120.01|250(B)|E-2|0|600|350(A)"_s,
                                   u"120.01|250(B)|E-2|500|0|150(B)"_s,
                               }));
    // Four rows but three accounts, as 120.01 has two lines in the range.
    EXPECT_EQ(m_ledger.accountCount(), 3) << "an account with lines after the end only is left out";
}

TEST_P(SubsidiaryLedgerTest, TheSelectionNarrowsTheLinesAndTheOpeningBalanceAlike)
{
    // Each case narrows one thing. USD removes the two accounts kept in TL and the TL line from
    // the opening of 120.01, so 300 − 600 ends at 300 (A). The upper bound "102" must admit
    // "102.01", although that sorts after it as text.
    const struct
    {
        const char *name;
        ledger::SubsidiaryLedgerOptions options;
        QStringList rows;
    } cases[] = {
        {"a currency", {.currency = u"USD"_s}, {u"120.01|300(B)|E-2|0|600|300(A)"_s}},
        {"an account preset into both fields", {.fromCode = u"100.01"_s, .toCode = u"100.01"_s}, {u"100.01|500(B)|500(B)"_s}},
        {"a main account as the upper bound holds its tree", {.toCode = u"102"_s},
         {u"100.01|500(B)|500(B)"_s, u"102.01|0|E-2|0|25|25(A)"_s}},
        {"special codes B to C", {.fromSpecial = u"B"_s, .toSpecial = u"C"_s},
         {u"102.01|0|E-2|0|25|25(A)"_s, u"120.01|250(B)|E-2|0|600|350(A)"_s, u"120.01|250(B)|E-2|500|0|150(B)"_s}},
    };
    for (const auto &c : cases) {
        // The cases leave the dates unset, so they are filled in on a copy; the table itself is
        // const.
        ledger::SubsidiaryLedgerOptions o = c.options;
        o.from = QDate(2024, 1, 1);
        o.to = QDate(2024, 12, 31);
        EXPECT_EQ(printed(o), c.rows) << c.name;
    }
}

} // namespace

// Runs both tests above once for each backend.
VEXA_INSTANTIATE_BACKENDS(SubsidiaryLedgerTest);
