/*
 * Drives bank movements through the steps of the entry card without the card: `checkEntry` or
 * `checkErase` first, then `writeEntry` or `eraseEntry` inside a transaction. One movement can own
 * further rows: a counter row in BANKAH for a transfer between banks, cash lines in KASAH, and an
 * account row in CARIHAR. The cases save, change and delete movements, then compare those tables
 * as text lines. Refusals arrive as `Abort` with one message shown, and `save` and `erase` turn
 * them into false.
 */
#include "tests/accounts/accountmovementtest.h"

#include "accounts/movements/bankaccountrows.h"
#include "ledger/bankmovementchecks.h"
#include "platform/abort.h"
#include "platform/db/transaction.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankmovements.h"
#include "treasury/bank/bankmovementlist.h"

#include <functional>
#include <gtest/gtest.h>

using vexa::treasury::BankMovement;
using vexa::treasury::BankMovements;
using vexa::treasury::BankRow;
namespace bank = vexa::treasury::messages;
using namespace Qt::StringLiterals;

namespace {

/// The bank accounts B1 and B2 in TL, BU in USD and the credit cards K1 and
/// K2 in TL, the expense code M1, and a ledger that stops changes to a posted
/// movement (voucher 9 exists).
class BankMovementsTest : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        // The account rows and the ledger's checks belong to other modules and join in through the
        // session's registry, so they have to be registered before a case saves anything.
        vexa::accounts::registerTreasuryAccountRows(session().registry());
        vexa::ledger::registerBankMovementChecks(session().registry());
        // `BK` tells the two sorts apart: 'B' for a bank account, 'K' for a credit card. The rules
        // for kinds 45 and 46 depend on it.
        db().exec(u"INSERT INTO BANKA (BKODU, BK, DOVKOD) VALUES ('B1', 'B', 'TL'), ('B2', 'B', 'TL'), "
                  "('BU', 'B', 'USD'), ('K1', 'K', 'TL'), ('K2', 'K', 'TL')"_s);
        db().exec(u"INSERT INTO KASAMASRAF (MASKOD) VALUES ('M1')"_s);
        createTableOnce(u"MHFISM"_s, u"FISNO F 0"_s);
        db().exec(u"INSERT INTO MHFISM (FISNO) VALUES (9)"_s);
        // With this setting a movement whose voucher exists is refused, not just warned about.
        setParameter(u"MUH_ENT_KONT"_s, u"İşlemi durdur"_s);
    }

    /// A movement of kind `kind` on B1 that passes every check.
    static BankMovement movement(const QString &kind)
    {
        // Starts with the fields that every kind shares. `TUTAR` and `TUTARTL` are equal because
        // the account is in TL.
        BankMovement m;
        m.TARIH = day(3, 5);
        m.BKODU = u"B1"_s;
        m.ISLEMTUR = kind;
        m.TUTAR = 100;
        m.TUTARTL = 100;
        m.DOVKOD = u"TL"_s;
        m.KA = u"B"_s;
        m.ACIKLAMA = u"Hareket"_s;
        // A field that a kind does not take is refused just like a missing one, so each extra is
        // set only for its own kinds: a cash desk for 31, 32 and 41, an expense code for 41, a
        // counter bank for 33 and 34, a customer account for 35 and 36. Other kinds, such as 39 or
        // 45, get none of them.
        if (kind == QLatin1String("31") || kind == QLatin1String("32") || kind == QLatin1String("41"))
            m.KASAKOD = u"KASA"_s;
        if (kind == QLatin1String("41"))
            m.MASKOD = u"M1"_s;
        if (kind == QLatin1String("33") || kind == QLatin1String("34"))
            m.KHBKODU = u"B2"_s;
        if (kind == QLatin1String("35") || kind == QLatin1String("36"))
            m.KODU = u"C1"_s;
        return m;
    }

    /// The card's save without the card; false: refused, the message shown.
    /// `meanwhile` runs between the checks and the write, as another
    /// workstation would.
    bool save(BankMovement &m, const std::function<void()> &meanwhile = {})
    {
        BankMovements movements(session());
        // `load` gives a movement with `BREFNO` 0 when nothing is stored under the key, so a
        // movement not saved before counts as new.
        const BankRow row = movements.load(m.BREFNO).BREFNO != 0 ? BankRow::Stored : BankRow::New;
        try {
            // Runs before the transaction opens, so a refusal here has written nothing.
            movements.checkEntry(m);
            if (meanwhile)
                meanwhile();
            vexa::platform::Transaction tx(session().DBConn);
            // Works on the caller's object: afterwards `m` holds its own key and, for a pair, the
            // counter row's key, currency and amount. The cases read these back.
            movements.writeEntry(m, row);
            tx.commit();
        } catch (const vexa::platform::Abort &) {
            // An `Abort` from `writeEntry` leaves the block before `commit`, so the transaction
            // ends without keeping its writes. Any other exception passes through and fails the
            // test.
            return false;
        }
        return true;
    }

    bool erase(const BankMovement &m, const std::function<void()> &meanwhile = {})
    {
        BankMovements movements(session());
        try {
            movements.checkErase(m);
            if (meanwhile)
                meanwhile();
            vexa::platform::Transaction tx(session().DBConn);
            // Loads the row again inside the transaction, so the deletion works on what is stored
            // now and not on the caller's older copy.
            movements.eraseEntry(movements.load(m.BREFNO));
            tx.commit();
        } catch (const vexa::platform::Abort &) {
            return false;
        }
        return true;
    }

    /// Every bank movement as "BREFNO BKODU ISLEMTUR BA HESTUR TUTAR DOVKOD TUTARTL KHBREFNO".
    QStringList bankRows()
    {
        // Does not list `MHFISNO` or `TARIH`, which the test of posted and out-of-period pairs
        // changes behind the back of this comparison.
        QStringList rows;
        vexa::platform::Query q(db(), u"SELECT BREFNO, BKODU, ISLEMTUR, BA, HESTUR, TUTAR, DOVKOD, TUTARTL, KHBREFNO "
                                      "FROM BANKAH ORDER BY BREFNO"_s);
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), q.text(u"BKODU"_s), q.text(u"ISLEMTUR"_s), q.text(u"BA"_s),
                                q.text(u"HESTUR"_s), number(q.value(5)), q.text(u"DOVKOD"_s), number(q.value(7)),
                                number(q.value(8))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    /// Every cash line as "BREFNO KASAKOD KODU BA TUTAR MASKOD CACIKLAMA" in key order.
    QStringList bankCashLines()
    {
        // Each line ends with `KA` as well. An empty `KODU` or `MASKOD` leaves two blanks in a
        // row, which the expected texts repeat.
        QStringList rows;
        vexa::platform::Query q(db(), u"SELECT BREFNO, KASAKOD, KODU, BA, TUTAR, MASKOD, CACIKLAMA, KA FROM KASAH "
                                      "ORDER BY KREFNO"_s);
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), q.text(u"KASAKOD"_s), q.text(u"KODU"_s), q.text(u"BA"_s),
                                number(q.value(4)), q.text(u"MASKOD"_s), q.text(u"CACIKLAMA"_s), q.text(u"KA"_s)}
                        .join(QLatin1Char(' '));
        return rows;
    }

    /// Every account row as "BREFNO KODU BA TUTAR DOVKOD TUTARTL KA ICINSI CACIKLAMA".
    QStringList accountRows()
    {
        QStringList rows;
        vexa::platform::Query q(db(), u"SELECT BREFNO, KODU, BA, TUTAR, DOVKOD, TUTARTL, KA, ICINSI, CACIKLAMA "
                                      "FROM CARIHAR ORDER BY CREFNO"_s);
        q.exec();
        while (q.next())
            rows << QStringList{number(q.value(0)), q.text(u"KODU"_s), q.text(u"BA"_s), number(q.value(3)),
                                q.text(u"DOVKOD"_s), number(q.value(5)), q.text(u"KA"_s), q.text(u"ICINSI"_s),
                                q.text(u"CACIKLAMA"_s)}
                        .join(QLatin1Char(' '));
        return rows;
    }

    // Spells a key as the expected lines need it. `QString::number` keeps six significant digits,
    // so whole keys up to 999999 print in full.
    static QString key(double k) { return QString::number(k); }
};

