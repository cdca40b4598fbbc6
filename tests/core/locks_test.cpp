/*
 * Checks the record locks that KayitKilitle and KayitKilitCoz keep as rows of YKILIT, and the
 * program rows of YOTURUM whose heartbeat or process tells whether a lock still has a running
 * holder. RecordLocks takes, refuses, releases and takes over locks for a one-row record in
 * memory, and lets four processes compete for one lock. LockCleanUp writes program and lock rows
 * by hand and checks which are left after the clean-up or the end of a session. The fixture's own
 * session is user 7; newSession adds further sessions on the same database.
 */
#include "core/locks/recordlocks.h"
#include "core/locks/workstationsession.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::FieldType;
using vexa::platform::MemoryDataset;
using vexa::platform::Query;

namespace {

// The start of a refusal; the tests append the user code of the holder they expect.
const QString InUse = QStringLiteral("Kayıt şu an kullanımdadır.\nKullanıcı kodu: ");

/// A quotation record on which the forms would stand: FISNO, and the key
/// pair KODU, SISNO of a device.
class RecordLocks : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        record.addField(QStringLiteral("FISNO"), FieldType::Float);
        record.addField(QStringLiteral("KODU"), FieldType::Text, 20);
        record.addField(QStringLiteral("SISNO"), FieldType::Float);
        record.open();
        // The trailing space in "A1 " is there on purpose: the key test expects it gone from the
        // lock's key.
        show(125, QStringLiteral("A1 "), 77);
    }

    // Keeps the record at a single row: the first call appends it and later calls edit it, as if
    // the form moved to another quotation. Arguments left out overwrite KODU with an empty text
    // and SISNO with 0.
    void show(double fisno, const QString &kodu = QString(), double sisno = 0)
    {
        if (record.isEmpty())
            record.append();
        else
            record.edit();
        record.fieldByName(QStringLiteral("FISNO")).setValue(fisno);
        record.fieldByName(QStringLiteral("KODU")).setValue(kodu);
        record.fieldByName(QStringLiteral("SISNO")).setValue(sisno);
        record.post();
    }

    // False means the lock was refused and a message shown; a database failure comes as an
    // exception instead.
    bool lock(Session &s, const QStringList &keys = {QStringLiteral("FISNO")})
    {
        return KayitKilitle(s, QStringLiteral("TEKLIF"), record, keys);
    }
    // True does not prove that a row was removed: it is also the answer when the lock is another
    // program's or already gone.
    bool unlock(Session &s, const QStringList &keys = {QStringLiteral("FISNO")})
    {
        return KayitKilitCoz(s, QStringLiteral("TEKLIF"), record, keys);
    }

    /// The locks as "DOSYA XWHERE KNO", in order.
    QStringList locks()
    {
        QStringList rows;
        Query q(db(), QStringLiteral("SELECT DOSYA, XWHERE, KNO FROM YKILIT ORDER BY DOSYA, XWHERE"));
        q.exec();
        // The three columns are joined by spaces, so a test can compare rows as plain text such as
        // "TEKLIF 125 7"; the ORDER BY makes a list of several rows comparable.
        while (q.next())
            rows << q.text(QStringLiteral("DOSYA")) + QLatin1Char(' ') + q.text(QStringLiteral("XWHERE")) + QLatin1Char(' ')
                    + q.text(QStringLiteral("KNO"));
        return rows;
    }

    /// Four workstation processes ask for the lock of quotation 125 at
    /// once: exactly one gets it, with `granted` as its answer, and the
    /// others are told it holds it.
    void expectOneOfFourGetsIt(const QString &granted)
    {
        const QStringList users{QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3"), QStringLiteral("U4")};
        const QList<QStringList> results = vexa::testing::runWorkstations(firm().settings(), QStringLiteral("lock"), 1, users);
        ASSERT_EQ(results.size(), 4);
        const QStringList held = locks();
        // The table must hold one lock after the race, whatever the four processes answered; its
        // row then tells who the winner has to be.
        ASSERT_EQ(held.size(), 1);
        // Takes everything from the third part on: "TEKLIF 125 U3" gives "U3".
        const QString holder = held.first().section(QLatin1Char(' '), 2);
        int winners = 0;
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(results[i].size(), 1);
            // Only the start is compared here, because a lock taken over carries a message after
            // the word; the full answer is checked against `granted` below.
            if (results[i].first().startsWith(QLatin1String("granted"))) {
                ++winners;
                EXPECT_EQ(users[i], holder);
                EXPECT_EQ(results[i].first(), granted);
            } else {
                // The losers must name the process that really holds the row. The bar stands where
                // the message has its line break, so that each answer stays on one line.
                EXPECT_EQ(results[i].first(), QStringLiteral("refused Kayıt şu an kullanımdadır.|Kullanıcı kodu: ") + holder);
            }
        }
        EXPECT_EQ(winners, 1);
    }

    MemoryDataset record;
};

