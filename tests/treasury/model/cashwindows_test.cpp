// The rules of the cash windows and the expense records on both backends: a
// hand-entered cash line's save refused at each of its checks in turn, its
// direction taken from the movement code; a transfer stored as two lines in
// one transaction; the expense codes' tree kept free of cycles; an expense
// batch refused at each line check and stored with the batch's values.

#include "treasury/bank/bankmessages.h"
#include "treasury/cash/cashdesks.h"
#include "treasury/cash/cashlinesave.h"
#include "treasury/cash/cashtransfer.h"
#include "treasury/expenses/expensecodes.h"
#include "treasury/expenses/expenselines.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/settings/formats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"
#include "tests/core/sessiontest.h"
#include "treasury/treasurymessages.h"

#include <functional>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using platform::MemoryDataset;

namespace {

// The cases depend on the rows and settings made in SetUp: a case that should fail names a code
// missing from them, and a case that should pass names one that is there. The session's user is
// number 7, who is not the administrator.
class CashWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().DovKod1 = u"TL"_s;
        // The booking period is the year 2024. The tests use 2023-12-31 and 2025-01-02 as days
        // before and after it.
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        // The desks and currencies this test states, not those the firm was made with.
        db().exec(u"DELETE FROM KASAM"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO KASAM (KASAKOD, KASAADI) VALUES ('KASA', 'KASA HESABI'), ('MERKEZ', 'Merkez'), "
                  "('YAN', 'Yan')"_s);
        // User 7 holds two of the three desks. YAN exists but is not held, so refusing it tests
        // the right and not the existence of the code.
        db().exec(u"INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'KASA'), ('7', 'MERKEZ')"_s);
        // M1 has the sub-code M11 and therefore cannot be booked on, while M11 can. Most cases use
        // M11 as their valid code.
        db().exec(u"INSERT INTO KASAMASRAF (MASKOD, MASADI, USTMASKOD) VALUES ('M1', 'Genel', NULL), "
                  "('M11', 'Yakıt', 'M1')"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('TL'), ('USD')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('C1', 'Tedarikçi')"_s);
        db().exec(u"INSERT INTO OKOD (FALAN, OKOD) VALUES ('MSOKOD1', 'YOL')"_s);
    }

    // Gives a record in memory with the fields of `table`; nothing reaches the database. The
    // fields are created before the dataset is opened, and the record is appended but not posted,
    // so that set() can still change it. The caller owns the dataset.
    std::unique_ptr<MemoryDataset> record(const QString &table)
    {
        auto row = std::make_unique<MemoryDataset>();
        core::AlanlariOlustur(session(), table, *row);
        row->open();
        row->append();
        return row;
    }

    static void set(platform::Dataset &row, const QString &column, const QVariant &value)
    {
        row.fieldByName(column).setValue(value);
    }

    /// The message a refused step showed, empty when the step passed.
    QString refusal(const std::function<void()> &step)
    {
        // Clearing first keeps a message of an earlier step from being taken for this one. A step
        // that passes gives an empty string even if it showed something.
        messages.clear();
        return run(step) ? QString() : messages.lastText();
    }

    QStringList cashLines()
    {
        // Each row comes back as one string with its columns joined by '|', in the order of this
        // SELECT.
        return rows(u"SELECT KASAKOD, KA, BA, ISLEMTUR, ICINSI, TUTAR, TUTARTL, CACIKLAMA FROM KASAH ORDER BY KREFNO"_s);
    }
};

