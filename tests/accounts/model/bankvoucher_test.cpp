#include "tests/accounts/accountmovementtest.h"

#include "accounts/movements/bankaccountrows.h"
#include "core/counters/documentnumbers.h"
#include "core/dictionary/fielddictionary.h"
#include "ledger/bankmovementchecks.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "treasury/bank/bankmessages.h"
#include "treasury/bank/bankvoucher.h"

#include <QElapsedTimer>
#include <QThread>

#include <future>
#include <gtest/gtest.h>
#include <memory>

using vexa::platform::MemoryDataset;
using vexa::treasury::BankVoucher;
namespace bank = vexa::treasury::messages;
using namespace Qt::StringLiterals;

namespace {

/// One bank voucher on screen: its header, its lines and its model.
struct OpenVoucher
{
    explicit OpenVoucher(vexa::core::Session &session)
    {
        vexa::core::AlanlariOlusturConn(session, u"BANKAHARM"_s, header, session.DBConn);
        header.open();
        model = std::make_unique<BankVoucher>(session, header, lines);
    }

    MemoryDataset header;
    MemoryDataset lines;
    std::unique_ptr<BankVoucher> model;
};

/// The bank accounts B1 in TL and BU in USD, the cash desks KASA (user "7"'s)
/// and MERKEZ, the accounts C1 … C3, the working day 5 March 2024, and a
/// ledger that stops changes to a posted movement (voucher 9 exists).
class BankVoucherTest : public vexa::testing::AccountMovementTest
{
protected:
    void SetUp() override
    {
        AccountMovementTest::SetUp();
        if (IsSkipped())
            return;
        session().Bugun = QDate(2024, 3, 5);
        vexa::accounts::registerTreasuryAccountRows(session().registry());
        vexa::ledger::registerBankMovementChecks(session().registry());
        db().exec(u"INSERT INTO BANKA (BKODU, BK, DOVKOD) VALUES ('B1', 'B', 'TL'), ('BU', 'B', 'USD')"_s);
        createTableOnce(u"MHFISM"_s, u"FISNO F 0"_s);
        db().exec(u"INSERT INTO MHFISM (FISNO) VALUES (9)"_s);
        setParameter(u"MUH_ENT_KONT"_s, u"İşlemi durdur"_s);
    }

    /// A new voucher of `kind` with its first line open.
    std::unique_ptr<OpenVoucher> newVoucher(const QString &kind)
    {
        auto v = std::make_unique<OpenVoucher>(session());
        v->header.append();
        v->model->newVoucher(kind);
        return v;
    }

    /// Types the line's bank code and `amount` into `column` ("BORC" or
    /// "ALACAK"), then `more` of its fields as text.
    static void enter(OpenVoucher &v, const char *column, double amount, const QList<QPair<const char *, QString>> &more = {})
    {
        if (!v.lines.isEditing())
            v.lines.append();
        v.lines.fieldByName(u"BKODU"_s).setText(u"B1"_s);
        for (const auto &[field, text] : more)
            v.lines.fieldByName(QLatin1String(field)).setText(text);
        v.lines.fieldByName(QLatin1String(column)).setValue(amount);
    }

    /// The form's save without the form: false when refused (the message
    /// shown, or the write's refusal in `refusal`).
    bool save(OpenVoucher &v)
    {
        refusal.clear();
        if (!v.header.isEditing())
            v.header.edit();
        try {
            v.model->checkRecord(v.header);
            vexa::platform::Transaction tx(session().DBConn);
            v.model->writeRecord(tx, v.header);
            tx.commit();
        } catch (const vexa::platform::Abort &) {
            return false;
        } catch (const vexa::platform::UserError &e) {
            refusal = e.text();
            return false;
        }
        v.model->recordCommitted();
        v.header.post();
        v.model->load();
        return true;
    }

    bool erase(OpenVoucher &v)
    {
        try {
            v.model->checkRemoval(v.header);
            vexa::platform::Transaction tx(session().DBConn);
            v.model->removeRecord(tx, v.header);
            tx.commit();
        } catch (const vexa::platform::Abort &) {
            return false;
        }
        return true;
    }