// A number enters the key without decimals, 125 as "125", a text loses its trailing space, and a
// semicolon joins several values, so "A1 " and 77 give "A1;77". The two key lists make two
// separate locks, although both come from the same record.
TEST_P(RecordLocks, KeyIsTheValuesAsTextJoined)
{
    EXPECT_TRUE(lock(session()));
    EXPECT_TRUE(lock(session(), {QStringLiteral("KODU"), QStringLiteral("SISNO")}));
    EXPECT_EQ(locks(), (QStringList{QStringLiteral("TEKLIF 125 7"), QStringLiteral("TEKLIF A1;77 7")}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(RecordLocks, AHeldLockIsRefusedNamingItsHolder)
{
    const auto other = newSession(QStringLiteral("8"));
    ASSERT_TRUE(lock(session()));

    EXPECT_FALSE(lock(*other));
    // One refusal shows one message, not one for each step that failed.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), InUse + QStringLiteral("7"));
    EXPECT_EQ(messages.shown().last().caption, QStringLiteral("Uyarı"));

    // The holder itself, in a second window.
    EXPECT_FALSE(lock(session()));
    // Locks are not counted per holder: a second request by the same session is refused too, and
    // the message names the user's own code.
    EXPECT_EQ(messages.lastText(), InUse + QStringLiteral("7"));

    // Another record is free.
    show(126);
    EXPECT_TRUE(lock(*other));
    EXPECT_EQ(locks(), (QStringList{QStringLiteral("TEKLIF 125 7"), QStringLiteral("TEKLIF 126 8")}));
}

TEST_P(RecordLocks, AWholeTableLockRefusesEveryRecord)
{
    // A row whose XWHERE is the table name itself locks the whole table. The refusal then speaks
    // of the file instead of the record, and no row for 125 is added.
    db().exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO) VALUES ('TEKLIF', 'TEKLIF', '9')"));
    EXPECT_FALSE(lock(session()));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya şu an kullanımdadır.\nKullanıcı kodu: 9"));
    EXPECT_EQ(locks(), QStringList{QStringLiteral("TEKLIF TEKLIF 9")});
}

TEST_P(RecordLocks, AnEmptyTableNameLocksNothing)
{
    // With no table name both calls report success and write nothing, so a caller need not check
    // for it first.
    EXPECT_TRUE(KayitKilitle(session(), QString(), record, {QStringLiteral("FISNO")}));
    EXPECT_TRUE(KayitKilitCoz(session(), QString(), record, {QStringLiteral("FISNO")}));
    EXPECT_TRUE(locks().isEmpty());
}

TEST_P(RecordLocks, ALockTakenYesterdayIsReleasedToday)
{
    // The release must not depend on the session's date: if it looked for a lock dated today, the
    // one of 4 March would stay on 5 March and user 8 would be refused below.
    session().Bugun = QDate(2024, 3, 4);
    ASSERT_TRUE(lock(session()));
    session().Bugun = QDate(2024, 3, 5);
    EXPECT_TRUE(unlock(session()));
    EXPECT_TRUE(locks().isEmpty());
    const auto other = newSession(QStringLiteral("8"));
    EXPECT_TRUE(lock(*other));
}

TEST_P(RecordLocks, OnlyTheHoldingProgramReleases)
{
    // The same user code in a second session. A lock belongs to the program, so this session's
    // release answers true but leaves the row in place.
    const auto sameUserElsewhere = newSession(QStringLiteral("7"));
    ASSERT_TRUE(lock(session()));
    EXPECT_TRUE(unlock(*sameUserElsewhere));
    EXPECT_EQ(locks(), QStringList{QStringLiteral("TEKLIF 125 7")});
    EXPECT_TRUE(unlock(session()));
    // Releasing a lock that is already gone is no error either.
    EXPECT_TRUE(unlock(session()));
    EXPECT_TRUE(locks().isEmpty());
}

TEST_P(RecordLocks, AFailedInsertIsReportedNotTakenForALock)
{
    // A column the insert does not fill makes it fail for a reason other
    // than a held lock.
    const vexa::platform::SqlDialect &d = db().dialect();
    // The table is built again with the same key and one more mandatory column, so the insert
    // meets no duplicate and fails on ZORUNLU alone. The column types come from the dialect, which
    // keeps the statement valid for the database under test.
    db().exec(QStringLiteral("DROP TABLE YKILIT"));
    db().exec(QStringLiteral("CREATE TABLE YKILIT (DOSYA %1, XWHERE %2, KNO %3, TARIH %4, OTURUM %5, ZORUNLU %6 NOT NULL, "
                             "PRIMARY KEY (DOSYA, XWHERE))")
                  .arg(d.columnType(QLatin1Char('V'), 50), d.columnType(QLatin1Char('V'), 255),
                       d.columnType(QLatin1Char('V'), 10), d.columnType(QLatin1Char('D'), 0),
                       d.columnType(QLatin1Char('V'), 32), d.columnType(QLatin1Char('I'), 0)));
    try {
        lock(session());
        ADD_FAILURE() << "the lock was taken";
    } catch (const DbError &e) {
        // The caller gets the database's own error, naming the column, and not the refusal that a
        // duplicate key would lead to.
        EXPECT_TRUE(e.text().contains(QStringLiteral("ZORUNLU"), Qt::CaseInsensitive)) << qPrintable(e.text());
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    // The failure must not leave a transaction open in the session, or later work would run inside
    // it unnoticed.
    EXPECT_EQ(session().DBConn.transactionDepth(), 0);
}

TEST_P(RecordLocks, FourWorkstationsAskingAtOnceOneGetsIt)
{
    expectOneOfFourGetsIt(QStringLiteral("granted"));
}

TEST_P(RecordLocks, ALockWhoseProgramStoppedBeatingIsTakenOverAndItsHolderNamed)
{
    const auto holder = newSession(QStringLiteral("8"));
    ASSERT_TRUE(lock(*holder));
    // Sets the holder's heartbeat back by the given minutes, reckoned from the server's clock, so
    // a difference between the clocks of test and server cannot shift the result. The machine name
    // is replaced to give the take-over message a known text.
    const auto heartbeatAgo = [&](int minutes) {
        db().exec(QStringLiteral("UPDATE YOTURUM SET SONSINYAL = :T, MAKINE = 'BASKA-PC' WHERE OTURUM = :OTURUM"),
                  {{QStringLiteral("T"), db().serverNow().addSecs(-60 * minutes)},
                   {QStringLiteral("OTURUM"), holder->slot<WorkstationSession>().id}});
    };

    // Within the limit the holder keeps it.
    heartbeatAgo(SessionExpiryMinutes - 1);
    EXPECT_FALSE(lock(session()));
    EXPECT_EQ(messages.lastText(), InUse + QStringLiteral("8"));

    heartbeatAgo(SessionExpiryMinutes + 1);
    // The refusal above is still in the list; without clearing it the comparison below would find
    // two messages.
    messages.clear();
    EXPECT_TRUE(lock(session()));
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("Kayıt, çalışmayan bir programın kilidindeydi; kilit size geçti.\n"
                                         "Kullanıcı kodu: 8\nMakine: BASKA-PC")});
    // The row keeps its key and changes its holder from 8 to 7, so there is still one lock for the
    // record.
    EXPECT_EQ(locks(), QStringList{QStringLiteral("TEKLIF 125 7")});
    // The old holder, back, releases nothing of the new holder's.
    EXPECT_TRUE(unlock(*holder));
    EXPECT_EQ(locks(), QStringList{QStringLiteral("TEKLIF 125 7")});
    EXPECT_FALSE(lock(*holder));
    EXPECT_EQ(messages.lastText(), InUse + QStringLiteral("7"));

    // A lock of a program unknown to YOTURUM, or of none recorded, has no
    // heartbeat at all.
    for (const QVariant &program : {QVariant(QStringLiteral("GONE")), QVariant()}) {
        // The second round passes a null, a lock with no program recorded at all.
        db().exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, OTURUM) VALUES ('TEKLIF', '126', '9', :OTURUM)"),
                  {{QStringLiteral("OTURUM"), program}});
        show(126);
        messages.clear();
        EXPECT_TRUE(lock(session())) << qPrintable(program.toString());
        // The machine line is missing here, because no row of YOTURUM says where the holder ran.
        EXPECT_EQ(messages.takeTexts(),
                  QStringList{QStringLiteral("Kayıt, çalışmayan bir programın kilidindeydi; kilit size geçti.\n"
                                             "Kullanıcı kodu: 9")});
        // Clears record 126 again, so the next round can insert its own lock for it.
        EXPECT_TRUE(unlock(session()));
    }

    // The holder's own lock, in a second window, stays its own even while
    // its heartbeat is late.
    db().exec(QStringLiteral("UPDATE YOTURUM SET SONSINYAL = :T"),
              {{QStringLiteral("T"), db().serverNow().addSecs(-60 * (SessionExpiryMinutes + 1))}});
    // Back to 125, which user 7 has held since the take-over. Every program's heartbeat is now too
    // old, the session's own included, yet its request is refused and not treated as a take-over.
    show(125);
    EXPECT_FALSE(lock(session()));
    EXPECT_EQ(messages.lastText(), InUse + QStringLiteral("7"));
}

