/*
 * Takes past accounting periods, a header row in MHGECMISM with debit and credit lines in
 * MHGECMISH, through creation, entry, saving, reopening, deletion and summing of balances. A test
 * calls create first, because that gives the FISNO tying header and lines together. It then fills
 * the lines through setLineValue, which applies the entry rules, or through the fixture's line
 * helper, which goes round them so that save has to judge the lines itself. Results are mostly
 * read back with plain SQL, so a wrong write is not hidden by the model. Shown messages collect in
 * the shared messages object, which is cleared before an action whose text matters.
 */
#include "ledger/statements/pastperiod.h"
#include "ledger/statements/pastperiodbalances.h"

#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::PastPeriod;
using ledger::PastPeriodField;

namespace {

class PastPeriodTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base set-up only returns from that function, so without this check
        // the statements below would still run for a skipped test.
        if (IsSkipped())
            return;
        // The fixed working date is what a new period takes for both BASTARIH and BITTARIH.
        session().Bugun = QDate(2024, 3, 15);
        // Both 100 and its sub-account 100.01 exist, so the balance test can post to either. The
        // code 999 is absent, and the refusal tests rely on that.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                  "('100', NULL, ''), ('100.01', '100', 'X'), ('120.01', NULL, 'X'), ('320.01', NULL, 'X')"_s);
    }

    /// The stored lines of `fisNo` as "code:debit/credit", in key order.
    QStringList storedLines(double fisNo)
    {
        // Ordering by REFNO makes the list show the order in which keys were given out. A debit of
        // 100 on 100.01 reads "100.01:100/0".
        QStringList rows;
        platform::Query q(db(), u"SELECT HESAPKODU, BORC, ALACAK FROM MHGECMISH WHERE FISNO = :F ORDER BY REFNO"_s);
        q.exec({{u"F"_s, fisNo}});
        while (q.next())
            rows << q.text(u"HESAPKODU"_s) + u':' + QString::number(q.number(u"BORC"_s)) + u'/'
                        + QString::number(q.number(u"ALACAK"_s));
        return rows;
    }

    int storedPeriods(double fisNo)
    {
        return db().scalar(u"SELECT COUNT(*) FROM MHGECMISM WHERE FISNO = :F"_s, {{u"F"_s, fisNo}}).toInt();
    }

    /// A line set as stored, past the line rules.
    static void line(PastPeriod &period, const QString &account, double debit, double credit)
    {
        // Assigning through the returned reference skips the checks of setLineValue, so a pair
        // such as 5/5 can reach save.
        ledger::PastPeriodLine &l = period.appendLine();
        l.HESAPKODU = account;
        l.BORC = debit;
        l.ALACAK = credit;
    }
};

TEST_P(PastPeriodTest, ANewPeriodStartsOnTheWorkingDateWithOneEmptyLine)
{
    PastPeriod period(session());
    period.create();
    // The number is already there before any save, which lets later tests look for a period that
    // was refused.
    EXPECT_GT(period.header.FISNO, 0);
    EXPECT_TRUE(period.header.DONEMKODU.isEmpty());
    EXPECT_EQ(period.header.BASTARIH, QDate(2024, 3, 15));
    EXPECT_EQ(period.header.BITTARIH, QDate(2024, 3, 15));
    ASSERT_EQ(period.lines.size(), 1);
    const ledger::PastPeriodLine &first = period.lines.first();
    EXPECT_GT(first.REFNO, 0);
    EXPECT_EQ(first.FISNO, period.header.FISNO);
    EXPECT_TRUE(first.HESAPKODU.isEmpty());
    EXPECT_EQ(first.BORC, 0);
    EXPECT_EQ(first.ALACAK, 0);
    EXPECT_NE(period.appendLine().REFNO, first.REFNO);
}