    /// Every bank row as "ISLEMTUR BA HESTUR TUTAR DOVKOD TUTARTL" in key order.
    QStringList bankRows(const QString &columns = u"ISLEMTUR, BA, HESTUR, TUTAR, DOVKOD, TUTARTL"_s)
    {
        QStringList rows;
        vexa::platform::Query q(db(), u"SELECT "_s + columns + u" FROM BANKAH ORDER BY BREFNO"_s);
        q.exec();
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.fieldCount(); ++i) {
                bool numeric = false;
                const double value = q.value(i).toString().toDouble(&numeric);
                values << (numeric ? QString::number(value) : q.value(i).toString());
            }
            rows << values.join(QLatin1Char(' '));
        }
        return rows;
    }

    /// Every cash row as "KASAKOD KA KODU BA TUTAR" in key order.
    QStringList bankCashRows()
    {
        QStringList rows;
        vexa::platform::Query q(db(), u"SELECT KASAKOD, KA, KODU, BA, TUTAR FROM KASAH ORDER BY KREFNO"_s);
        q.exec();
        while (q.next())
            rows << QStringList{q.text(u"KASAKOD"_s), q.text(u"KA"_s), q.text(u"KODU"_s), q.text(u"BA"_s),
                                number(q.value(4))}
                        .join(QLatin1Char(' '));
        return rows;
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    QString refusal;
};

// A "80" voucher: a debit deposits through the proposed cash desk, the same
// line changed to a credit withdraws, and the next save replaces the cash row.
TEST_P(BankVoucherTest, ABankOperationsLineFollowsItsSideIntoTheBankRowAndTheCashRow)
{
    auto v = newVoucher(u"80"_s);
    EXPECT_EQ(v->lines.fieldByName(u"KASAKOD"_s).asString(), u"KASA"_s) << "the user's cash desk is proposed";
    EXPECT_EQ(v->lines.fieldByName(u"KA"_s).asString(), u"B"_s);
    EXPECT_GT(v->lines.fieldByName(u"BREFNO"_s).asFloat(), 0);
    enter(*v, "BORC", 250);
    EXPECT_EQ(v->lines.fieldByName(u"TUTAR"_s).asFloat(), 250);
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankRows(), QStringList{u"31 B BCHS 250 TL 250"_s});
    EXPECT_EQ(bankCashRows(), QStringList{u"KASA B B1 B 250"_s});
    const double brefno = v->lines.fieldByName(u"BREFNO"_s).asFloat();

    v->lines.edit();
    v->lines.fieldByName(u"ALACAK"_s).setValue(90);
    EXPECT_EQ(v->lines.fieldByName(u"BORC"_s).asFloat(), 0);
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankRows(), QStringList{u"32 A ACHS 90 TL 90"_s});
    EXPECT_EQ(bankCashRows(), QStringList{u"KASA B B1 A 90"_s});
    EXPECT_EQ(db().scalar(u"SELECT MAX(BREFNO) FROM BANKAH"_s).toDouble(), brefno) << "a line keeps its key across saves";
}

