/*
 * Checks credit card slips from the in-memory object down to the stored rows. The fixture seeds
 * cards, a bank account and an expense code; `slip()` builds an unsaved slip, a test changes it
 * and saves, and the helpers read the rows back by the slip's REFNO, which links KKH
 * (instalments), CARIHAR (account) and BANKAH (card) to it. A saved slip keeps its record lock
 * until the object is destroyed, so tests that reopen a slip first let the earlier object go. The
 * last tests bring in a second session or a concurrent transaction to check that slips and card
 * deletes exclude each other.
 */
#include "tests/accounts/accountmovementtest.h"

#include "accounts/movements/bankaccountrows.h"
#include "platform/db/query.h"
#include "core/dictionary/fielddictionary.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/core/holdingworkstation.h"
#include "treasury/bank/bankcards.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/cards/cardslip.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using vexa::treasury::CardSlip;
using namespace Qt::StringLiterals;
namespace platform = vexa::platform;

namespace {

/// The credit cards K31 (payment day 31) and K0 (none), the bank account B1,
/// the expense code M1, working date 10 January 2024.
class CardSlipTest : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before it touches the database.
        if (IsSkipped())
            return;
        vexa::accounts::registerTreasuryAccountRows(session().registry());
        // Fixed because `appendLine()` derives its due date from the working date: 10 January with
        // payment day 31 gives 29 February 2024.
        session().Bugun = QDate(2024, 1, 10);
        // BK tells the kinds apart: 'K' rows are accepted as cards, while B1 with 'B' exists but
        // must be refused on a slip. KSONGUN is text, and K0 leaves it empty.
        db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD, KSONGUN) VALUES ('K31', 'Kart', 'K', 'TL', '31'), "
                  "('K0', 'Kart 2', 'K', 'TL', ''), ('B1', 'Banka', 'B', 'TL', '5')"_s);
        db().exec(u"INSERT INTO KASAMASRAF (MASKOD) VALUES ('M1')"_s);
    }

    /// A new slip on card K31 for account C1 of `amount` in one instalment.
    std::unique_ptr<CardSlip> slip(double amount = 100)
    {
        auto s = std::make_unique<CardSlip>(session());
        s->create();
        s->header.KODU = u"C1"_s;
        s->header.BKODU = u"K31"_s;
        s->header.MASKOD = u"M1"_s;
        s->header.ACIKLAMA = u"Yakıt"_s;
        // `create()` already leaves one line in the slip, so index 0 can be set without
        // `appendLine()`.
        s->setLineAmount(0, amount);
        return s;
    }

    ::testing::AssertionResult saved(CardSlip &s)
    {
        // Cleared first so that the failure text belongs to this save and not to an earlier
        // refusal.
        messages.clear();
        if (s.save())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(messages.lastText());
    }

    // Runs `sql` with `key` bound to :K and joins each row's columns with one space. An empty
    // column therefore shows as two spaces in a row, as in the expected account row of kind 42,
    // which has no MASKOD.
    QStringList rows(const QString &sql, double key)
    {
        QStringList out;
        platform::Query q(db(), sql);
        q.exec({{u"K"_s, key}});
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(u' ');
        }
        return out;
    }
    QStringList accountRows(double slip)
    {
        return rows(u"SELECT KODU, BA, TUTAR, ICINSI, KA, MASKOD, CACIKLAMA FROM CARIHAR WHERE KREFNO = :K"_s, slip);
    }
    QStringList bankRows(double slip)
    {
        return rows(u"SELECT BKODU, ISLEMTUR, HESTUR, BA, TUTAR, KA, ACIKLAMA FROM BANKAH WHERE KKREFNO = :K"_s, slip);
    }
    QStringList instalments(double slip)
    {
        // Ordered by due date, with the amount last, so callers can take the amount as the final
        // space-separated section.
        return rows(u"SELECT VTARIH, TUTAR FROM KKH WHERE REFNOM = :K ORDER BY VTARIH"_s, slip);
    }

    static QStringList amounts(const CardSlip &s)
    {
        // Reads the slip in memory, not the database. `QString::number` prints six significant
        // digits, which hides binary rounding: a remainder of 33.349999… compares as "33.35".
        QStringList out;
        for (const auto &l : s.lines)
            out << QString::number(l.TUTAR);
        return out;
    }
    static QStringList dues(const CardSlip &s)
    {
        QStringList out;
        for (const auto &l : s.lines)
            out << l.VTARIH.toString(Qt::ISODate);
        return out;
    }
};