// A new line as the window opens it, given an amount, passes only with an
// expense code; each further case breaks one rule, met in the order of the
// save's steps.
TEST_P(CashWindows, ACashLineIsRefusedAtEachStepOfItsSave)
{
    // Project 5 exists for the case that passes; the case with project 9 has no row to find.
    db().exec(u"INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (5, 'P5')"_s);
    const auto line = [&](const std::function<void(platform::Dataset &)> &change) {
        auto row = record(u"KASAH"_s);
        treasury::newCashLine(session(), *row);
        set(*row, u"TUTAR"_s, 100);
        set(*row, u"TUTARTL"_s, 100);
        // The change comes last so that a case can overwrite any default, as "no amount" sets
        // TUTAR from 100 back to 0.
        change(*row);
        return row;
    };
    const auto save = [&](platform::Dataset &row) {
        return refusal([&] { treasury::checkCashLineSave(session(), row, nullptr); });
    };
    // A new line starts with code 02, which demands an expense code. Giving it one leaves the
    // case's own change as the only thing wrong with the line.
    const auto expense = [](platform::Dataset &row) { set(row, u"MASKOD"_s, u"M11"_s); };
    // An empty message means that the line passes, as in the last case. The same code M11 is
    // required with movement code 02 and refused with 01.
    const struct {
        const char *name;
        std::function<void(platform::Dataset &)> change;
        QString message;
    } cases[] = {
        {"a new line left at code 02", [](platform::Dataset &) {}, treasury::messages::ExpenseCodeRequired},
        {"a line the bank wrote",
         [&](platform::Dataset &r) { expense(r); set(r, u"KA"_s, u"B"_s); }, treasury::messages::OtherSource},
        {"a day outside the period",
         [&](platform::Dataset &r) { expense(r); set(r, u"HTARIH"_s, platform::civilDateTime(QDate(2023, 12, 31))); },
         u"Dönem dışı, işlem yapamazsınız"_s},
        {"a desk the user does not hold",
         [&](platform::Dataset &r) { expense(r); set(r, u"KASAKOD"_s, u"YAN"_s); }, u"Bu kasa kodu için yetkiniz yoktur"_s},
        {"a portfolio collection", [&](platform::Dataset &r) { set(r, u"ISLEMTUR"_s, u"56"_s); },
         treasury::messages::PortfolioCollection},
        {"no amount", [&](platform::Dataset &r) { expense(r); set(r, u"TUTAR"_s, 0); },
         treasury::messages::MissingInformation},
        {"an unknown code keeps its direction blank", [&](platform::Dataset &r) { set(r, u"ISLEMTUR"_s, u"09"_s); },
         treasury::messages::MissingInformation},
        {"an expense code on a receipt",
         [&](platform::Dataset &r) { expense(r); set(r, u"ISLEMTUR"_s, u"01"_s); }, treasury::messages::NoExpenseCodeHere},
        {"an expense code with sub-codes", [&](platform::Dataset &r) { set(r, u"MASKOD"_s, u"M1"_s); },
         u"Alt seviye masraf kodu giriniz"_s},
        {"a project that does not exist",
         [&](platform::Dataset &r) { expense(r); set(r, u"PRJNO"_s, 9); }, u"Proje no bulunamadı"_s},
        {"an expense payment of a project", [&](platform::Dataset &r) { expense(r); set(r, u"PRJNO"_s, 5); }, {}},
    };
    for (const auto &c : cases) {
        auto row = line(c.change);
        EXPECT_EQ(save(*row), c.message) << c.name;
    }

    // Tested apart from the table because only the end of the message is compared.
    auto missing = line([](platform::Dataset &r) { set(r, u"MASKOD"_s, u"M9"_s); });
    EXPECT_FALSE(run([&] { treasury::checkCashLineSave(session(), *missing, nullptr); }));
    EXPECT_TRUE(messages.lastText().endsWith(u" Kod bulunamadı. Yeni Kayıt?"_s)) << qPrintable(messages.lastText());
}

// The movement code sets the direction whatever it held; the save clears
// the transfer mark.
TEST_P(CashWindows, TheMovementCodeSetsTheDirection)
{
    // Code 02 is not in the list because it would be refused without an expense code. For each
    // code listed the row starts with the opposite direction: with 01 it holds B before the check
    // and must hold A after it.
    for (const auto &[code, direction] : {std::pair{u"01"_s, u"A"_s}, {u"03"_s, u"B"_s}, {u"04"_s, u"A"_s},
                                          {u"05"_s, u"B"_s}, {u"06"_s, u"A"_s}, {u"07"_s, u"B"_s}, {u"08"_s, u"A"_s}}) {
        auto row = record(u"KASAH"_s);
        treasury::newCashLine(session(), *row);
        set(*row, u"ISLEMTUR"_s, code);
        set(*row, u"BA"_s, direction == u"A"_s ? u"B"_s : u"A"_s);
        set(*row, u"TUTAR"_s, 10);
        set(*row, u"TUTARTL"_s, 10);
        set(*row, u"AKTAR2"_s, u"E"_s);
        EXPECT_EQ(refusal([&] { treasury::checkCashLineSave(session(), *row, nullptr); }), QString()) << code.toStdString();
        EXPECT_EQ(row->fieldByName(u"BA"_s).asString(), direction) << code.toStdString();
        // The check changes the record it is given: the mark set to "E" above must be NULL
        // afterwards, not just ignored.
        EXPECT_TRUE(row->fieldByName(u"AKTAR2"_s).isNull());
    }
}