// All four processes find the same lock with a stopped heartbeat. Finding it and taking it over
// must work as one step, or two of them could both believe they had replaced the old holder.
TEST_P(RecordLocks, FourWorkstationsAskingAtOnceForAStaleLockOneTakesItOver)
{
    // The heartbeat is one minute past the limit, just enough to count as stopped.
    db().exec(QStringLiteral("INSERT INTO YOTURUM (OTURUM, KNO, MAKINE, MAKINEID, PID, BASLAMA, SONSINYAL) "
                             "VALUES ('DURDU', '9', 'BASKA-PC', '0123', 4242, :T, :T2)"),
              {{QStringLiteral("T"), db().serverNow().addSecs(-60 * (SessionExpiryMinutes + 60))},
               {QStringLiteral("T2"), db().serverNow().addSecs(-60 * (SessionExpiryMinutes + 1))}});
    db().exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, OTURUM) VALUES ('TEKLIF', '125', '9', 'DURDU')"));
    // The winner's answer carries the take-over message with the old holder's code and machine,
    // while the losers are told the winner's code and not 9.
    expectOneOfFourGetsIt(QStringLiteral("granted Kayıt, çalışmayan bir programın kilidindeydi; kilit size geçti.|"
                                         "Kullanıcı kodu: 9|Makine: BASKA-PC"));
}

