/*
 * Takes vouchers through creation, line edits, saving, opening and deletion, and checks the stored
 * result with plain SQL. Edits normally go through setLineValue, which applies the account,
 * currency and side rules at once; tests of the save's own checks write the fields directly to get
 * past those rules. Messages are collected in `messages`, which also holds the answers to
 * questions, so answers must be queued before the call that asks. The tests of locking run a
 * second connection on another thread, or a second session, against the same database.
 */
#include "ledger/vouchers/journalvoucher.h"

#include "core/counters/documentnumbers.h"
#include "core/counters/documentnumberwidths.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "ledger/chart/codetrees.h"
#include "ledger/ledgerparameters.h"
#include "ledger/vouchers/vouchersources.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>

#include <QThread>
#include <future>

using namespace vexa;
using namespace Qt::StringLiterals;
using ledger::JournalVoucher;
using ledger::LineField;
namespace type = ledger::voucherType;

namespace {

class JournalVoucherTest : public vexa::testing::SessionTest
{
protected:
    // The base class must run first because it provides the session and the database. A skip
    // raised there only ends the base SetUp, so it has to be tested here before anything is
    // written.
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        prepare(session());
        // Accounts 100 and 120 are headers with a blank ALT. Those marked X are lowest-level
        // accounts, the only kind a voucher line may use.
        db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, USTHESAPKODU, ALT) VALUES "
                  "('100', NULL, ''), ('100.01', '100', 'X'), ('120', NULL, ''), ('120.01', '120', 'X'), "
                  "('320.01', NULL, 'X'), ('391.01', NULL, 'X'), ('600.01', NULL, 'X'), ('770.01', NULL, 'X')"_s);
        // Currencies and the two users are deleted before they are inserted, so the tests start
        // from known rows whatever the schema came with. User 8 is the second workstation's.
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('USD')"_s);
        db().exec(u"DELETE FROM KULLAN WHERE KNO IN ('7', '8')"_s);
        db().exec(u"INSERT INTO KULLAN (KNO) VALUES ('7'), ('8')"_s);
        // The cash vouchers take their first line's account from this parameter, so it has to name
        // a lowest-level account of the chart above.
        setParameter(u"MUH_KASAKODU"_s, u"100.01"_s);
    }

    void exec(const char *sql, const platform::SqlParams &params = {}) { db().exec(QString::fromUtf8(sql), params); }

    // Formats and the working period belong to a session, not to the database, so a second session
    // needs this call as well. Amounts round to 2 decimals, TL is the local currency and the
    // period is the year 2024.
    static void prepare(core::Session &s)
    {
        core::Formats &f = s.slot<core::Formats>();
        f.CarDec = 2;
        f.DovKod1 = u"TL"_s;
        s.DonemBaslangic = QDate(2024, 1, 1);
        s.DonemBitis = QDate(2024, 12, 31);
    }

    /// A line of `voucher` with the account and one side's amount, through the line rules.
    static void line(JournalVoucher &voucher, const QString &account, double debit, double credit)
    {
        // The account is set before the amount, as a user would enter them. A side of 0 is left
        // untouched instead of being set, because an edit of one side also acts on the other.
        voucher.appendLine();
        const int row = int(voucher.lines.size()) - 1;
        voucher.setLineValue(row, LineField::HESAPKODU, account);
        if (debit != 0)
            voucher.setLineValue(row, LineField::BORC, debit);
        if (credit != 0)
            voucher.setLineValue(row, LineField::ALACAK, credit);
    }

    /// A new journal voucher whose first line debits `account`.
    void journal(JournalVoucher &v, const QString &account, double debit)
    {
        // A new voucher already has one blank line, which is filled here. Further lines come from
        // line(), which appends.
        v.create(type::Journal);
        v.setLineValue(0, LineField::HESAPKODU, account);
        v.setLineValue(0, LineField::BORC, debit);
    }

    QStringList storedLines(double fisNo)
    {
        // Each row comes back as its columns joined by "|". BA is the side, 0 for debit and 1 for
        // credit, so "2|600.01|1|0|50" is a credit of 50 on the second line.
        return rows(u"SELECT SATIRNO, HESAPKODU, BA, BORCTL, ALACAKTL FROM MHFISH WHERE FISNO = :F ORDER BY SATIRNO"_s,
                    {{u"F"_s, fisNo}});
    }
};