// A new line: the user's first desk, the defaults of the window; the
// administrator's first desk is the first of KASAM.
TEST_P(CashWindows, ANewLineTakesTheUsersFirstDesk)
{
    auto row = record(u"KASAH"_s);
    treasury::newCashLine(session(), *row);
    EXPECT_EQ(row->fieldByName(u"KASAKOD"_s).asString(), u"KASA"_s);
    // Four defaults compared as one string: KA "K", ISLEMTUR "02", ICINSI "N" and DOVKOD "TL".
    EXPECT_EQ(row->fieldByName(u"KA"_s).asString() + row->fieldByName(u"ISLEMTUR"_s).asString()
                  + row->fieldByName(u"ICINSI"_s).asString() + row->fieldByName(u"DOVKOD"_s).asString(),
              u"K02NTL"_s);
    // The key is assigned when the line is opened, before anything is saved.
    EXPECT_GT(row->fieldByName(u"KREFNO"_s).asFloat(), 0);
    // KASAM still has its three desks, so the empty result shows that an ordinary user does not
    // fall back on them. User 99, the administrator, needs no rows in KULLANHK.
    db().exec(u"DELETE FROM KULLANHK"_s);
    EXPECT_EQ(treasury::firstCashDesk(session()), QString()) << "a user without desks gets none";
    session().KullaniciKodu = u"99"_s;
    EXPECT_EQ(treasury::firstCashDesk(session()), u"KASA"_s);
}

// 100 from one desk to another: two lines of 100 in opposite directions
// under "Virman " and the text, cut to 50; a failure on the incoming line
// leaves neither.
TEST_P(CashWindows, ATransferWritesBothLinesOrNone)
{
    treasury::CashTransfer transfer = treasury::newCashTransfer(session());
    EXPECT_EQ(transfer.CKASAKOD, u"KASA"_s);
    transfer.GKASAKOD = u"MERKEZ"_s;
    transfer.CTUTAR = 100;
    // Has to be called after CTUTAR is set, as it derives the other amounts from it; assigning the
    // field alone changes nothing else.
    treasury::outgoingAmountChanged(session(), transfer);
    EXPECT_EQ(transfer.GTUTAR, 100) << "both sides local: the incoming amount follows";
    transfer.CACIKLAMA = QString(50, u'x');
    ASSERT_TRUE(treasury::KasaVirman(session(), transfer)) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.lastText(), treasury::messages::TransferWritten);
    // The prefix takes 7 of the 50 characters, so 43 of the 50 x's remain.
    const QString text = u"Virman "_s + QString(43, u'x');
    // The outgoing line is written first, with direction B and code 02, then the incoming one with
    // A and 01. The outgoing line passes without an expense code, which a hand-entered line with
    // code 02 would need.
    EXPECT_EQ(cashLines(), (QStringList{u"KASA|K|B|02|N|100|100|"_s + text, u"MERKEZ|K|A|01|N|100|100|"_s + text}));

    db().exec(u"DELETE FROM KASAH"_s);
    messages.clear();
    // Only the incoming amount is spoiled; the outgoing side is still the valid 100 from before,
    // so an outgoing line left behind would be seen.
    transfer.GTUTAR = 1e300;
    EXPECT_FALSE(treasury::KasaVirman(session(), transfer));
    EXPECT_EQ(messages.lastText(), treasury::messages::TransferNotWritten);
    EXPECT_EQ(cashLines(), QStringList()) << "the outgoing line went with the incoming one";

    messages.clear();
    transfer = treasury::newCashTransfer(session());
    transfer.GKASAKOD = u"MERKEZ"_s;
    transfer.CDOVKOD = u"USD"_s;
    transfer.CTUTAR = 100;
    transfer.GTUTAR = 3000;
    // With USD on the outgoing side the 100 is not a local amount, so CTUTARTL stays 0. The
    // transfer is then refused for missing information, although both desks and both amounts are
    // given.
    treasury::outgoingAmountChanged(session(), transfer);
    EXPECT_EQ(transfer.CTUTARTL, 0) << "a foreign amount is not copied";
    EXPECT_FALSE(treasury::KasaVirman(session(), transfer));
    EXPECT_EQ(messages.lastText(), treasury::messages::MissingInformation);
    EXPECT_EQ(cashLines(), QStringList());
}