// The kinds that take one side only refuse the other with its message and
// clear it; a bank operations line without a cash desk is refused.
TEST_P(BankVoucherTest, EachKindTakesItsOwnSidesAndFieldsOnly)
{
    const struct
    {
        const char *kind;
        const char *column;
        const char *told;
        const char *movement;
    } sides[] = {
        {"81", "ALACAK", "Alacak Girmeyiniz.", "35"}, {"82", "BORC", "Borç Girmeyiniz.", "36"},
        {"84", "BORC", "Borç Girmeyiniz.", "39"},     {"85", "ALACAK", "Alacak Girmeyiniz.", "40"},
    };
    for (const auto &c : sides) {
        SCOPED_TRACE(c.kind);
        messages.clear();
        auto v = newVoucher(QLatin1String(c.kind));
        EXPECT_EQ(v->lines.fieldByName(u"ISLEMTUR"_s).asString(), QLatin1String(c.movement));
        EXPECT_TRUE(v->lines.fieldByName(u"KASAKOD"_s).asString().isEmpty());
        enter(*v, c.column, 40);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.told));
        EXPECT_EQ(v->lines.fieldByName(QLatin1String(c.column)).asFloat(), 0);
        EXPECT_EQ(v->lines.fieldByName(u"TUTAR"_s).asFloat(), 0);
    }

    const struct
    {
        const char *kind;
        QList<QPair<const char *, QString>> fields;
        const char *told;
    } lines[] = {
        {"80", {{"KASAKOD", QString()}}, "Kasa kodu giriniz"},
        {"81", {}, "Cari hesap kodu giriniz"},
        {"85", {{"KODU", u"C1"_s}}, "Cari hesap kodu girmeyiniz"},
        {"83", {{"KASAKOD", u"KASA"_s}}, "Kasa kodu girmeyiniz"},
    };
    for (const auto &c : lines) {
        SCOPED_TRACE(c.kind);
        messages.clear();
        auto v = newVoucher(QLatin1String(c.kind));
        enter(*v, QLatin1String(c.kind) == QLatin1String("85") || QLatin1String(c.kind) == QLatin1String("81") ? "BORC" : "ALACAK",
              40, c.fields);
        EXPECT_THROW(v->lines.post(), vexa::platform::Abort);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.told));
        v->lines.cancel();
    }

    // A money transfer writes its account row; opening balances write nothing else.
    auto v = newVoucher(u"81"_s);
    enter(*v, "BORC", 75, {{"KODU", u"C2"_s}, {"ACIKLAMA", u"Tahsilat"_s}});
    v->lines.append();
    v->lines.fieldByName(u"BKODU"_s).setText(u"B1"_s);
    v->lines.fieldByName(u"KODU"_s).setText(u"C3"_s);
    v->lines.fieldByName(u"BORC"_s).setValue(25);
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankRows(u"ISLEMTUR, KODU, TUTAR"_s), QStringList({u"35 C2 75"_s, u"35 C3 25"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE BA = 'A' AND CACIKLAMA = '(B1)Tahsilat' AND TUTAR = 75"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CARIHAR WHERE BREFNO > 0"_s), 2);
    EXPECT_TRUE(bankCashRows().isEmpty());
}

// The document number is unique among bank vouchers when given; every line
// carries the header's date and authorisation code whatever it was typed with.
TEST_P(BankVoucherTest, TheHeaderStampsItsLinesAndKeepsItsDocumentNumberUnique)
{
    db().exec(u"INSERT INTO OKOD (OKOD, FALAN) VALUES ('Y1', 'YETKIKODU')"_s);
    db().exec(u"INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')"_s);
    auto first = newVoucher(u"85"_s);
    first->header.fieldByName(u"EVRAKNO"_s).setText(u"E-1"_s);
    first->header.fieldByName(u"YETKIKODU"_s).setText(u"Y1"_s);
    first->header.fieldByName(u"TARIH"_s).setValue(day(3, 8));
    enter(*first, "BORC", 10, {{"TARIH", u"01.02.2024"_s}, {"YETKIKODU", QString()}});
    ASSERT_TRUE(save(*first)) << qPrintable(messages.lastText());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM BANKAH WHERE TARIH = :T AND YETKIKODU = 'Y1' AND BFISNO = :F"_s,
                          {{u"T"_s, day(3, 8)}, {u"F"_s, first->model->bfisno()}})
                  .toInt(),
              1);

    auto second = newVoucher(u"85"_s);
    second->header.fieldByName(u"EVRAKNO"_s).setText(u"E-1"_s);
    enter(*second, "BORC", 20);
    EXPECT_FALSE(save(*second));
    EXPECT_EQ(messages.lastText(), bank::SameDocumentNumber);
    second->header.fieldByName(u"EVRAKNO"_s).clear();
    ASSERT_TRUE(save(*second)) << qPrintable(messages.lastText());
    auto third = newVoucher(u"85"_s);
    enter(*third, "BORC", 30);
    ASSERT_TRUE(save(*third)) << qPrintable(messages.lastText());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAHARM"_s), 3);

    // A save that found the number free before its transaction is still
    // refused inside it, the number having been stored meanwhile.
    auto late = newVoucher(u"85"_s);
    late->header.fieldByName(u"EVRAKNO"_s).setText(u"E-2"_s);
    enter(*late, "BORC", 40);
    late->header.edit();
    late->model->checkRecord(late->header);
    db().exec(u"INSERT INTO BANKAHARM (BFISNO, EVRAKNO) VALUES (900, 'E-2')"_s);
    {
        vexa::platform::Transaction tx(session().DBConn);
        try {
            late->model->writeRecord(tx, late->header);
            ADD_FAILURE() << "the taken number is written";
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), bank::SameDocumentNumber);
        }
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAH WHERE TUTAR = 40"_s), 0);
}