TEST_P(BankMovementsTest, ATransferToAForeignAccountNeedsItsAmountAndWritesTheCounterRowInItsCurrency)
{
    BankMovement m = movement(u"33"_s);
    m.KHBKODU = u"BU"_s;
    // 100 TL go to an account in USD and `KHTUTAR` is still 0. The amount to be credited is not
    // worked out from a rate, so the save is refused.
    EXPECT_FALSE(save(m));
    EXPECT_EQ(messages.takeTexts(), QStringList{bank::TransferAmountMissing});
    EXPECT_TRUE(bankRows().isEmpty());

    m.KHTUTAR = 3;
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    EXPECT_GT(m.KHBREFNO, 0);
    EXPECT_EQ(m.KHDOVKOD, u"USD"_s);
    // The rows point at each other by key. The counter row takes the opposite kind and side, 34
    // and B against 33 and A, and holds 3 USD but the same 100 in local money.
    EXPECT_EQ(bankRows(), QStringList({key(m.BREFNO) + u" B1 33 A ACHS 100 TL 100 "_s + key(m.KHBREFNO),
                                       key(m.KHBREFNO) + u" BU 34 B BCHS 3 USD 100 "_s + key(m.BREFNO)}));

    // Between two accounts of one currency the counter amount is the amount.
    BankMovement same = movement(u"33"_s);
    // A wrong counter amount on purpose: B1 and B2 are both in TL, so the 7 is overwritten with
    // 100, in the object and in the stored row.
    same.KHTUTAR = 7;
    ASSERT_TRUE(save(same)) << qPrintable(messages.lastText());
    EXPECT_EQ(same.KHTUTAR, 100);
    EXPECT_EQ(BankMovements(session()).load(same.KHBREFNO).TUTAR, 100);
}