// A desk's authorisation code, ledger account and cost centre: an unknown
// one refused, the account asked of the ledger's check only when given.
TEST_P(CashWindows, ACashDeskNamesCodesThatExist)
{
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('100'), ('100.01')"_s);
    db().exec(u"INSERT INTO MHMASRAF (MASMERKOD) VALUES ('MM1')"_s);
    QStringList asked;
    // Stands in for the ledger's own check: it refuses account 100, which has the sub-account
    // 100.01, and notes each account it is asked about. It shows its message itself, and refusal()
    // reads that message back.
    treasury::CashDeskLedgerCheck ledger{[&](core::Session &, const QString &account) {
        asked << account;
        if (account != u"100"_s)
            return true;
        core::UyariGoster(u"Alt seviye hesap kodu giriniz"_s);
        return false;
    }};
    const auto save = [&](const QString &right, const QString &account, const QString &centre) {
        auto desk = record(u"KASAM"_s);
        set(*desk, u"KASAKOD"_s, u"YENI"_s);
        set(*desk, u"YETKIKODU"_s, right);
        set(*desk, u"MUHKODU"_s, account);
        set(*desk, u"MASMERKOD"_s, centre);
        return refusal([&] { treasury::checkCashDeskSave(session(), *desk, ledger, nullptr); });
    };
    EXPECT_EQ(save({}, {}, {}), QString());
    EXPECT_EQ(save(u"Y9"_s, u"100.01"_s, u"MM1"_s), u"Bu işlemi yapmaya yetkiniz yoktur"_s);
    // Only the end of the message is compared, and the same ending serves for an unknown account
    // here and an unknown cost centre below.
    EXPECT_TRUE(save({}, u"100.09"_s, {}).endsWith(u" Kod bulunamadı. Yeni Kayıt?"_s));
    EXPECT_EQ(save({}, u"100"_s, u"MM1"_s), u"Alt seviye hesap kodu giriniz"_s);
    EXPECT_TRUE(save({}, u"100.01"_s, u"MM9"_s).endsWith(u" Kod bulunamadı. Yeni Kayıt?"_s));
    EXPECT_EQ(save({}, u"100.01"_s, u"MM1"_s), QString());
    // The three entries come from the last three calls. The call with right Y9 and the one with
    // account 100.09 left none, so the right and the existence of the account are tested before
    // the ledger is asked. The call with MM9 did leave one, so the cost centre is tested after it.
    EXPECT_EQ(asked, (QStringList{u"100"_s, u"100.01"_s, u"100.01"_s})) << "asked for given accounts that exist";
}

