/*
 * Follows saved movements through their whole life: creation, change of kind, erasure, locking by
 * another session, and failures in the middle of a save. A transfer is stored as two rows that
 * refer to each other by key, and a cash movement has a line in KASAH; the tests check that these
 * linked rows are written, replaced and removed together. They compare compact text listings of
 * the tables with the keys that save() puts into the movement. Failure cases also require the
 * previous state back and a message after the rollback.
 */
#include "accounts/movements/movementlock.h"
#include "accounts/accountsmessages.h"
#include "core/messages/messageservice.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "tests/accounts/accountmovementtest.h"
#include "tests/support/logcapture.h"
#include "treasury/treasurymessages.h"

#include <gtest/gtest.h>

using vexa::accounts::AccountMovement;
using vexa::accounts::AccountMovements;
using vexa::accounts::MovementLock;

namespace {

/// Notes the transaction depth of a connection at each message shown, and
/// passes the message on.
class DepthAtMessage final : public vexa::core::MessageService
{
public:
    // The service in place is remembered before this one is installed, and the destructor puts it
    // back. Keep such an object in a scope of its own, shorter than the life of the service it
    // replaces.
    explicit DepthAtMessage(vexa::platform::Database &db)
        : m_db(db)
        , m_previous(&vexa::core::messageService())
    {
        vexa::core::setMessageService(this);
    }
    ~DepthAtMessage() override { vexa::core::setMessageService(m_previous); }

    int show(const QString &text, const QString &caption, int kind) override
    {
        // The depth is read at the moment of the message; 0 means that no transaction is open
        // while the user is reading it.
        depths << m_db.transactionDepth();
        // Passing the message on keeps the fixture's record of shown texts complete, so both can
        // be checked.
        return m_previous->show(text, caption, kind);
    }