// Two workstations saving one number: the second waits for the first's
// numbering lock, then finds the number taken.
TEST_P(BankVoucherTest, ASecondWorkstationWaitsForTheNumberingLockAndFindsTheNumberTaken)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite has one writer at a time";
    auto v = newVoucher(u"85"_s);
    v->header.fieldByName(u"EVRAKNO"_s).setText(u"E-7"_s);
    enter(*v, "BORC", 10);
    v->header.edit();
    v->model->checkRecord(v->header);
    const auto settings = firm().settings();
    std::future<std::pair<qint64, QString>> other;
    {
        vexa::platform::Transaction tx(session().DBConn);
        v->model->writeRecord(tx, v->header);
        other = std::async(std::launch::async, [settings] {
            vexa::platform::Database db;
            db.open(settings);
            QElapsedTimer timer;
            timer.start();
            vexa::platform::Transaction otherTx(db);
            QString told;
            try {
                vexa::core::checkDocumentNumberFree(db, u"BANKAHARM"_s, u"EVRAKNO"_s, u"E-7"_s, {u"BFISNO"_s}, {}, {77});
            } catch (const vexa::platform::UserError &e) {
                told = e.text();
            }
            return std::pair{timer.elapsed(), told};
        });
        QThread::msleep(400);
        tx.commit();
    }
    const auto [waited, told] = other.get();
    EXPECT_GE(waited, 350);
    EXPECT_EQ(told, bank::SameDocumentNumber);
}

// A foreign line takes its date's rate, else the latest earlier one, else the
// first later one; a currency without any rate is refused, the line named.
TEST_P(BankVoucherTest, AForeignLineTakesTheNearestRateAndACurrencyWithoutAnyIsRefused)
{
    db().exec(u"INSERT INTO DOVIZ (DOVKOD) VALUES ('USD'), ('EUR')"_s);
    db().exec(u"INSERT INTO BANKA (BKODU, BK, DOVKOD) VALUES ('BE', 'B', 'EUR')"_s);
    const auto rate = [&](int month, int dayOfMonth, double satis) {
        db().exec(u"INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES ('USD', :T, :S, :S)"_s,
                  {{u"T"_s, day(month, dayOfMonth)}, {u"S"_s, satis}});
    };
    rate(3, 20, 33);
    const struct
    {
        int month, dayOfMonth;
        double local;
    } cases[] = {{3, 5, 330}, {3, 25, 330}, {3, 20, 330}};
    for (const auto &c : cases) {
        auto v = newVoucher(u"85"_s);
        v->lines.fieldByName(u"TARIH"_s).setValue(day(c.month, c.dayOfMonth));
        enter(*v, "BORC", 10, {{"BKODU", u"BU"_s}, {"DOVKOD", u"USD"_s}});
        EXPECT_EQ(v->lines.fieldByName(u"TUTARTL"_s).asFloat(), c.local) << c.month << "/" << c.dayOfMonth;
    }
    rate(3, 1, 30);
    auto v = newVoucher(u"85"_s);
    enter(*v, "BORC", 10, {{"BKODU", u"BU"_s}, {"DOVKOD", u"USD"_s}});
    EXPECT_EQ(v->lines.fieldByName(u"TUTARTL"_s).asFloat(), 300) << "the latest earlier rate wins over a later one";
    v->lines.post();
    v->lines.append();
    v->lines.fieldByName(u"BKODU"_s).setText(u"BE"_s);
    v->lines.fieldByName(u"DOVKOD"_s).setText(u"EUR"_s);
    v->lines.fieldByName(u"BORC"_s).setValue(5);
    EXPECT_EQ(v->lines.fieldByName(u"TUTARTL"_s).asFloat(), 0);
    EXPECT_THROW(v->lines.post(), vexa::platform::Abort);
    EXPECT_EQ(messages.lastText(), u"2. satır: EUR için kur bilgisi yok"_s);
    v->lines.cancel();
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankRows(u"DOVKOD, TUTAR, TUTARTL"_s), QStringList{u"USD 10 300"_s});
}