// A parent that is the code itself or one of its sub-codes is refused; a
// chain that ends, or loops elsewhere, is not.
TEST_P(CashWindows, AnExpenseCodeIsNeverUnderItself)
{
    // Together with the fixture's rows this gives the chain M111, M11, M1 and a separate loop of X
    // and Y.
    db().exec(u"INSERT INTO KASAMASRAF (MASKOD, USTMASKOD) VALUES ('M111', 'M11'), ('X', 'Y'), ('Y', 'X')"_s);
    const auto save = [&](const QString &code, const QString &parent) {
        auto row = record(u"KASAMASRAF"_s);
        set(*row, u"MASKOD"_s, code);
        set(*row, u"USTMASKOD"_s, parent);
        set(*row, u"AKTAR2"_s, u"E"_s);
        const QString message = refusal([&] { treasury::checkExpenseCodeSave(session(), *row); });
        // Folds two results into one string: a save that passes but leaves the mark in AKTAR2
        // gives "AKTAR2 kept" and fails the comparison with an empty string.
        return message.isEmpty() && !row->fieldByName(u"AKTAR2"_s).isNull() ? u"AKTAR2 kept"_s : message;
    };
    EXPECT_EQ(save(u"M1"_s, u"M1"_s), treasury::messages::OwnParent);
    // The walk goes up from the parent: M111, M11, then M1, which is the code being saved.
    EXPECT_EQ(save(u"M1"_s, u"M111"_s), treasury::messages::ParentUnderItself);
    EXPECT_EQ(save(u"M1"_s, u"M11"_s), treasury::messages::ParentUnderItself);
    // The same chain is fine for M2, because it ends at M1 without meeting M2.
    EXPECT_EQ(save(u"M2"_s, u"M111"_s), QString());
    EXPECT_EQ(save(u"M1"_s, QString()), QString());
    // From X the walk goes to Y and back to X without meeting Z. It has to notice the repetition,
    // or it would never end.
    EXPECT_EQ(save(u"Z"_s, u"X"_s), QString()) << "a stored loop elsewhere ends the walk";
}

// Each line of a batch breaks one check: the batch is refused with its
// message; "Banka" is the batch's only.
TEST_P(CashWindows, AnExpenseBatchIsRefusedAtEachLineCheck)
{
    createTable(u"BANKA"_s, u"BKODU V 20, BK V 1"_s);
    db().exec(u"INSERT INTO BANKA (BKODU, BK) VALUES ('KK1', 'K')"_s);
    // A complete card payment: method, account, card and due date. The cases built on it then
    // spoil one of these.
    const auto card = [](platform::Dataset &r) {
        set(r, u"ODEMESEKLI"_s, u"Kredi Kartı"_s);
        set(r, u"KODU"_s, u"C1"_s);
        set(r, u"BKODU"_s, u"KK1"_s);
        set(r, u"VTARIH"_s, platform::civilDateTime(QDate(2024, 4, 1)));
    };
    // `batch` is the message expected when the whole batch is checked, `single` when the line is
    // checked as a single entry; empty means passed. They differ in two cases: payment by bank
    // passes in a batch only, and an unknown special code is refused in a batch only. An amount of
    // 0.5 is refused although it is above zero.
    const struct {
        const char *name;
        std::function<void(platform::Dataset &)> change;
        QString batch;
        QString single;
    } cases[] = {
        {"a cash line", [](platform::Dataset &) {}, {}, {}},
        {"no expense code", [](platform::Dataset &r) { set(r, u"MASKOD"_s, QString()); },
         treasury::messages::EnterExpenseCode, treasury::messages::EnterExpenseCode},
        {"an unknown expense code", [](platform::Dataset &r) { set(r, u"MASKOD"_s, u"M9"_s); },
         treasury::messages::EnterExpenseCode, treasury::messages::EnterExpenseCode},
        {"a parent code", [](platform::Dataset &r) { set(r, u"MASKOD"_s, u"M1"_s); }, u"Alt seviye masraf kodu giriniz"_s,
         u"Alt seviye masraf kodu giriniz"_s},
        {"half a lira", [](platform::Dataset &r) { set(r, u"TUTAR"_s, 0.5); set(r, u"TUTARTL"_s, 0.5); },
         treasury::messages::EnterAmount, treasury::messages::EnterAmount},
        {"a foreign line without its local amount",
         [](platform::Dataset &r) { set(r, u"DOVKOD"_s, u"USD"_s); set(r, u"TUTARTL"_s, 0); },
         treasury::messages::EnterAmount, treasury::messages::EnterAmount},
        {"no currency", [](platform::Dataset &r) { set(r, u"DOVKOD"_s, QString()); }, treasury::messages::EnterCurrency,
         treasury::messages::EnterCurrency},
        {"a cheque", [](platform::Dataset &r) { set(r, u"ODEMESEKLI"_s, u"Çek"_s); },
         treasury::messages::EnterPaymentMethod, treasury::messages::EnterPaymentMethod},
        {"by bank", [](platform::Dataset &r) { set(r, u"ODEMESEKLI"_s, u"Banka"_s); }, {},
         treasury::messages::EnterPaymentMethod},
        {"a card payment", card, {}, {}},
        {"a card payment without its due date",
         [&](platform::Dataset &r) { card(r); set(r, u"VTARIH"_s, QVariant()); }, treasury::messages::EnterCardDetails,
         treasury::messages::EnterCardDetails},
        {"an unknown card", [&](platform::Dataset &r) { card(r); set(r, u"BKODU"_s, u"KK9"_s); },
         treasury::messages::EnterBankCode, treasury::messages::EnterBankCode},
        {"an unknown account", [](platform::Dataset &r) { set(r, u"KODU"_s, u"C9"_s); },
         treasury::messages::EnterAccountCode, treasury::messages::EnterAccountCode},
        {"an unknown special code", [](platform::Dataset &r) { set(r, u"MSOKOD1"_s, u"GEMI"_s); },
         treasury::messages::EnterSpecialCode, {}},
        {"an unknown project", [](platform::Dataset &r) { set(r, u"PRJNO"_s, 9); }, u"Proje no bulunamadı"_s,
         u"Proje no bulunamadı"_s},
    };
    for (const auto &c : cases) {
        auto batch = record(u"MASRAFH"_s);
        treasury::newExpenseBatch(session(), *batch);
        auto lines = std::make_unique<MemoryDataset>();
        core::AlanlariOlustur(session(), u"MASRAFH"_s, *lines);
        lines->open();
        // The first line stays valid and the change goes to the second, so a check that stopped
        // after one line would miss it.
        for (int i = 0; i < 2; ++i) {
            lines->append();
            treasury::newExpenseLine(session(), *batch, *lines);
            set(*lines, u"MASKOD"_s, u"M11"_s);
            set(*lines, u"TUTAR"_s, 40);
            set(*lines, u"TUTARTL"_s, 40);
            if (i == 1)
                c.change(*lines);
            lines->post();
        }
        EXPECT_EQ(refusal([&] { treasury::checkExpenseBatch(session(), *batch, *lines); }), c.batch) << c.name;
        // Checks the current record, so the batch check before it has to leave the dataset on the
        // second line, the one that was changed.
        EXPECT_EQ(refusal([&] { treasury::checkExpenseLine(session(), *lines, treasury::ExpenseEntry::Single); }),
                  c.single)
            << c.name;
    }
}