// A purchase owes the supplier and credits the card, a sale the other way;
// a second save of the changed kind rebuilds both rows.
TEST_P(CardSlipTest, EachKindWritesItsAccountRowAndTheCardsRow)
{
    // The two rows of a slip take opposite BA sides: 43 writes B on the account and A on the card,
    // 42 the reverse. Only 43 carries the expense code M1 into the account row.
    const struct {
        const char *kind;
        QString account;
        QString bank;
    } cases[] = {
        {"43", u"C1 B 100 K K M1 (KK.Slip) Yakıt"_s, u"K31 43 AKRK A 100 K KK Alış C1 Yakıt"_s},
        {"42", u"C1 A 100 K K  (KK.Slip) Yakıt"_s, u"K31 42 BKRK B 100 K KK Satış C1 Yakıt"_s},
    };
    // One slip serves both kinds, so the second pass saves over stored rows. A row left from kind
    // 43 would make the lists two entries long and fail the comparison.
    auto s = slip();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        s->header.ISLEMTUR = QLatin1String(c.kind);
        ASSERT_TRUE(saved(*s));
        EXPECT_EQ(accountRows(s->header.REFNO), QStringList{c.account});
        EXPECT_EQ(bankRows(s->header.REFNO), QStringList{c.bank});
    }
}