VEXA_INSTANTIATE_BACKENDS(RecordLocks);

/// The start-up clean-up among the programs of users 7 and 8: rows of
/// YOTURUM and YKILIT written as other programs would have left them.
class LockCleanUp : public vexa::testing::SessionTest
{
protected:
    /// A program's row: on this machine or another, with a process id, its
    /// heartbeat that many minutes ago.
    void program(const QString &id, const QString &user, bool thisMachine, qint64 pid, int minutesAgo)
    {
        // A row of this machine carries the real host name and machine id, so its process id can
        // be looked up here; a row of BASKA-PC can be judged by its heartbeat alone. Start and
        // heartbeat get the same time.
        db().exec(QStringLiteral("INSERT INTO YOTURUM (OTURUM, KNO, MAKINE, MAKINEID, PID, BASLAMA, SONSINYAL) "
                                 "VALUES (:OTURUM, :KNO, :MAKINE, :MAKINEID, :PID, :ZAMAN, :ZAMAN2)"),
                  {{QStringLiteral("OTURUM"), id},
                   {QStringLiteral("KNO"), user},
                   {QStringLiteral("MAKINE"), thisMachine ? QSysInfo::machineHostName() : QStringLiteral("BASKA-PC")},
                   {QStringLiteral("MAKINEID"), thisMachine ? QString::fromLatin1(QSysInfo::machineUniqueId())
                                                            : QStringLiteral("0123")},
                   {QStringLiteral("PID"), pid},
                   {QStringLiteral("ZAMAN"), db().serverNow().addSecs(-60 * minutesAgo)},
                   {QStringLiteral("ZAMAN2"), db().serverNow().addSecs(-60 * minutesAgo)}});
    }