// The batch's own checks: its date, its person, its lines.
TEST_P(CashWindows, AnExpenseBatchIsTheUsersOwnInThePeriodWithLines)
{
    auto batch = record(u"MASRAFH"_s);
    treasury::newExpenseBatch(session(), *batch);
    EXPECT_EQ(batch->fieldByName(u"MASONAYKOD"_s).asString(), u"Yeni Kayıt"_s);
    MemoryDataset lines;
    core::AlanlariOlustur(session(), u"MASRAFH"_s, lines);
    lines.open();
    // Runs the check on the same batch each time, so the changes below add up: the person stays P2
    // once set, and there are never any lines.
    const auto check = [&] { return refusal([&] { treasury::checkExpenseBatch(session(), *batch, lines); }); };
    EXPECT_EQ(check(), treasury::messages::NoLines);
    set(*batch, u"PKODU"_s, u"P2"_s);
    // There are still no lines, yet the person is what gets reported, so that check comes before
    // the one for lines.
    EXPECT_EQ(check(), treasury::messages::OtherPersonnel);
    grant(u"M_MASRAFYONET"_s, {u"M_MASRAF_A1ONAY"_s});
    EXPECT_EQ(check(), treasury::messages::NoLines) << "an approver enters for anyone";
    set(*batch, u"FTARIH"_s, platform::civilDateTime(QDate(2025, 1, 2)));
    // The date is reported although the lines are still missing, so the period too is tested ahead
    // of them.
    EXPECT_EQ(check(), u"Dönem dışı, işlem yapamazsınız"_s);
}