TEST_P(CardSlipTest, APlanSharesItsTotalAtTheAmountDecimalsWithTheRemainderOnTheLast)
{
    // Each share is cut to two decimals and the last takes what is left: 200 in 6 gives five of
    // 33.33, together 166.65, and a last one of 33.35. A total of 0.5 is refused as not entered
    // while 1 passes, and counts of 0 and 1001 are both out of range.
    const struct {
        double total;
        int count;
        QStringList lines;
        const char *refusal;
    } cases[] = {
        {100, 3, {u"33.33"_s, u"33.33"_s, u"33.34"_s}, ""},
        {200, 6, {u"33.33"_s, u"33.33"_s, u"33.33"_s, u"33.33"_s, u"33.33"_s, u"33.35"_s}, ""},
        {10, 4, {u"2.5"_s, u"2.5"_s, u"2.5"_s, u"2.5"_s}, ""},
        {1, 3, {u"0.33"_s, u"0.33"_s, u"0.34"_s}, ""},
        {0.5, 2, {}, "Toplam tutar girilmemiş"},
        {100, 0, {}, "Lütfen taksit sayısını kontrol ediniz"},
        {100, 1001, {}, "Lütfen taksit sayısını kontrol ediniz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        auto s = slip();
        // `appendPlan` adds to the existing lines, so the initial line of 100 has to go or it
        // would appear in the amounts and the total.
        s->lines.clear();
        messages.clear();
        const bool made = run([&] { s->appendPlan(c.total, c.count, QDate(2024, 2, 1)); });
        EXPECT_EQ(made ? QString() : messages.lastText(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(amounts(*s), c.lines);
        if (made) {
            EXPECT_EQ(s->header.TUTAR, c.total);
        }
    }
    // The plan without a first due date must add nothing: the valid plan after it brings the slip
    // to exactly three lines, 50 + 50 + 50 = 150.
    auto s = slip(50);
    messages.clear();
    EXPECT_FALSE(run([&] { s->appendPlan(100, 2, QDate()); }));
    EXPECT_EQ(messages.lastText(), u"İlk vade girilmemiş"_s);
    // A plan adds to the lines there are.
    s->appendPlan(100, 2, QDate(2024, 2, 1));
    EXPECT_EQ(amounts(*s), (QStringList{u"50"_s, u"50"_s, u"50"_s}));
    EXPECT_EQ(s->header.TUTAR, 150);
    ASSERT_TRUE(saved(*s));
    EXPECT_EQ(instalments(s->header.REFNO).size(), 3);
    // Section 2 is TUTAR: the account row carries the whole 150, not a single instalment.
    EXPECT_EQ(accountRows(s->header.REFNO).value(0).section(u' ', 2, 2), u"150"_s);
}

// The card's payment day of the next month, lowered in a short month and
// kept lowered by the later instalments; a day that is none reads as 1.
TEST_P(CardSlipTest, InstalmentsFallDueOnTheCardsPaymentDay)
{
    auto s = slip();
    s->header.TARIH = QDate(2024, 1, 15);
    EXPECT_EQ(s->proposedFirstDue(), QDate(2024, 2, 29));
    s->lines.clear();
    s->appendPlan(90, 3, s->proposedFirstDue());
    // Later instalments step on from the first due date, not from the card's day, so March stays
    // on the 29th although it has a 31st.
    EXPECT_EQ(dues(*s), (QStringList{u"2024-02-29"_s, u"2024-03-29"_s, u"2024-04-29"_s}));
    // A new instalment counts from the working date, 10 January.
    EXPECT_EQ(s->appendLine().VTARIH, QDate(2024, 2, 29));

    // The due date falls in the month after `from` even when the payment day is still ahead: 15
    // January with day 31 gives 29 February, not 31 January. December rolls into the next year,
    // and " 7 " is read as 7 despite its blanks.
    const struct {
        const char *day;
        QDate from;
        QDate due;
    } days[] = {
        {"31", {2024, 1, 15}, {2024, 2, 29}}, {"31", {2023, 1, 15}, {2023, 2, 28}}, {"31", {2024, 12, 1}, {2025, 1, 31}},
        {"15", {2024, 1, 31}, {2024, 2, 15}}, {"", {2024, 1, 15}, {2024, 2, 1}},    {"0", {2024, 1, 15}, {2024, 2, 1}},
        {"32", {2024, 1, 15}, {2024, 2, 1}},  {"ay", {2024, 1, 15}, {2024, 2, 1}},  {" 7 ", {2024, 3, 9}, {2024, 4, 7}},
    };
    for (const auto &d : days)
        EXPECT_EQ(vexa::treasury::cardPaymentDate(QString::fromUtf8(d.day), d.from), d.due) << d.day;
}

TEST_P(CardSlipTest, ASlipWithoutACreditCardOrAnAmountIsRefusedAndWritesNothing)
{
    // Each change breaks one thing in an otherwise valid slip, so the message can be tied to it.
    // In the last case the line of 100 stays, showing that one empty instalment refuses the whole
    // slip.
    const struct {
        const char *name;
        std::function<void(CardSlip &)> change;
        const char *refusal;
    } cases[] = {
        {"a bank account", [](CardSlip &s) { s.header.BKODU = u"B1"_s; }, "Kredi kartı kodu giriniz"},
        {"no card", [](CardSlip &s) { s.header.BKODU.clear(); }, "Kredi kartı kodu giriniz"},
        {"a missing card", [](CardSlip &s) { s.header.BKODU = u"YOK"_s; }, "Kredi kartı kodu giriniz"},
        {"no instalment", [](CardSlip &s) { s.lines.clear(); }, "Hareket girilmemiş"},
        {"an instalment of 0", [](CardSlip &s) { s.appendLine(); }, "Tutar girilmemiş"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = slip();
        c.change(*s);
        messages.clear();
        EXPECT_FALSE(s->save());
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KKM"_s).toInt(), 0);
        EXPECT_TRUE(bankRows(s->header.REFNO).isEmpty());
        EXPECT_TRUE(accountRows(s->header.REFNO).isEmpty());
    }
}

TEST_P(CardSlipTest, DeletingASlipRemovesItsInstalmentsAndBothRows)
{
    // A second stored slip shows that the delete goes by key and does not empty the tables.
    auto other = slip(30);
    ASSERT_TRUE(saved(*other));
    auto s = slip();
    s->lines.clear();
    s->appendPlan(100, 3, QDate(2024, 2, 1));
    ASSERT_TRUE(saved(*s));
    const double key = s->header.REFNO;
    ASSERT_EQ(instalments(key).size(), 3);

    CardSlip stored(session());
    // Destroying both objects lets go of their record locks before `stored` opens the slip, and
    // leaves the database as the only source of what it reads.
    other.reset();
    s.reset();
    ASSERT_TRUE(stored.open(key));
    EXPECT_EQ(amounts(stored), (QStringList{u"33.33"_s, u"33.33"_s, u"33.34"_s}));
    ASSERT_TRUE(stored.remove());
    EXPECT_TRUE(instalments(key).isEmpty());
    EXPECT_TRUE(accountRows(key).isEmpty());
    EXPECT_TRUE(bankRows(key).isEmpty());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KKM WHERE REFNO = :K"_s, {{u"K"_s, key}}).toInt(), 0);
    // The other slip keeps what it wrote.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KKM"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM BANKAH"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM CARIHAR"_s).toInt(), 1);
}

// The slip being edited holds its record lock: another workstation can
// neither open, save nor delete it until it is let go.
TEST_P(CardSlipTest, ASecondSessionCannotEditTheSlipBeingEdited)
{
    auto mine = slip();
    ASSERT_TRUE(saved(*mine));
    ASSERT_TRUE(mine->locked());
    const double key = mine->header.REFNO;

    auto other = newSession(u"8"_s);
    prepare(*other);
    {
        CardSlip theirs(*other);
        messages.clear();
        EXPECT_FALSE(theirs.open(key));
        EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());
        // Tries to save and delete through the object whose `open` was refused: neither may get
        // past the missing lock.
        theirs.setLineAmount(0, 70);
        EXPECT_FALSE(theirs.save());
        EXPECT_FALSE(theirs.remove());
    }
    // The stored amount is still 100, so the attempted 70 never reached KKH.
    EXPECT_EQ(instalments(key).value(0).section(u' ', -1), u"100"_s);

    // Ends the lock, after which the same second session can open the slip.
    mine.reset();
    CardSlip theirs(*other);
    EXPECT_TRUE(theirs.open(key));
}

// Another workstation on PostgreSQL: a slip saved while the card's delete
// holds the card waits for it and is then refused, writing nothing; a delete
// made while a slip's save holds the card waits and finds the slip.
TEST_P(CardSlipTest, ASlipAndItsCardsDeleteWaitForEachOther)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the writes by itself";
    const auto card = [&] {
        // Only BKODU is filled; the row stands for the card K0 in calls to `writeBankCardDelete`.
        auto row = std::make_unique<platform::MemoryDataset>();
        vexa::core::AlanlariOlustur(session(), u"BANKA"_s, *row);
        row->open();
        row->append();
        row->fieldByName(u"BKODU"_s).setValue(u"K0"_s);
        return row;
    };
    // What the step was refused with, once it waited for the other transaction.
    const auto timed = [&](const std::function<QString()> &step) {
        QElapsedTimer timer;
        timer.start();
        messages.clear();
        const QString refused = step();
        // The bound is below the 500 ms hold because part of the hold may pass before the timer
        // starts, for example while the slip is built.
        EXPECT_GE(timer.elapsed(), 300) << "it waited for the other transaction";
        return refused;
    };
    {
        // Declared before `deleting`, whose work refers to it, so it is destroyed after the
        // workstation.
        const auto deleted = card();
        vexa::testing::HoldingWorkstation deleting(
            firm().settings(),
            [&](vexa::core::Session &s) {
                vexa::treasury::writeBankCardDelete(s, *deleted);
                s.DBConn.exec(u"DELETE FROM BANKA WHERE BKODU = 'K0'"_s);
            },
            std::chrono::milliseconds(500));
        auto s = slip();
        s->header.BKODU = u"K0"_s;
        EXPECT_TRUE(timed([&] { return s->save() ? QString() : messages.lastText(); })
                        .contains(vexa::treasury::messages::BankCodeMissing))
            << qPrintable(messages.lastText());
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KKM"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM BANKAH"_s).toInt(), 0);

    // The first half deleted K0, so the second needs it stored again.
    db().exec(u"INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD) VALUES ('K0', 'Kart 2', 'K', 'TL')"_s);
    {
        vexa::testing::HoldingWorkstation saving(
            firm().settings(),
            [&](vexa::core::Session &s) {
                // This session shares nothing with the fixture's, so its user, working date and
                // row registrations are set here before it can save a slip.
                prepare(s);
                s.KullaniciKodu = u"8"_s;
                s.Bugun = QDate(2024, 1, 10);
                vexa::accounts::registerTreasuryAccountRows(s.registry());
                CardSlip theirs(s);
                theirs.create();
                theirs.header.KODU = u"C1"_s;
                theirs.header.BKODU = u"K0"_s;
                theirs.setLineAmount(0, 10);
                ASSERT_TRUE(theirs.save()) << qPrintable(messages.lastText());
            },
            std::chrono::milliseconds(500));
        EXPECT_EQ(timed([&] {
                      try {
                          // `writeBankCardDelete` refuses by throwing, which skips the commit. A
                          // delete that went through would return an empty text and fail the
                          // comparison with the expected message.
                          platform::Transaction tx(session().DBConn);
                          vexa::treasury::writeBankCardDelete(session(), *card());
                          tx.commit();
                          return QString();
                      } catch (const vexa::platform::UserError &e) {
                          return e.text();
                      }
                  }),
                  vexa::treasury::messages::BankCardHasMovements);
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM KKM WHERE BKODU = 'K0'"_s).toInt(), 1);
}

} // namespace

// A TEST_P suite runs no tests until it is instantiated; this binds those above to the database
// backends.
VEXA_INSTANTIATE_BACKENDS(CardSlipTest);