    // The session id is a variant so that a test can pass a null, for a lock that names no
    // program.
    void lockOf(const QString &record, const QString &user, const QVariant &sessionId)
    {
        db().exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, TARIH, OTURUM) "
                                 "VALUES ('TEKLIF', :XWHERE, :KNO, :TARIH, :OTURUM)"),
                  {{QStringLiteral("XWHERE"), record},
                   {QStringLiteral("KNO"), user},
                   {QStringLiteral("TARIH"), QDate(2024, 3, 4)},
                   {QStringLiteral("OTURUM"), sessionId}});
    }

    // Lists one column of a table in sorted order. The names are put into the statement as they
    // stand, so they must be plain identifiers.
    QStringList remaining(const QString &table, const QString &column)
    {
        QStringList rows;
        Query q(db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(column, table));
        q.exec();
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
};

TEST_P(LockCleanUp, RemovesOnlyTheUsersLocksOfProgramsThatEnded)
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    // Read while the process is still known, because QProcess gives 0 once it has finished. After
    // the wait below, the number belongs to a process that has ended.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());

    // A second session of the same user, registered the regular way and not by a hand-written row;
    // its lock must survive.
    const auto otherWorkstation = newSession(QStringLiteral("7"));
    registerWorkstationSession(*otherWorkstation);
    program(QStringLiteral("ELSEWHERE"), QStringLiteral("7"), false, 4242, 5);
    // On another machine the heartbeat decides: 5 minutes ago counts as running, 5 minutes past
    // the limit as ended.
    program(QStringLiteral("ELSEWHERESTALE"), QStringLiteral("7"), false, 4242, SessionExpiryMinutes + 5);
    // On this machine the process decides: the heartbeat is a minute old, yet the row must go
    // because its process has ended. The next row has the same age and stays, since its process id
    // is the test's own.
    program(QStringLiteral("HEREENDED"), QStringLiteral("7"), true, endedPid, 1);
    program(QStringLiteral("HERERUNS"), QStringLiteral("7"), true, QCoreApplication::applicationPid(), 1);
    // As stale as ELSEWHERESTALE, but of user 8; a clean-up run for user 7 must leave it and its
    // lock alone.
    program(QStringLiteral("OTHERUSER"), QStringLiteral("8"), false, 4242, SessionExpiryMinutes + 5);

    // The leading digits fix the sort order, so the rows left over can be compared with a list
    // written in the same order.
    lockOf(QStringLiteral("1 other workstation"), QStringLiteral("7"), otherWorkstation->slot<vexa::core::WorkstationSession>().id);
    lockOf(QStringLiteral("2 elsewhere, alive"), QStringLiteral("7"), QStringLiteral("ELSEWHERE"));
    lockOf(QStringLiteral("3 elsewhere, heartbeat stopped"), QStringLiteral("7"), QStringLiteral("ELSEWHERESTALE"));
    lockOf(QStringLiteral("4 here, process ended"), QStringLiteral("7"), QStringLiteral("HEREENDED"));
    lockOf(QStringLiteral("5 here, process runs"), QStringLiteral("7"), QStringLiteral("HERERUNS"));
    lockOf(QStringLiteral("6 unknown program"), QStringLiteral("7"), QStringLiteral("GONE"));
    lockOf(QStringLiteral("7 no program"), QStringLiteral("7"), QVariant());
    lockOf(QStringLiteral("8 other user"), QStringLiteral("8"), QStringLiteral("OTHERUSER"));

    EXPECT_TRUE(KilitleriTemizle(session()));
    // The clean-up also leaves the session with an id and a program row of its own, which the list
    // of programs below includes.
    EXPECT_FALSE(session().slot<vexa::core::WorkstationSession>().id.isEmpty());
    // Gone are 3 and 4, whose programs ended, and 6 and 7, for which no program can be found.
    EXPECT_EQ(remaining(QStringLiteral("YKILIT"), QStringLiteral("XWHERE")),
              (QStringList{QStringLiteral("1 other workstation"), QStringLiteral("2 elsewhere, alive"),
                           QStringLiteral("5 here, process runs"), QStringLiteral("8 other user")}));
    QStringList programs{QStringLiteral("ELSEWHERE"), QStringLiteral("HERERUNS"), QStringLiteral("OTHERUSER"),
                         otherWorkstation->slot<vexa::core::WorkstationSession>().id, session().slot<vexa::core::WorkstationSession>().id};
    // Two of the ids are known only at run time, so the expected list is sorted to match the ORDER
    // BY of the query.
    programs.sort();
    EXPECT_EQ(remaining(QStringLiteral("YOTURUM"), QStringLiteral("OTURUM")), programs);
}