// Stored: the batch's values on every line, one tracking number, a local
// line's local amount its amount, at least one instalment, the inserting
// user.
TEST_P(CashWindows, AStoredBatchCarriesItsValuesOnEveryLine)
{
    auto batch = record(u"MASRAFH"_s);
    treasury::newExpenseBatch(session(), *batch);
    set(*batch, u"ACIKLAMA"_s, u"Ankara yolu"_s);
    MemoryDataset lines;
    core::AlanlariOlustur(session(), u"MASRAFH"_s, lines);
    lines.open();
    // The local amounts are chosen to tell the two rules apart: the TL line enters 45 but must be
    // stored with its amount 40, while the USD line keeps its 320. TAKSIT 0 must become 1 on both.
    for (const auto &[currency, amount, local] : {std::tuple{u"TL"_s, 40.0, 45.0}, {u"USD"_s, 10.0, 320.0}}) {
        lines.append();
        treasury::newExpenseLine(session(), *batch, lines);
        set(lines, u"MASKOD"_s, u"M11"_s);
        set(lines, u"DOVKOD"_s, currency);
        set(lines, u"TUTAR"_s, amount);
        set(lines, u"TUTARTL"_s, local);
        set(lines, u"TAKSIT"_s, 0);
        lines.post();
    }
    treasury::storeExpenseBatch(session(), *batch, lines, true);
    // Storing also writes the tracking number back into the batch record, from where it is read
    // here and compared with both stored lines.
    const QString tracking = batch->fieldByName(u"TAKIPREFNO"_s).asString();
    EXPECT_TRUE(tracking.startsWith(u"MASRAFH_"_s)) << qPrintable(tracking);
    EXPECT_EQ(rows(u"SELECT TAKIPREFNO, DOVKOD, TUTAR, TUTARTL, TAKSIT, ODEMESEKLI, MASONAYKOD, ACIKLAMA, RECINSUSER "
                   "FROM MASRAFH ORDER BY REFNO"_s),
              (QStringList{tracking + u"|TL|40|40|1|Nakit|Yeni Kayıt|Ankara yolu|7"_s,
                           tracking + u"|USD|10|320|1|Nakit|Yeni Kayıt|Ankara yolu|7"_s}));
    // Checks the values that cannot be foretold, the key and the insertion time, by their presence
    // alone.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MASRAFH WHERE REFNO > 0 AND RECINSTAR IS NOT NULL"_s), 2);
}

// A card a line names is tested again under its lock when the batch is
// stored: one deleted since the checks stores none of the batch's lines.
TEST_P(CashWindows, ABatchNamingACardThatIsGoneStoresNoLine)
{
    db().exec(u"INSERT INTO BANKA (BKODU, BK) VALUES ('KK1', 'K')"_s);
    const struct {
        QString card, refusal;
        int stored;
    } cases[] = {{u"KK1"_s, QString(), 2}, {u"KK9"_s, treasury::messages::BankCodeMissing, 0}};
    for (const auto &c : cases) {
        db().exec(u"DELETE FROM MASRAFH"_s);
        auto batch = record(u"MASRAFH"_s);
        treasury::newExpenseBatch(session(), *batch);
        MemoryDataset lines;
        core::AlanlariOlustur(session(), u"MASRAFH"_s, lines);
        lines.open();
        // The first line names no card and could be stored by itself. With KK9 on the second line
        // the count must still be 0, so the lines are stored together or not at all.
        for (int i = 0; i < 2; ++i) {
            lines.append();
            treasury::newExpenseLine(session(), *batch, lines);
            set(lines, u"MASKOD"_s, u"M11"_s);
            set(lines, u"TUTAR"_s, 40);
            set(lines, u"BKODU"_s, i == 1 ? c.card : QString());
            lines.post();
        }
        QString refused;
        try {
            // Called without checkExpenseBatch, which would refuse KK9 earlier. This way the
            // store's own test of the card is reached, and its refusal arrives as an exception.
            treasury::storeExpenseBatch(session(), *batch, lines, true);
        } catch (const platform::UserError &e) {
            refused = e.text();
        }
        EXPECT_EQ(refused, c.refusal) << qPrintable(c.card);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM MASRAFH"_s), c.stored) << qPrintable(c.card);
    }
}

// Tests written with TEST_P run only once instantiated, so without this line none of those above
// would run.
VEXA_INSTANTIATE_BACKENDS(CashWindows);

} // namespace