// Each case is a new period whose only line (or none) is saved; a refusal
// leaves nothing stored.
TEST_P(PastPeriodTest, TheSaveStoresAPeriodOnlyWhenItsLinesAndDatesHold)
{
    const QString sides = ledger::pastPeriodSidesMessage();
    // Written with single blanks, because the shown text is compared after simplified() has
    // collapsed its whitespace.
    const QString missing = u"999 Kod bulunamadı. Yeni Kayıt?"_s;
    struct Case
    {
        const char *name;
        std::function<void(PastPeriod &)> fill;
        // Empty when the save must succeed, otherwise the text the save must show.
        QString refusal;
    };
    // An empty account passes while 999 is refused, so the chart is consulted only for a code that
    // was filled in. One bad line refuses the whole period, even after a good one.
    const Case cases[] = {
        {"a debit alone", [](PastPeriod &p) { line(p, u"100.01"_s, 100, 0); }, {}},
        {"a credit alone", [](PastPeriod &p) { line(p, u"320.01"_s, 0, 40); }, {}},
        {"an empty account with a debit", [](PastPeriod &p) { line(p, {}, 100, 0); }, {}},
        {"one day", [](PastPeriod &p) { p.header.BITTARIH = p.header.BASTARIH; line(p, u"100"_s, 1, 0); }, {}},
        {"both sides empty", [](PastPeriod &p) { line(p, u"100.01"_s, 0, 0); }, sides},
        {"both sides filled", [](PastPeriod &p) { line(p, u"100.01"_s, 100, 50); }, sides},
        {"a good line before a bad one",
         [](PastPeriod &p) {
             line(p, u"100.01"_s, 100, 0);
             line(p, u"120.01"_s, 5, 5);
         },
         sides},
        {"no line", [](PastPeriod &) {}, u"Hareket girilmemiş"_s},
        {"an account not in the chart", [](PastPeriod &p) { line(p, u"999"_s, 100, 0); }, missing},
        {"dates running backwards",
         [](PastPeriod &p) {
             p.header.BASTARIH = QDate(2023, 12, 31);
             p.header.BITTARIH = QDate(2023, 1, 1);
             line(p, u"100.01"_s, 100, 0);
         },
         u"Başlangıç tarihi bitiş tarihinden büyük olamaz"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PastPeriod period(session());
        period.create();
        // The empty line made by create has 0 on both sides and would itself be refused. Without
        // it, the "no line" case really has none.
        period.lines.clear();
        c.fill(period);
        messages.clear();
        const bool saved = period.save();
        EXPECT_EQ(saved, c.refusal.isEmpty()) << qPrintable(messages.lastText());
        EXPECT_EQ(storedPeriods(period.header.FISNO), saved ? 1 : 0);
        if (saved)
            EXPECT_EQ(storedLines(period.header.FISNO).size(), period.lines.size());
        else
            EXPECT_EQ(messages.lastText().simplified(), c.refusal);
    }
}

TEST_P(PastPeriodTest, AFigureTypedBesideTheOtherSideReturnsToZero)
{
    for (const PastPeriodField typed : {PastPeriodField::ALACAK, PastPeriodField::BORC}) {
        SCOPED_TRACE(typed == PastPeriodField::ALACAK ? "credit beside a debit" : "debit beside a credit");
        PastPeriod period(session());
        period.create();
        const PastPeriodField other = typed == PastPeriodField::ALACAK ? PastPeriodField::BORC : PastPeriodField::ALACAK;
        // The first figure is accepted because the opposite side is still 0.
        period.setLineValue(0, other, 100);
        messages.clear();
        // The refusal both shows its message and throws. The typed side ends at 0, neither 50 nor
        // unset, and the other side keeps its 100.
        EXPECT_THROW(period.setLineValue(0, typed, 50), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{u"Borc veya Alacak Giriniz."_s});
        // The reference stays valid to the end of the loop body, as no line is added or removed,
        // and it shows what the later setLineValue calls write.
        const ledger::PastPeriodLine &l = period.lines.first();
        EXPECT_EQ(typed == PastPeriodField::ALACAK ? l.ALACAK : l.BORC, 0);
        EXPECT_EQ(typed == PastPeriodField::ALACAK ? l.BORC : l.ALACAK, 100);
        // Emptying the other side lets the figure in.
        period.setLineValue(0, other, 0);
        // This works only after the other side was set to 0; in the opposite order the figure
        // would be refused again.
        period.setLineValue(0, typed, 50);
        EXPECT_EQ(typed == PastPeriodField::ALACAK ? l.ALACAK : l.BORC, 50);
    }
}

TEST_P(PastPeriodTest, AnAccountNotInTheChartIsRefusedAndTheLineKeepsItsCode)
{
    PastPeriod period(session());
    period.create();
    // A valid code goes in first so that there is an earlier value to keep. A refused account
    // leaves that value, whereas a refused figure falls back to 0.
    period.setLineValue(0, PastPeriodField::HESAPKODU, u"100.01"_s);
    messages.clear();
    EXPECT_THROW(period.setLineValue(0, PastPeriodField::HESAPKODU, u"999"_s), platform::Abort);
    EXPECT_EQ(period.lines.first().HESAPKODU, u"100.01"_s);
    EXPECT_FALSE(messages.takeTexts().isEmpty());
}

TEST_P(PastPeriodTest, EverySaveStoresTheLinesByAccountUnderNewKeys)
{
    PastPeriod period(session());
    period.create();
    period.lines.clear();
    // Entered as 320, 100, 120, so the sorted result below cannot come from the order of entry.
    line(period, u"320.01"_s, 0, 30);
    line(period, u"100.01"_s, 100, 0);
    line(period, u"120.01"_s, 20, 0);
    ASSERT_TRUE(period.save()) << qPrintable(messages.lastText());
    const QStringList sorted{u"100.01:100/0"_s, u"120.01:20/0"_s, u"320.01:0/30"_s};
    EXPECT_EQ(storedLines(period.header.FISNO), sorted);
    // After a save the period's own lines carry the keys just stored. The second save must reuse
    // none of them.
    QList<double> firstKeys;
    for (const ledger::PastPeriodLine &l : std::as_const(period.lines))
        firstKeys << l.REFNO;

    ASSERT_TRUE(period.save()) << qPrintable(messages.lastText());
    EXPECT_EQ(storedLines(period.header.FISNO), sorted);
    for (const ledger::PastPeriodLine &l : std::as_const(period.lines))
        EXPECT_FALSE(firstKeys.contains(l.REFNO)) << l.REFNO;

    // A fresh object reads the rows from the tables. The equal first REFNO shows that order and
    // keys in memory match what was stored.
    PastPeriod reopened(session());
    ASSERT_TRUE(reopened.open(period.header.FISNO));
    EXPECT_EQ(reopened.header.BASTARIH, QDate(2024, 3, 15));
    ASSERT_EQ(reopened.lines.size(), 3);
    EXPECT_EQ(reopened.lines.first().REFNO, period.lines.first().REFNO);
}

// The lines are deleted and written again: a failure while writing them must
// leave the stored ones, not a period without lines.
TEST_P(PastPeriodTest, AFailedSaveLeavesTheStoredPeriodAsItWas)
{
    PastPeriod period(session());
    period.create();
    period.lines.clear();
    line(period, u"100.01"_s, 100, 0);
    ASSERT_TRUE(period.save()) << qPrintable(messages.lastText());
    // Header and lines both change before the failing save, so each table has an old state that
    // could be lost.
    period.header.DONEMKODU = u"2023"_s;
    line(period, u"120.01"_s, 0, 100);
    // The period's row cannot be written once its lines are.
    db().exec(u"ALTER TABLE MHGECMISM RENAME TO MHGECMISM_GONE"_s);
    messages.clear();
    // The result is kept rather than checked at once, because the table must get its name back
    // before the queries below can read it.
    const bool saved = period.save();
    db().exec(u"ALTER TABLE MHGECMISM_GONE RENAME TO MHGECMISM"_s);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    // The old line is back and the one for 120.01 is missing, so deleting and rewriting the lines
    // were undone together.
    EXPECT_EQ(storedLines(period.header.FISNO), QStringList{u"100.01:100/0"_s});
    EXPECT_TRUE(db().scalar(u"SELECT DONEMKODU FROM MHGECMISM WHERE FISNO = :F"_s, {{u"F"_s, period.header.FISNO}})
                    .toString()
                    .isEmpty());
}

TEST_P(PastPeriodTest, DeletingAPeriodLeavesNoneOfItsLines)
{
    // A second stored period shows that the deletion is limited to one FISNO.
    PastPeriod kept(session());
    kept.create();
    kept.lines.clear();
    line(kept, u"100.01"_s, 5, 0);
    ASSERT_TRUE(kept.save());
    PastPeriod period(session());
    period.create();
    period.lines.clear();
    line(period, u"100.01"_s, 100, 0);
    line(period, u"320.01"_s, 0, 100);
    ASSERT_TRUE(period.save());
    // Copied before the removal, so the checks do not depend on what remove leaves in the header.
    const double fisNo = period.header.FISNO;
    ASSERT_TRUE(period.remove()) << qPrintable(messages.lastText());
    EXPECT_EQ(storedPeriods(fisNo), 0);
    EXPECT_TRUE(storedLines(fisNo).isEmpty());
    EXPECT_EQ(storedLines(kept.header.FISNO), QStringList{u"100.01:5/0"_s});
}

TEST_P(PastPeriodTest, ThePeriodsBalancesAreSummedByMainAccount)
{
    PastPeriod period(session());
    period.create();
    period.lines.clear();
    // Accounts sharing the part before the first dot are summed together: 100 + 50.25 gives a
    // debit of 150.25 for 100, beside the credit of 30. The two sides are not netted.
    line(period, u"100.01"_s, 100, 0);
    line(period, u"100"_s, 0, 30);
    line(period, u"100.01"_s, 50.25, 0);
    line(period, u"120.01"_s, 0, 20);
    // A line without an account is not dropped; it is summed under the empty key.
    line(period, {}, 7, 0);
    ASSERT_TRUE(period.save()) << qPrintable(messages.lastText());
    PastPeriod other(session());
    other.create();
    other.lines.clear();
    // If the query ignored the period, this would raise the debit of 100 to 1150.25.
    line(other, u"100.01"_s, 1000, 0);
    ASSERT_TRUE(other.save());

    const QMap<QString, ledger::PastPeriodBalance> balances = ledger::pastPeriodBalances(db(), period.header.FISNO);
    EXPECT_EQ(balances.keys(), (QStringList{QString(), u"100"_s, u"120"_s}));
    EXPECT_DOUBLE_EQ(balances.value(u"100"_s).BORC, 150.25);
    EXPECT_DOUBLE_EQ(balances.value(u"100"_s).ALACAK, 30);
    EXPECT_DOUBLE_EQ(balances.value(u"120"_s).BORC, 0);
    EXPECT_DOUBLE_EQ(balances.value(u"120"_s).ALACAK, 20);
    EXPECT_TRUE(ledger::pastPeriodBalances(db(), -5).isEmpty());

    // The cut is at the first dot and not after a fixed length: 100.01.002 gives 100 and 7.1 gives
    // 7. A code without a dot is its own main account.
    for (const auto &[code, main] : {std::pair{u"100"_s, u"100"_s}, std::pair{u"100.01.002"_s, u"100"_s},
                                     std::pair{u"7.1"_s, u"7"_s}, std::pair{QString(), QString()}})
        EXPECT_EQ(ledger::mainAccountOf(code), main) << qPrintable(code);
}

VEXA_INSTANTIATE_BACKENDS(PastPeriodTest);

} // namespace