// A removed line takes its postings with it; a posted line under "İşlemi
// durdur" keeps the whole voucher from going; a cash row that fails on the
// third line leaves the voucher as it was.
TEST_P(BankVoucherTest, TheRewriteAndTheDeleteGoWholeOrNotAtAll)
{
    auto v = newVoucher(u"80"_s);
    for (double amount : {111.0, 222.0, 333.0}) {
        enter(*v, "BORC", amount);
        v->lines.post();
    }
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankCashRows(), QStringList({u"KASA B B1 B 111"_s, u"KASA B B1 B 222"_s, u"KASA B B1 B 333"_s}));

    v->lines.first();
    v->lines.next();
    v->lines.deleteRecord();
    ASSERT_TRUE(save(*v)) << qPrintable(messages.lastText());
    EXPECT_EQ(bankRows(u"TUTAR"_s), QStringList({u"111"_s, u"333"_s}));
    EXPECT_EQ(bankCashRows(), QStringList({u"KASA B B1 B 111"_s, u"KASA B B1 B 333"_s}));

    // The cash desk refuses a row of 444: the third line of the next save.
    if (isPostgres()) {
        db().exec(u"CREATE FUNCTION KASAH_RED() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN IF NEW.TUTAR = 444 THEN RAISE EXCEPTION 'red'; END IF; RETURN NEW; END $$"_s);
        db().exec(u"CREATE TRIGGER KASAH_RED BEFORE INSERT ON KASAH FOR EACH ROW EXECUTE FUNCTION KASAH_RED()"_s);
    } else {
        db().exec(u"CREATE TRIGGER KASAH_RED BEFORE INSERT ON KASAH WHEN NEW.TUTAR = 444 "
                  "BEGIN SELECT RAISE(ABORT, 'red'); END"_s);
    }
    v->lines.first();
    v->lines.edit();
    v->lines.fieldByName(u"BORC"_s).setValue(100);
    v->lines.post();
    enter(*v, "BORC", 444);
    v->lines.post();
    EXPECT_FALSE(save(*v));
    EXPECT_EQ(bankRows(u"TUTAR"_s), QStringList({u"111"_s, u"333"_s}));
    EXPECT_EQ(bankCashRows(), QStringList({u"KASA B B1 B 111"_s, u"KASA B B1 B 333"_s}));

    // Line 333 posted to voucher 9: the delete stops before anything goes.
    auto stored = std::make_unique<OpenVoucher>(session());
    stored->header.append();
    stored->header.fieldByName(u"BFISNO"_s).setValue(v->model->bfisno());
    stored->header.fieldByName(u"FISTURU"_s).setValue(u"80"_s);
    stored->header.post();
    db().exec(u"UPDATE BANKAH SET MHFISNO = 9 WHERE TUTAR = 333"_s);
    EXPECT_FALSE(erase(*stored));
    EXPECT_EQ(bankRows(u"TUTAR"_s), QStringList({u"111"_s, u"333"_s}));
    EXPECT_EQ(bankCashRows().size(), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAHARM"_s), 1);

    db().exec(u"UPDATE BANKAH SET MHFISNO = 0"_s);
    const int events = count(u"SELECT COUNT(*) FROM LOGBILGI"_s);
    ASSERT_TRUE(erase(*stored)) << qPrintable(messages.lastText());
    EXPECT_TRUE(bankRows().isEmpty());
    EXPECT_TRUE(bankCashRows().isEmpty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM BANKAHARM"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM LOGBILGI"_s) - events, 2) << "one event row per line";
}

VEXA_INSTANTIATE_BACKENDS(BankVoucherTest);

} // namespace