// A foreign line follows its rate both ways, and the local currency keeps
// the rate at 1 and the local amounts as they were.
TEST_P(JournalVoucherTest, AForeignLineConvertsItsAmountsAtTheRate)
{
    // At a rate of 2.5 a foreign 100 gives a local 250, and a local 250 gives back 100. The last
    // case divides instead of multiplying: a local 100 becomes 100 / 2.5 = 40 in the foreign
    // currency.
    const struct
    {
        const char *name;
        LineField field;
        double value;
        double borc, alacak, borctl, alacaktl;
    } cases[] = {
        {"debit", LineField::BORC, 100, 100, 0, 250, 0},
        {"local debit", LineField::BORCTL, 250, 100, 0, 250, 0},
        {"credit", LineField::ALACAK, 100, 0, 100, 0, 250},
        {"local credit", LineField::ALACAKTL, 250, 0, 100, 0, 250},
        {"odd local amount", LineField::BORCTL, 100, 40, 0, 100, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JournalVoucher v(session());
        v.create(type::Journal);
        // The currency and rate are set before any amount, since each amount is converted at the
        // rate the line has at that moment.
        v.setLineValue(0, LineField::HESAPKODU, u"120.01"_s);
        v.setLineValue(0, LineField::DOVKOD, u"USD"_s);
        v.setLineValue(0, LineField::DOVKUR, 2.5);
        // The other side first, so that the edit must clear it.
        v.setLineValue(0, c.field == LineField::BORC || c.field == LineField::BORCTL ? LineField::ALACAK : LineField::BORC, 7);
        v.setLineValue(0, c.field, c.value);
        const ledger::VoucherLine &l = v.lines[0];
        EXPECT_DOUBLE_EQ(l.BORC, c.borc);
        EXPECT_DOUBLE_EQ(l.ALACAK, c.alacak);
        EXPECT_DOUBLE_EQ(l.BORCTL, c.borctl);
        EXPECT_DOUBLE_EQ(l.ALACAKTL, c.alacaktl);
    }

    JournalVoucher v(session());
    v.create(type::Journal);
    v.setLineValue(0, LineField::HESAPKODU, u"120.01"_s);
    v.setLineValue(0, LineField::DOVKOD, u"USD"_s);
    v.setLineValue(0, LineField::DOVKUR, 2.5);
    v.setLineValue(0, LineField::BORC, 100);
    // Going back to TL resets the rate without converting again. The local debit stays 250
    // although 100 at a rate of 1 would be 100, so an amount already posted in TL is not lost.
    v.setLineValue(0, LineField::DOVKOD, u"TL"_s);
    EXPECT_DOUBLE_EQ(v.lines[0].DOVKUR, 1);
    EXPECT_DOUBLE_EQ(v.lines[0].BORC, 100);
    EXPECT_DOUBLE_EQ(v.lines[0].BORCTL, 250);
}

// A cash voucher's first line is the cash account's, its other lines never
// are; a receipt takes no credit on the cash line, a payment no debit on a
// cash account. A refused account is cleared, a refused amount set to 0.
TEST_P(JournalVoucherTest, CashVouchersKeepTheCashAccountOnTheirFirstLine)
{
    JournalVoucher receipt(session());
    receipt.create(type::CashReceipt);
    ASSERT_EQ(receipt.lines.size(), 1);
    EXPECT_EQ(receipt.lines[0].HESAPKODU, u"100.01"_s);

    // A refusal must both throw and show exactly one message. Older messages are cleared first,
    // and takeTexts() empties the list again, so that the check at the end of the test sees only
    // what came later.
    const auto refused = [&](JournalVoucher &v, int row, LineField field, const QVariant &value, const QString &message) {
        messages.clear();
        EXPECT_THROW(v.setLineValue(row, field, value), platform::Abort);
        EXPECT_EQ(messages.takeTexts(), QStringList{message});
    };
    refused(receipt, 0, LineField::HESAPKODU, u"120.01"_s, u"Lütfen kasa hesabı seçiniz"_s);
    EXPECT_TRUE(receipt.lines[0].HESAPKODU.isEmpty());
    // The refusal left the account blank, so the cash account has to be entered again before the
    // amount rules can be tried. Entering it also fills in the payment type.
    receipt.setLineValue(0, LineField::HESAPKODU, u"100.01"_s);
    EXPECT_EQ(receipt.lines[0].ODEMETURU, u"Nakit"_s);
    refused(receipt, 0, LineField::ALACAK, 50, u"Lütfen değer girmeyiniz"_s);
    EXPECT_EQ(receipt.lines[0].ALACAK, 0);
    receipt.appendLine();
    refused(receipt, 1, LineField::HESAPKODU, u"100.01"_s, u"Lütfen kasa hesabı seçmeyiniz"_s);
    EXPECT_TRUE(receipt.lines[1].HESAPKODU.isEmpty());
    // The credit refused on the cash line is accepted on the counter line. In the local currency
    // the rate is 1, so 50 is also the local amount.
    receipt.setLineValue(1, LineField::HESAPKODU, u"120.01"_s);
    receipt.setLineValue(1, LineField::ALACAK, 50);
    EXPECT_EQ(receipt.lines[1].ALACAKTL, 50);

    JournalVoucher payment(session());
    payment.create(type::CashPayment);
    // A payment mirrors the receipt: money leaves the cash account, so its cash line takes a
    // credit and refuses the debit.
    refused(payment, 0, LineField::BORC, 50, u"Lütfen değer girmeyiniz"_s);
    EXPECT_EQ(payment.lines[0].BORC, 0);
    payment.setLineValue(0, LineField::ALACAK, 50);
    EXPECT_EQ(payment.lines[0].ALACAKTL, 50);
    payment.appendLine();
    payment.setLineValue(1, LineField::HESAPKODU, u"320.01"_s);
    payment.setLineValue(1, LineField::BORC, 50);
    EXPECT_EQ(payment.lines[1].BORCTL, 50);
    // Everything accepted since the last refusal was accepted silently.
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

// Totals are compared as CAR_DEC rounds them, and the balance is kept on
// its side, a credit excess with its sign.
TEST_P(JournalVoucherTest, TheTotalsBalanceInTheirRoundedDecimals)
{
    JournalVoucher v(session());
    v.create(type::Journal);
    // The amounts are written straight into the fields, with the local amount set by hand because
    // no conversion runs. The sides differ by 0.003, but both round to 100.00, so the voucher
    // balances and 100 is stored.
    v.lines[0].HESAPKODU = u"120.01"_s;
    v.lines[0].BORC = v.lines[0].BORCTL = 100.004;
    v.appendLine();
    v.lines[1].HESAPKODU = u"600.01"_s;
    v.lines[1].ALACAK = v.lines[1].ALACAKTL = 100.001;
    ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT TBORCTL, TALACAKTL, TBORCTLBAKIYE, TALACAKTLBAKIYE FROM MHFISM"_s),
              QStringList{u"100|100|0|0"_s});

    // The balance is debit minus credit. 60 - 100 = -40 goes to the credit column with its minus
    // sign and 100 - 60 = 40 to the debit column, while the other column stays 0.
    const struct
    {
        double debit, credit, debitBalance, creditBalance;
    } cases[] = {{60, 100, 0, -40}, {100, 60, 40, 0}};
    for (const auto &c : cases) {
        JournalVoucher u(session());
        u.create(type::Journal);
        u.setLineValue(0, LineField::HESAPKODU, u"120.01"_s);
        u.setLineValue(0, LineField::BORC, c.debit);
        line(u, u"600.01"_s, 0, c.credit);
        // The header is read without a save, so the totals must already follow each line edit.
        EXPECT_EQ(u.header.TBORCTLBAKIYE, c.debitBalance);
        EXPECT_EQ(u.header.TALACAKTLBAKIYE, c.creditBalance);
    }
}

// No type stores a voucher whose sides differ, whatever is answered.
TEST_P(JournalVoucherTest, AnUnbalancedVoucherOfAnyTypeIsRefused)
{
    for (const QString &t : {type::Opening, type::CashReceipt, type::CashPayment, type::Journal, type::Special,
                             type::ExchangeDifference, type::Closing}) {
        SCOPED_TRACE(qPrintable(t));
        JournalVoucher v(session());
        v.create(t);
        // The cash types keep the line that create() made, because it has to carry the cash
        // account. A receipt debits it and a payment credits it, so the unequal amount goes on the
        // counter line.
        if (t == type::CashReceipt) {
            v.setLineValue(0, LineField::BORC, 100);
            line(v, u"600.01"_s, 0, 99.99);
        } else if (t == type::CashPayment) {
            v.setLineValue(0, LineField::ALACAK, 100);
            line(v, u"320.01"_s, 99.99, 0);
        } else {
            // The other types drop the lines create() made, so that only the two amounts below
            // count. 100 against 99.99 is the smallest difference that two decimals can show.
            v.lines.clear();
            line(v, u"120.01"_s, 100, 0);
            line(v, u"600.01"_s, 0, 99.99);
        }
        messages.clear();
        // Yes is queued for more than one question, so a save that merely asked about the
        // difference would go through and fail the test.
        for (int i = 0; i < 3; ++i)
            messages.answer(core::mesajSonucu::Evet);
        EXPECT_FALSE(v.save());
        EXPECT_EQ(messages.lastText(), ledger::unbalancedVoucherMessage());
    }
    // Checked once after all types: neither a header nor a line may remain from any of the refused
    // saves.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 0);
}

// The lines' checks refuse with their messages before anything is written.
TEST_P(JournalVoucherTest, TheSaveRefusesAVoucherItsChecksFind)
{
    // Each case breaks one thing by writing the field directly. setLineValue would correct or
    // refuse some of these values at once, and the save's own check would never see them.
    const struct
    {
        const char *name;
        std::function<void(JournalVoucher &)> spoil;
        QString message;
    } cases[] = {
        {"no lines", [](JournalVoucher &v) { v.lines.clear(); }, u"Hareket girilmemiş"_s},
        {"both sides", [](JournalVoucher &v) { v.lines[0].ALACAK = 5; }, u"Borç veya Alacak rakamı giriniz"_s},
        {"no amount", [](JournalVoucher &v) { v.lines[0].BORC = 0; }, u"Borç veya Alacak rakamı giriniz"_s},
        {"both local sides", [](JournalVoucher &v) { v.lines[0].ALACAKTL = 5; }, u"Dövizli Borç veya Alacak rakamı giriniz"_s},
        {"no rate", [](JournalVoucher &v) { v.lines[0].DOVKUR = 0; }, u"Döviz kurunu 0 veya daha küçük girmeyiniz"_s},
        {"header account", [](JournalVoucher &v) { v.lines[0].HESAPKODU = u"120"_s; }, u"Alt seviye hesap kodu giriniz\r\n120"_s},
        {"outside the period", [](JournalVoucher &v) { v.header.TARIH = QDate(2023, 12, 31); }, u"Dönem dışı, işlem yapamazsınız"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JournalVoucher v(session());
        // The voucher is valid and balanced at 10 before it is spoiled, so the expected message
        // can only come from the spoiled field.
        journal(v, u"120.01"_s, 10);
        line(v, u"600.01"_s, 0, 10);
        c.spoil(v);
        messages.clear();
        EXPECT_FALSE(v.save());
        EXPECT_EQ(messages.lastText(), c.message);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);
}

// Every save stores the lines anew: fresh keys, numbered from 1 in the
// order MUH_FISSIRA gives, the side from the amount. The order takes the
// side each line was read with, none yet for a line typed since.
TEST_P(JournalVoucherTest, EachSaveRenumbersTheLinesUnderNewKeys)
{
    // All three lines are new at the first save and have no side yet, so the account code alone
    // orders them: 120.01, 600.01, 770.01. The debits of 30 and 20 balance the credit of 50.
    setParameter(u"MUH_FISSIRA"_s, u"Hesap Kodu"_s);
    JournalVoucher v(session());
    journal(v, u"770.01"_s, 30);
    line(v, u"600.01"_s, 0, 50);
    line(v, u"120.01"_s, 20, 0);
    ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
    EXPECT_EQ(storedLines(v.header.FISNO),
              (QStringList{u"1|120.01|0|20|0"_s, u"2|600.01|1|0|50"_s, u"3|770.01|0|30|0"_s}));
    const QStringList firstKeys = rows(u"SELECT REFNO FROM MHFISH ORDER BY REFNO"_s);

    // The save has left the lines in their stored order, so row 0 is now 120.01 and not the 770.01
    // typed first. The new debit of 20 on 391.01 restores the balance.
    v.removeLine(0);
    line(v, u"391.01"_s, 20, 0);
    ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
    // Now the side decides before the code. 391.01 was typed since the last save and has no side,
    // 770.01 was read as a debit and 600.01 as a credit, so 600.01 comes last despite its lower
    // code.
    EXPECT_EQ(storedLines(v.header.FISNO),
              (QStringList{u"1|391.01|0|20|0"_s, u"2|770.01|0|30|0"_s, u"3|600.01|1|0|50"_s}));
    for (const QString &key : rows(u"SELECT REFNO FROM MHFISH"_s))
        EXPECT_FALSE(firstKeys.contains(key)) << qPrintable(key);
    // The header keeps its row: the second save updates it, and only the lines are replaced.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 1);
}

// The next number follows the largest all-digit one, zero-filled to
// MHEVRCHRSAY; a number another voucher carries is refused, a blank one or
// one of ten X never clashes.
TEST_P(JournalVoucherTest, TheDocumentNumberIsTheNextOneAndNeverRepeats)
{
    // The width parameter has to be registered for MHFISM before a voucher is created, since
    // create() proposes the number. Of the stored numbers only 41 is all digits, so the next one
    // is 42.
    session().registry().part<core::DocumentNumberWidths>().add(u"MHFISM"_s, ledger::parameters::VoucherNumberWidth);
    exec("INSERT INTO MHFISM (FISNO, EVRAKNO) VALUES (1, '41'), (2, 'A99'), (3, 'XXXXXXXXXX1'), (4, '')");
    // Width 6 fills 42 up to 000042, while width 0 adds no zeros.
    for (const auto &[width, number] : {std::pair{"6", "000042"}, std::pair{"0", "42"}}) {
        setParameter(u"MHEVRCHRSAY"_s, QString::fromLatin1(width));
        JournalVoucher v(session());
        v.create(type::Journal);
        EXPECT_EQ(v.header.EVRAKNO, QString::fromLatin1(number));
    }
    // Vouchers with the first three numbers exist already, yet only 41 counts as a clash. 43 is
    // simply unused.
    const struct
    {
        const char *number;
        bool saved;
    } cases[] = {{"41", false}, {"XXXXXXXXXX1", true}, {"", true}, {"43", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        JournalVoucher v(session());
        journal(v, u"120.01"_s, 10);
        line(v, u"600.01"_s, 0, 10);
        // The number proposed by create() is replaced after the voucher is filled, so the save has
        // to test what the header carries at that moment.
        v.header.EVRAKNO = QString::fromLatin1(c.number);
        messages.clear();
        EXPECT_EQ(v.save(), c.saved);
        if (!c.saved) {
            EXPECT_EQ(messages.lastText(), u"Evrak no mevcut"_s);
        }
    }
}

// A workstation storing the number meanwhile holds the numbering lock: the
// save waits for it and then finds the number taken, inside its transaction.
TEST_P(JournalVoucherTest, TheNumberIsTestedUnderTheNumberingLockInsideTheSave)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the saves by itself";
    // The voucher is complete before the other workstation starts, so the save is the only step
    // that overlaps with it.
    JournalVoucher v(session());
    journal(v, u"120.01"_s, 10);
    line(v, u"600.01"_s, 0, 10);
    v.header.EVRAKNO = u"77"_s;
    // Tells this thread that the other row is written but not yet committed. It is declared before
    // the task that refers to it, so it outlives that task.
    std::promise<void> stored;
    auto other = std::async(std::launch::async, [settings = firm().settings(), &stored] {
        platform::Database db;
        db.open(settings);
        platform::Transaction tx(db);
        // Called for the numbering lock it takes, which tx then holds; the answer is not used. 900
        // is the key of the voucher about to be stored.
        core::documentNumberTaken(db, u"MHFISM"_s, u"EVRAKNO"_s, u"77"_s, {u"FISNO"_s}, {}, {QVariant(900.0)});
        db.exec(u"INSERT INTO MHFISM (FISNO, EVRAKNO) VALUES (900, '77')"_s);
        stored.set_value();
        // The lock is held for a while after the signal, so the save below starts while the row is
        // uncommitted and invisible to it. A test made before waiting for the lock would find 77
        // free.
        QThread::msleep(400);
        tx.commit();
    });
    stored.get_future().wait();
    messages.clear();
    EXPECT_FALSE(v.save());
    other.get();
    EXPECT_EQ(messages.lastText(), u"Evrak no mevcut"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 0);
}

// An account deleted by another workstation while the voucher was checked:
// the save waits for the chart's lock and finds the account gone.
TEST_P(JournalVoucherTest, AnAccountDeletedMeanwhileIsFoundGoneUnderTheChartsLock)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's one writer serialises the saves by itself";
    // Account 600.01 still exists while the lines are entered, so only a check repeated during the
    // save can find it missing.
    JournalVoucher v(session());
    journal(v, u"120.01"_s, 10);
    line(v, u"600.01"_s, 0, 10);
    std::promise<void> deleted;
    auto other = std::async(std::launch::async, [settings = firm().settings(), &deleted] {
        platform::Database db;
        db.open(settings);
        platform::Transaction tx(db);
        // The chart's lock is taken before the delete and held until the commit. The signal comes
        // after both, so the save is sure to meet a chart that is being changed.
        ledger::lockCodeTree(db, ledger::CodeTree::accounts());
        db.exec(u"DELETE FROM MHHESAPPLAN WHERE HESAPKODU = '600.01'"_s);
        deleted.set_value();
        QThread::msleep(400);
        tx.commit();
    });
    deleted.get_future().wait();
    messages.clear();
    EXPECT_FALSE(v.save());
    other.get();
    // The message names the deleted account, which shows that the save failed on the fresh look at
    // the chart and not on a lock timeout or a database error.
    EXPECT_EQ(messages.lastText(), u"Alt seviye hesap kodu giriniz\r\n600.01"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 0);
}

// The voucher being edited holds its record lock: another workstation can
// neither open nor save it until it is let go.
TEST_P(JournalVoucherTest, ASecondSessionCannotEditTheVoucherBeingEdited)
{
    // Held by pointer so that the voucher can be closed in the middle of the test. The record lock
    // lives as long as the object does.
    auto mine = std::make_unique<JournalVoucher>(session());
    journal(*mine, u"120.01"_s, 10);
    line(*mine, u"600.01"_s, 0, 10);
    ASSERT_TRUE(mine->save()) << qPrintable(messages.lastText());
    // A voucher that has just been saved for the first time stays open for editing, so it must
    // hold the lock without being opened again.
    ASSERT_TRUE(mine->locked());
    const double fisNo = mine->header.FISNO;

    auto other = newSession(u"8"_s);
    prepare(*other);
    {
        // A refused open still loads the voucher, so it can be looked at without being locked.
        // This copy is closed at the end of the block, before the lock is let go.
        JournalVoucher theirs(*other);
        messages.clear();
        EXPECT_FALSE(theirs.open(fisNo));
        EXPECT_FALSE(theirs.locked());
        EXPECT_TRUE(messages.lastText().startsWith(u"Kayıt şu an kullanımdadır."_s)) << qPrintable(messages.lastText());
        ASSERT_EQ(theirs.lines.size(), 2);
        // Both sides change to 99 so that the voucher still balances. The save can then only be
        // refused for the missing lock.
        theirs.lines[0].BORC = theirs.lines[0].BORCTL = 99;
        theirs.lines[1].ALACAK = theirs.lines[1].ALACAKTL = 99;
        EXPECT_FALSE(theirs.save());
        EXPECT_FALSE(theirs.remove());
    }
    EXPECT_EQ(rows(u"SELECT TBORCTL FROM MHFISM"_s), QStringList{u"10"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 2);

    mine.reset();
    JournalVoucher theirs(*other);
    EXPECT_TRUE(theirs.open(fisNo)) << "let go once the first workstation's voucher closed";
}

// Deleting a posted voucher frees its invoices in the transaction that
// deletes its lines: a failing release keeps the voucher and its invoices.
TEST_P(JournalVoucherTest, DeletingAPostedVoucherFreesItsSourcesInOneTransaction)
{
    // Maps the source kind F to the table whose MHFISNO points at the voucher. Deleting a voucher
    // with that KAYNAK sets those references to 0.
    auto &sources = session().registry().part<ledger::VoucherSources>();
    sources.add(u"F"_s, u"STKFIS"_s);
    JournalVoucher v(session());
    journal(v, u"120.01"_s, 10);
    line(v, u"600.01"_s, 0, 10);
    v.header.KAYNAK = u"F"_s;
    // A voucher with a source asks two questions before it is changed, and the answers are used in
    // the order queued. The same pair is needed again for each removal.
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());
    const double fisNo = v.header.FISNO;
    // Two invoices belong to this voucher. The third points at voucher 999 and must come through
    // every step unchanged.
    exec("INSERT INTO STKFIS (FISNO, MHFISNO) VALUES (501, :M), (502, :M), (503, 999)", {{u"M"_s, fisNo}});

    // Adding F again replaces its earlier release. This one frees the invoices first and fails
    // afterwards on a table that does not exist, so the update has to be rolled back for the
    // counts below to hold.
    sources.add(u"F"_s, [](platform::Database &db, double voucher) {
        db.exec(u"UPDATE STKFIS SET MHFISNO = 0 WHERE MHFISNO = :M"_s, {{u"M"_s, voucher}});
        db.exec(u"UPDATE NOSUCHTABLE SET MHFISNO = 0"_s);
    });
    messages.clear();
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_FALSE(v.remove());
    EXPECT_TRUE(messages.lastText().startsWith(u"İptal işlemi tamamlanamadı"_s)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE MHFISNO > 0 AND MHFISNO <> 999"_s), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 2);

    // The working release is put back before the next attempts, since the failed removal has left
    // the voucher in place and it can be removed again.
    sources.add(u"F"_s, u"STKFIS"_s);
    messages.clear();
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_FALSE(v.remove()) << "the source question answered No";
    messages.answer(core::mesajSonucu::Tamam);
    messages.answer(core::mesajSonucu::Evet);
    EXPECT_TRUE(v.remove()) << qPrintable(messages.lastText());
    EXPECT_EQ(rows(u"SELECT FISNO, MHFISNO FROM STKFIS ORDER BY FISNO"_s),
              (QStringList{u"501|0"_s, u"502|0"_s, u"503|999"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISH"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHFISM"_s), 0);
}

// The closing voucher closes what the working period posted, special
// vouchers and other years left out, and balances as built; once one
// exists the next starts empty.
TEST_P(JournalVoucherTest, TheClosingVoucherClosesTheWorkingPeriodBalanced)
{
    // Only lines are inserted, since the closing voucher is built from MHFISH. Account 120.01 has
    // 150 - 30 = 120 in debit and 600.01 has 150 - 30 = 120 in credit. The lines of kind 55 and
    // those of 2023 would add other accounts if they were counted.
    exec("INSERT INTO MHFISH (REFNO, FISNO, FISTURU, TARIH, HESAPKODU, BORCTL, ALACAKTL) VALUES "
         "(1, 1, '54', '2024-02-01', '120.01', 150, 0), (2, 1, '54', '2024-02-01', '600.01', 0, 150), "
         "(3, 2, '54', '2024-05-01', '600.01', 30, 0), (4, 2, '54', '2024-05-01', '120.01', 0, 30), "
         "(5, 3, '55', '2024-06-01', '770.01', 500, 0), (6, 3, '55', '2024-06-01', '120.01', 0, 500), "
         "(7, 4, '54', '2023-06-01', '391.01', 80, 0), (8, 4, '54', '2023-06-01', '320.01', 0, 80)");
    JournalVoucher v(session());
    v.create(type::Closing);
    EXPECT_EQ(messages.lastText(), u"Kapanış fişi oluşturuldu, kontrol edip kaydediniz"_s);
    QStringList built;
    for (const ledger::VoucherLine &l : std::as_const(v.lines))
        built << l.HESAPKODU + u'|' + QString::number(l.BORCTL) + u'|' + QString::number(l.ALACAKTL);
    // Each account gets its balance on the opposite side, which brings it to zero: 120.01 is
    // credited and 600.01 debited with 120.
    EXPECT_EQ(built, (QStringList{u"120.01|0|120"_s, u"600.01|120|0"_s}));
    EXPECT_EQ(v.debitTotal(), v.creditTotal());
    ASSERT_TRUE(v.save()) << qPrintable(messages.lastText());

    // The saved closing voucher is what stops a second one from being built. The next one has just
    // the blank line of any new voucher.
    JournalVoucher next(session());
    next.create(type::Closing);
    ASSERT_EQ(next.lines.size(), 1);
    EXPECT_TRUE(next.lines[0].HESAPKODU.isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(JournalVoucherTest);

} // namespace