TEST_P(BankMovementsTest, SavingEitherRowOfAPairRewritesTheOtherAndDeletingEitherDeletesBoth)
{
    BankMovement primary = movement(u"33"_s);
    ASSERT_TRUE(save(primary)) << qPrintable(messages.lastText());
    // Edits the pair from its other end: the row loaded here is the kind 34 on B2.
    BankMovement counter = BankMovements(session()).load(primary.KHBREFNO);
    counter.TUTAR = counter.TUTARTL = 80;
    ASSERT_TRUE(save(counter)) << qPrintable(messages.lastText());
    // The counter row was stored after the first one, so a partner key above it can only be a
    // fresh one. Keys held for the first row, as in `primary`, are stale from here on.
    EXPECT_GT(counter.KHBREFNO, counter.BREFNO) << "the row it came from is written anew under a new key";
    EXPECT_EQ(bankRows(), QStringList({key(counter.BREFNO) + u" B2 34 B BCHS 80 TL 80 "_s + key(counter.KHBREFNO),
                                       key(counter.KHBREFNO) + u" B1 33 A ACHS 80 TL 80 "_s + key(counter.BREFNO)}));

    // Deletes through the partner this time, so both ends of the pair have been used.
    ASSERT_TRUE(erase(BankMovements(session()).load(counter.KHBREFNO))) << qPrintable(messages.lastText());
    EXPECT_TRUE(bankRows().isEmpty());
}

TEST_P(BankMovementsTest, AChangedKindDropsWhatTheOldKindWroteAndWritesWhatTheNewOneNeeds)
{
    BankMovement m = movement(u"33"_s);
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    m.ISLEMTUR = u"31"_s;
    // A deposit with a counter bank is refused, so the field has to be emptied along with the
    // change of kind.
    m.KHBKODU.clear();
    m.KASAKOD = u"KASA"_s;
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    EXPECT_EQ(m.KHBREFNO, 0);
    // The movement keeps its key and the counter row is gone. The side turns from A to B, as a
    // deposit brings money into the account.
    EXPECT_EQ(bankRows(), QStringList{key(m.BREFNO) + u" B1 31 B BCHS 100 TL 100 0"_s});
    EXPECT_EQ(bankCashLines(), QStringList{key(m.BREFNO) + u" KASA B1 B 100  Hareket B"_s});

    // A money transfer next: the cash line goes, the account row comes.
    m.ISLEMTUR = u"36"_s;
    // The cash desk belonged to the deposit; kind 36 works with the account in `KODU` instead.
    m.KASAKOD.clear();
    m.KODU = u"C1"_s;
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    EXPECT_TRUE(bankCashLines().isEmpty());
    // The account row's text is the movement's own with the bank code put before it, as
    // "(B1)Hareket".
    EXPECT_EQ(accountRows(), QStringList{key(m.BREFNO) + u" C1 B 100 TL 100 B F (B1)Hareket"_s});

    ASSERT_TRUE(erase(m)) << qPrintable(messages.lastText());
    EXPECT_TRUE(accountRows().isEmpty());
    EXPECT_TRUE(bankRows().isEmpty());
    // Exactly one deletion is logged, for the final erase. The counter row that vanished with the
    // first change of kind adds none.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'BANKAH' AND TIP = 'D'"_s).toInt(), 1);
}