    QList<int> depths;

private:
    vexa::platform::Database &m_db;
    vexa::core::MessageService *m_previous;
};

class MovementEntry : public vexa::testing::AccountMovementTest
{
protected:
    /// A saved transfer C1 → C2.
    AccountMovement savedTransfer()
    {
        AccountMovement m = entry(QStringLiteral("D"));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The save writes both keys into m, so the returned copy knows its
        // counter as well.
        EXPECT_TRUE(AccountMovements(session()).save(m)) << qPrintable(messages.lastText());
        return m;
    }
};

TEST_P(MovementEntry, ATransferSavedTwiceLeavesOneMirroredCounterUnderTheHigherKey)
{
    AccountMovements service(session());
    AccountMovement m = savedTransfer();
    // The counter is written anew on each save and gets a fresh, higher key; the test keeps the
    // first key to show that it was replaced.
    const double firstCounter = m.KHREFNO;
    EXPECT_GT(firstCounter, m.CREFNO);

    m.TUTAR = m.TUTARTL = 250;
    ASSERT_TRUE(service.save(m)) << qPrintable(messages.lastText());
    EXPECT_GT(m.KHREFNO, firstCounter);
    const QString primary = QString::number(m.CREFNO);
    const QString counter = QString::number(m.KHREFNO);
    // A listing reads key, account, counter account, side, kind, key of the partner. In the second
    // row the accounts are swapped, the side turns from B to A, and the keys point back.
    EXPECT_EQ(movements(), QStringList({primary + " C1 C2 B D " + counter, counter + " C2 C1 A D " + primary}));

    const AccountMovement mirror = service.load(m.KHREFNO);
    EXPECT_EQ(mirror.TUTAR, 250);
    EXPECT_EQ(mirror.TUTARTL, 250);
    EXPECT_EQ(mirror.KA, "C");
    EXPECT_EQ(mirror.CACIKLAMA, "C1 Virman");
    EXPECT_EQ(mirror.CVADE, m.HTARIH) << "a counter without due date falls due on the movement's date";
    EXPECT_EQ(column(m.CREFNO, QStringLiteral("CVADE")), "-") << "an empty due date is stored as NULL";
}

TEST_P(MovementEntry, ChangingTheKindRewritesTheCashLineAndThePair)
{
    AccountMovements service(session());
    AccountMovement m = savedTransfer();
    const QString key = QString::number(m.CREFNO);

    m.ICINSI = QStringLiteral("N");
    // A cash movement is refused while it still names a counter account, so it is cleared along
    // with the change of kind.
    m.KHKODU.clear();
    m.KASAKOD = QStringLiteral("KASA");
    ASSERT_TRUE(service.save(m)) << qPrintable(messages.lastText());
    EXPECT_EQ(m.KHREFNO, 0);
    EXPECT_EQ(movements(), QStringList({key + " C1  B N 0"}));
    // Saved a second time before the cash lines are listed: a save that added a line without
    // removing the former one would leave two.
    ASSERT_TRUE(service.save(m)) << qPrintable(messages.lastText());
    EXPECT_EQ(cashLines(), QStringList({key + " KASA 100"})) << "a cash movement has exactly one cash line";

    // The test leaves KASAKOD filled on purpose; emptying it and removing the cash line is up to
    // the save.
    m.ICINSI = QStringLiteral("F");
    ASSERT_TRUE(service.save(m)) << qPrintable(messages.lastText());
    EXPECT_EQ(column(m.CREFNO, QStringLiteral("KASAKOD")), "-") << "a plain movement keeps no cash box";
    EXPECT_EQ(cashLines(), QStringList());
    EXPECT_EQ(movements(), QStringList({key + " C1  B F 0"}));
}

TEST_P(MovementEntry, TheCounterRowChangesOnlyThroughItsPrimary)
{
    AccountMovements service(session());
    const AccountMovement m = savedTransfer();
    const QStringList before = movements();

    AccountMovement counter = service.load(m.KHREFNO);
    counter.TUTAR = counter.TUTARTL = 1;
    EXPECT_FALSE(service.save(counter));
    EXPECT_FALSE(service.erase(counter.CREFNO));
    // Two identical texts, one for the refused save and one for the refused erase.
    EXPECT_EQ(messages.takeTexts(), QStringList(2, AccountMovements::counterRowMessage()));
    EXPECT_EQ(movements(), before);
}

TEST_P(MovementEntry, ErasingAMovementTakesItsLinksAndLogsTheEvent)
{
    AccountMovements service(session());
    const AccountMovement transfer = savedTransfer();
    AccountMovement cash = entry(QStringLiteral("N"));
    // An amount above a thousand, so that the log text shows both separators: 1.500,00.
    cash.TUTAR = cash.TUTARTL = 1500;
    ASSERT_TRUE(service.save(cash));

    ASSERT_TRUE(service.erase(transfer.CREFNO)) << qPrintable(messages.lastText());
    ASSERT_TRUE(service.erase(cash.CREFNO)) << qPrintable(messages.lastText());
    EXPECT_EQ(movements(), QStringList());
    EXPECT_EQ(cashLines(), QStringList());
    EXPECT_EQ(text(QStringLiteral("SELECT BILGI FROM LOGBILGI WHERE XWHERE = 'OLDCREFNO=%1'").arg(cash.CREFNO)),
              "Kodu: C1,Tarih: 05.03.2024,Tutar: 1.500,00") << "the values as the movement's fields show them";
    // Three rows are gone, the transfer with its counter and the cash movement, but two were
    // erased by request. The counter gets no entry of its own, neither here nor in CARIHAR_LOG.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA = 'CARIHAR' AND TIP = 'D'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARIHAR_LOG WHERE LOGTIP = 'D'")), 2);
}

TEST_P(MovementEntry, ThePrimaryAnswersForItsCountersPeriodAndPosting)
{
    AccountMovements service(session());
    AccountMovement m = savedTransfer();
    setParameter(QStringLiteral("MUH_ENT_KONT"), QStringLiteral("İşlemi durdur"));
    // Only the counter row is marked as posted; m itself is not, so the refusal can come from
    // nowhere but the partner.
    post(m.KHREFNO, 9);
    EXPECT_FALSE(service.save(m));
    EXPECT_FALSE(service.erase(m.CREFNO));
    EXPECT_EQ(messages.takeTexts(), QStringList(2, vexa::accounts::messages::PostedVoucher));

    // The posting is taken back in the same statement that moves the counter out of the period, so
    // that the date is the one remaining obstacle.
    db().exec(QStringLiteral("UPDATE CARIHAR SET MHFISNO = 0, HTARIH = :D WHERE CREFNO = :C"),
              {{QStringLiteral("D"), vexa::platform::civilDateTime(QDate(2023, 12, 31))}, {QStringLiteral("C"), m.KHREFNO}});
    EXPECT_FALSE(service.save(m));
    EXPECT_FALSE(service.erase(m.CREFNO));
    EXPECT_EQ(messages.takeTexts(), QStringList(2, QStringLiteral("Dönem dışı, işlem yapamazsınız")));
    EXPECT_EQ(movements().size(), 2);
}

TEST_P(MovementEntry, ASaveWaitsForNoOneButRefusesAMovementLockedElsewhere)
{
    AccountMovement m = savedTransfer();
    auto other = newSession(QStringLiteral("8"));
    prepare(*other);
    {
        // Held by the second session until the inner block ends, when its destructor releases the
        // movement and the save further down can succeed.
        MovementLock held(*other, m.CREFNO);
        ASSERT_TRUE(held.held());
        m.TUTAR = m.TUTARTL = 300;
        EXPECT_FALSE(AccountMovements(session()).save(m));
        EXPECT_FALSE(AccountMovements(session()).erase(m.CREFNO));
        const QStringList shown = messages.takeTexts();
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Kayıt şu an kullanımdadır."))) << qPrintable(shown[0]);
        // The text names the user who holds the movement, here the session opened as 8.
        EXPECT_TRUE(shown[0].contains(QStringLiteral("8")));
    }
    // Still the amount of the first save: the refused 300 did not reach the table.
    EXPECT_EQ(column(m.CREFNO, QStringLiteral("TUTAR")).toDouble(), 100);
    EXPECT_TRUE(AccountMovements(session()).save(m)) << "the lock went with its holder";
}

TEST_P(MovementEntry, TwoWorkstationsSavingOneTransferLeaveOneCounter)
{
    const AccountMovement saved = savedTransfer();
    auto other = newSession(QStringLiteral("99"));
    prepare(*other);
    // Both read the transfer before either saves: each copy holds the same counter key.
    AccountMovement mine = AccountMovements(session()).load(saved.CREFNO);
    // After the first save the counter key in this copy is out of date, because that save replaced
    // the counter. A second save that removed just the row its copy names would leave the other
    // one behind, and the listing would show three rows.
    AccountMovement theirs = AccountMovements(*other).load(saved.CREFNO);
    mine.TUTAR = mine.TUTARTL = 10;
    theirs.TUTAR = theirs.TUTARTL = 20;
    ASSERT_TRUE(AccountMovements(session()).save(mine)) << qPrintable(messages.lastText());
    ASSERT_TRUE(AccountMovements(*other).save(theirs)) << qPrintable(messages.lastText());

    const QString primary = QString::number(saved.CREFNO);
    const QString counter = QString::number(theirs.KHREFNO);
    EXPECT_EQ(movements(), QStringList({primary + " C1 C2 B D " + counter, counter + " C2 C1 A D " + primary}));
    // The later save wins, for the counter row as well.
    EXPECT_EQ(column(theirs.KHREFNO, QStringLiteral("TUTAR")).toDouble(), 20);
}

TEST_P(MovementEntry, ACashLineThatCannotBeWrittenFailsTheWholeSave)
{
    AccountMovement m = savedTransfer();
    const QStringList before = movements();
    // The dialect's drop takes the firm's views over the table with it.
    db().exec(db().dialect().dropTableSql(QStringLiteral("KASAH")));
    // The change from transfer to cash touches the movement, its counter and the cash table. With
    // that table gone the last part fails, and the parts before it must be undone too.
    m.ICINSI = QStringLiteral("N");
    m.KHKODU.clear();
    m.KASAKOD = QStringLiteral("KASA");
    {
        const DepthAtMessage depth(session().DBConn);
        EXPECT_FALSE(AccountMovements(session()).save(m));
        // A list with a single 0 says two things: one message was shown, and no transaction was
        // open at that time.
        EXPECT_EQ(depth.depths, QList<int>{0}) << "told once the save's transaction has rolled back";
    }
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Hata"));
    // The sentence, then the driver's text of the missing table.
    const QString shown = messages.takeTexts().value(0);
    EXPECT_TRUE(shown.startsWith(vexa::treasury::messages::CashLineFailed + QStringLiteral("\r\n\r\n"))
                && shown.contains(QStringLiteral("KASAH"), Qt::CaseInsensitive))
        << qPrintable(shown);
    EXPECT_EQ(movements(), before) << "the row and its pair are as they were";

    // The same failure with a new movement. Its key must be back at 0, otherwise the caller would
    // hold a key for which no row exists.
    AccountMovement fresh = entry(QStringLiteral("N"));
    EXPECT_FALSE(AccountMovements(session()).save(fresh));
    EXPECT_EQ(fresh.CREFNO, 0) << "a new movement that was not saved has no key";
    EXPECT_EQ(movements(), before);
}

TEST_P(MovementEntry, ACounterRowTheDatabaseRefusesIsToldWithTheDriversText)
{
    // One document number per account, whatever its kind: the counter row
    // of C2 would repeat that of an invoice, which the number check (among
    // movements of the same kind) lets through.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX UX_CARIHAR_CEVRAK ON CARIHAR (KODU, CEVRAK)"));
    // The index covers account and number together, so C1's own row with V-9 does not clash; the
    // counter row on C2 does.
    db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, KODU, CEVRAK, KA) VALUES (900, 'C2', 'V-9', 'F')"));
    const QStringList before = movements();