TEST_P(LockCleanUp, ARegisteredProgramKeepsItsRowAliveAndRemovesItAtTheEnd)
{
    registerWorkstationSession(session());
    const QString id = session().slot<vexa::core::WorkstationSession>().id;
    // As long as the OTURUM column is wide in the YKILIT table built by hand above; a longer id
    // might not fit there.
    ASSERT_EQ(id.size(), 32);
    // Seen from elsewhere, only the heartbeat tells that it runs.
    db().exec(QStringLiteral("UPDATE YOTURUM SET SONSINYAL = :OLD, MAKINE = 'BASKA-PC'"),
              {{QStringLiteral("OLD"), db().serverNow().addSecs(-60 * (SessionExpiryMinutes + 1))}});
    const auto other = newSession(QStringLiteral("7"));
    // Asked from a second session of the same user, the program counts as ended while its
    // heartbeat is past the limit.
    EXPECT_EQ(endedSessions(*other, QStringLiteral("7")), QStringList{id});
    // The refresh brings the heartbeat up to date, and that alone takes the program off the list
    // of ended ones.
    refreshWorkstationSession(session());
    EXPECT_TRUE(endedSessions(*other, QStringLiteral("7")).isEmpty());

    // A clean-up elsewhere took it for ended: the keep-alive writes it again.
    db().exec(QStringLiteral("DELETE FROM YOTURUM"));
    refreshWorkstationSession(session());
    // The row comes back under the same id, so locks that carry this id still find their program.
    EXPECT_EQ(remaining(QStringLiteral("YOTURUM"), QStringLiteral("OTURUM")), QStringList{id});

    lockOf(QStringLiteral("125"), QStringLiteral("7"), id);
    // The end of a session takes its locks with it: the program row, the lock written just above
    // and the id held in the session must all be gone.
    endWorkstationSession(session());
    EXPECT_TRUE(session().slot<vexa::core::WorkstationSession>().id.isEmpty());
    EXPECT_TRUE(remaining(QStringLiteral("YOTURUM"), QStringLiteral("OTURUM")).isEmpty());
    EXPECT_TRUE(remaining(QStringLiteral("YKILIT"), QStringLiteral("XWHERE")).isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(LockCleanUp);

} // namespace