TEST_P(BankMovementsTest, APaymentOrderWritesTwoOppositeCashRowsAndEditingReplacesBoth)
{
    BankMovement m = movement(u"41"_s);
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    // One order passes through the cash desk twice: side A names the bank B1, side B names no bank
    // but carries the expense code. The two amounts cancel out in the desk.
    const QString first = key(m.BREFNO) + u" KASA B1 A "_s;
    const QString second = key(m.BREFNO) + u" KASA  B "_s;
    EXPECT_EQ(bankCashLines(),
              QStringList({first + u"100  Hareket B"_s, second + u"100 M1 Hareket (Otm.Ödm M1 ) B"_s}));

    // The key stays the same, so the prefixes built above still match. Two lines, not four, show
    // that the old pair was replaced.
    m.TUTAR = m.TUTARTL = 60;
    ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankCashLines(), QStringList({first + u"60  Hareket B"_s, second + u"60 M1 Hareket (Otm.Ödm M1 ) B"_s}));
}

TEST_P(BankMovementsTest, AMoneyTransferWritesTheAccountRowInTheAccountsOwnCurrencyWhenGiven)
{
    // The account row takes `CHTUTAR` and `CHDOVKOD` when an amount is given: 50 USD, with 100 in
    // local money. With an amount of 0 the currency is ignored as well, and the row carries the
    // movement's own 100 TL.
    const struct
    {
        const char *name;
        const char *kind;
        double CHTUTAR;
        const char *CHDOVKOD;
        const char *row;
    } cases[] = {
        {"sent in the account's currency", "36", 50, "USD", "C1 B 50 USD 100 B F (B1)Hareket"},
        {"sent without one", "36", 0, "USD", "C1 B 100 TL 100 B F (B1)Hareket"},
        {"received", "35", 0, "", "C1 A 100 TL 100 B F (B1)Hareket"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bank movements of earlier cases may stay, but their account rows would show in the
        // comparison.
        db().exec(u"DELETE FROM CARIHAR"_s);
        BankMovement m = movement(QLatin1String(c.kind));
        m.CHTUTAR = c.CHTUTAR;
        m.CHDOVKOD = QLatin1String(c.CHDOVKOD);
        ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
        EXPECT_EQ(accountRows(), QStringList{key(m.BREFNO) + u' ' + QLatin1String(c.row)});
    }
}

TEST_P(BankMovementsTest, EachRuleOfTheKindsRefusesWithItsMessage)
{
    using Change = std::function<void(BankMovement &)>;
    // Each case starts from a movement that `movement` builds for its kind, and `change` breaks
    // one rule. Where the kind itself is refused, `change` is left empty. The counter code "B1 "
    // with a trailing blank still counts as the movement's own bank, so codes are compared without
    // such blanks.
    const struct
    {
        const char *name;
        const char *kind;
        Change change;
        QString shown;
    } cases[] = {
        {"another writer's row", "31", [](BankMovement &m) { m.KA = u"E"_s; }, bank::BankOtherSource},
        {"a bank voucher's row", "31", [](BankMovement &m) { m.BFISNO = 4; }, bank::BankVoucherRow},
        {"a collection at the bank", "57", {}, bank::BankCollectionHere},
        {"a customer's collection", "65", {}, bank::CustomerCollectionHere},
        {"a card sale", "42", {}, bank::CardSaleHere},
        {"no local amount", "31", [](BankMovement &m) { m.TUTARTL = 0; }, bank::BankMissingInformation},
        {"a kind that is none", "99", {}, bank::BankMissingInformation},
        {"a transfer without account", "35", [](BankMovement &m) { m.KODU.clear(); }, bank::AccountCodeMissing},
        {"an account on a deposit", "31", [](BankMovement &m) { m.KODU = u"C1"_s; }, bank::AccountCodeNotTaken},
        {"a pair without counter", "33", [](BankMovement &m) { m.KHBKODU.clear(); }, bank::CounterBankMissing},
        {"a pair with itself", "33", [](BankMovement &m) { m.KHBKODU = u"B1 "_s; }, bank::SameBanks},
        {"a counter on a deposit", "31", [](BankMovement &m) { m.KHBKODU = u"B2"_s; }, bank::CounterBankNotTaken},
        {"an expense on a deposit", "31", [](BankMovement &m) { m.MASKOD = u"M1"_s; }, bank::ExpenseCodeNotTaken},
        {"an order without expense", "41", [](BankMovement &m) { m.MASKOD.clear(); }, bank::ExpenseCodeMissing},
        {"another currency", "31", [](BankMovement &m) { m.DOVKOD = u"USD"_s; }, u"Banka kartı para birimi farklı"_s},
        {"a card transfer from a bank account", "45", [](BankMovement &m) { m.KHBKODU = u"B2"_s; },
         u"B1"_s + bank::UseCreditCard},
        {"a card transfer to a card", "45",
         [](BankMovement &m) {
             // The movement's own account is a card, as kind 45 demands, so the complaint can only
             // be about the counter side.
             m.BKODU = u"K1"_s;
             m.KHBKODU = u"K2"_s;
         },
         u"K2"_s + bank::UseBankAccount},
        {"a card collection into a card", "46",
         [](BankMovement &m) {
             // The own side is a bank account here, so the message about K1 concerns the counter
             // again.
             m.BKODU = u"B2"_s;
             m.KHBKODU = u"K1"_s;
         },
         u"K1"_s + bank::UseBankAccount},
        {"a deposit without cash desk", "31", [](BankMovement &m) { m.KASAKOD.clear(); }, bank::CashDeskMissing},
        {"a cash desk on a charge", "39", [](BankMovement &m) { m.KASAKOD = u"KASA"_s; }, bank::CashDeskNotTaken},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BankMovement m = movement(QLatin1String(c.kind));
        // An empty `std::function` throws when called, hence the test.
        if (c.change)
            c.change(m);
        EXPECT_FALSE(save(m));
        // One message and no more: the first broken rule ends the checks.
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
    }
    EXPECT_TRUE(bankRows().isEmpty());
}

TEST_P(BankMovementsTest, APairIsSavedOrDeletedOnlyWhileBothRowsAreOpenToChange)
{
    // Both changes hit the counter row only. The row being saved stays open, so a refusal proves
    // that its partner was looked at too.
    const struct
    {
        const char *name;
        const char *change;
        QString shown;
    } cases[] = {
        {"the other row posted", "UPDATE BANKAH SET MHFISNO = 9 WHERE BREFNO = :K", u"Muhasebe fiş kaydı vardır"_s},
        {"the other row outside the period", "UPDATE BANKAH SET TARIH = :D WHERE BREFNO = :K",
         u"Dönem dışı, işlem yapamazsınız"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the pair of the previous case, which is still posted or dated outside the
        // period.
        db().exec(u"DELETE FROM BANKAH"_s);
        BankMovement m = movement(u"33"_s);
        ASSERT_TRUE(save(m)) << qPrintable(messages.lastText());
        const QStringList before = bankRows();
        // Runs outside the transaction that `save` opens later, so the change stays stored when
        // the save is refused. The last two refusals below depend on that.
        const auto change = [&] {
            db().exec(QLatin1String(c.change),
                      {{u"K"_s, m.KHBREFNO}, {u"D"_s, vexa::platform::civilDateTime(QDate(2023, 5, 1))}});
        };
        // Changed after the checks, before the write: refused inside the
        // transaction.
        EXPECT_FALSE(save(m, change));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
        // Neither row was touched by the refused save: amounts, kinds and the links between the
        // two are as before.
        EXPECT_EQ(bankRows(), before);
        EXPECT_FALSE(erase(m, change));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
        // Changed before: refused by the checks.
        EXPECT_FALSE(save(m));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
        EXPECT_FALSE(erase(m));
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown});
        EXPECT_EQ(bankRows(), before);
    }
}