    AccountMovement m = entry(QStringLiteral("D"));
    m.CEVRAK = QStringLiteral("V-9");
    // Empties the store so that the count of one below refers to this save.
    messages.clear();
    {
        const vexa::testing::LogCapture log;
        EXPECT_FALSE(AccountMovements(session()).save(m));
        EXPECT_FALSE(log.matching(QtWarningMsg, QStringLiteral("INSERT INTO CARIHAR")).isEmpty())
            << "the statement goes to the log";
    }
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).caption, QStringLiteral("Hata"));
    const QString shown = messages.shown().at(0).text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Karşı hareket kaydında hata oluştu\r\n\r\n"))) << qPrintable(shown);
    // The index name contains the column name, so the search succeeds whether the driver reports
    // the index or the column; case is ignored because databases spell names differently.
    EXPECT_TRUE(shown.contains(QStringLiteral("cevrak"), Qt::CaseInsensitive)) << "the driver's text follows: " << qPrintable(shown);
    EXPECT_EQ(movements(), before) << "nothing of the transfer stays";
    // The movement's own row had no conflict, but it is rolled back with the counter, and so the
    // key handed out for it is withdrawn.
    EXPECT_EQ(m.CREFNO, 0);
}

VEXA_INSTANTIATE_BACKENDS(MovementEntry);

} // namespace