TEST_P(BankMovementsTest, TheBankModeListLeavesOutTheCreditCardKinds)
{
    // Written straight into the table, past all checks: one credit card kind on a card and one
    // deposit on a bank account.
    db().exec(u"INSERT INTO BANKAH (BREFNO, BKODU, ISLEMTUR, KA) VALUES (1, 'K1', '44', 'B'), (2, 'B1', '31', 'B')"_s);
    const auto listed = [this](bool creditCard, double brefno) {
        vexa::treasury::BankMovementOpening opening;
        opening.lKK = creditCard;
        // Narrows the list to a single key, so each count is 0 or 1 and tells whether that very
        // row is listed.
        opening.csorgu = vexa::platform::SqlCondition::equals(u"BREFNO"_s, brefno);
        const vexa::platform::SqlCondition condition = vexa::treasury::bankMovementCondition(session(), opening);
        // The text of the condition holds only placeholders, so its parameters have to travel with
        // it.
        return db().scalar(u"SELECT COUNT(*) FROM BANKAH"_s + condition.where(), condition.params()).toInt();
    };
    // The two modes exclude each other: the card row shows only with `lKK` set, the deposit only
    // without it.
    EXPECT_EQ(listed(false, 1), 0);
    EXPECT_EQ(listed(true, 1), 1);
    EXPECT_EQ(listed(false, 2), 1);
    EXPECT_EQ(listed(true, 2), 0);
}

VEXA_INSTANTIATE_BACKENDS(BankMovementsTest);

} // namespace
