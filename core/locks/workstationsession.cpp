/*
 * Keeps a YOTURUM row for the running program and works out which of a user's other rows belong to
 * programs that have stopped. The session id in the session's WorkstationSession slot is the
 * shared state: registering fills it and inserts the row, refreshing moves the heartbeat, ending
 * deletes locks and row and then empties it. Asking for the id or refreshing registers when the
 * slot is empty, so neither needs an earlier call. Heartbeats are written with the database's
 * GETDATE() and compared with its serverNow(), not with the workstation's clock.
 */
#include "core/locks/workstationsession.h"

#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

namespace vexa::core {

using platform::Query;
using platform::Transaction;

namespace {

QString machineId()
{
    return QString::fromLatin1(QSysInfo::machineUniqueId());
}

/// Whether a process of this machine runs. A process of another user
/// counts as running (EPERM), so a doubtful case keeps its locks.
bool processRuns(qint64 pid)
{
    // kill() reads 0 and negative numbers as process groups, so a row without a usable PID would
    // look alive.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing; only the checks for existence and permission run.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString &sessionIdOf(Session &session)
{
    return session.slot<WorkstationSession>().id;
}

void insertRow(Session &session)
{
    session.DBConn.exec(QStringLiteral("INSERT INTO YOTURUM (OTURUM, KNO, MAKINE, MAKINEID, PID, BASLAMA, SONSINYAL) "
                                       "VALUES (:OTURUM, :KNO, :MAKINE, :MAKINEID, :PID, GETDATE(), GETDATE())"),
                        {{QStringLiteral("OTURUM"), sessionIdOf(session)},
                         {QStringLiteral("KNO"), session.KullaniciKodu},
                         {QStringLiteral("MAKINE"), QSysInfo::machineHostName()},
                         {QStringLiteral("MAKINEID"), machineId()},
                         {QStringLiteral("PID"), QCoreApplication::applicationPid()}});
}

} // namespace

void registerWorkstationSession(Session &session)
{
    // The old id's locks must go while the slot still holds that id; afterwards nothing here could
    // find them.
    if (!sessionIdOf(session).isEmpty())
        endWorkstationSession(session);
    // Set before insertRow(), which reads it from the slot. If the insert throws, the id stays,
    // and the next refresh finds no row to update and inserts it.
    sessionIdOf(session) = GuidAlDuz();
    insertRow(session);
}

QString workstationSessionId(Session &session)
{
    if (sessionIdOf(session).isEmpty())
        registerWorkstationSession(session);
    return sessionIdOf(session);
}

void refreshWorkstationSession(Session &session)
{
    if (sessionIdOf(session).isEmpty()) {
        registerWorkstationSession(session);
        return;
    }
    // The user follows a change of user in the running program.
    const int refreshed = session.DBConn.execCount(
        QStringLiteral("UPDATE YOTURUM SET SONSINYAL = GETDATE(), KNO = :KNO WHERE OTURUM = :OTURUM"),
        {{QStringLiteral("KNO"), session.KullaniciKodu}, {QStringLiteral("OTURUM"), sessionIdOf(session)}});
    // The row returns under the same id, so locks that carry this id match a YOTURUM row again.
    if (refreshed == 0)
        insertRow(session);
}

void endWorkstationSession(Session &session)
{
    if (sessionIdOf(session).isEmpty())
        return;
    const platform::SqlParams id{{QStringLiteral("OTURUM"), sessionIdOf(session)}};
    Transaction tx(session.DBConn);
    session.DBConn.exec(QStringLiteral("DELETE FROM YKILIT WHERE OTURUM = :OTURUM"), id);
    session.DBConn.exec(QStringLiteral("DELETE FROM YOTURUM WHERE OTURUM = :OTURUM"), id);
    tx.commit();
    // Emptied only after the commit: a failed delete leaves the id in place for another try.
    sessionIdOf(session).clear();
}

QStringList endedSessions(Session &session, const QString &user)
{
    // With a limit of 15 minutes and a server time of 12:00, a heartbeat of 11:44 has expired and
    // one of exactly 11:45 has not.
    const QDateTime expired = session.DBConn.serverNow().addSecs(-60 * SessionExpiryMinutes);
    const QString host = QSysInfo::machineHostName();
    const QString machine = machineId();
    Query q(session.DBConn, QStringLiteral("SELECT OTURUM, MAKINE, MAKINEID, PID, SONSINYAL FROM YOTURUM "
                                           "WHERE KNO = :KNO ORDER BY OTURUM"));
    q.bind(QStringLiteral("KNO"), user).exec();
    QStringList ended;
    while (q.next()) {
        const QString id = q.text(QStringLiteral("OTURUM"));
        // This program is never listed, however late its heartbeat, because KilitleriTemizle
        // deletes the locks of the ids returned here.
        if (id == sessionIdOf(session))
            continue;
        // A process id means something only on the machine that gave it, so rows from elsewhere
        // are judged by their heartbeat alone.
        const bool thisMachine = q.text(QStringLiteral("MAKINE")) == host && q.text(QStringLiteral("MAKINEID")) == machine;
        const QDateTime heartbeat = q.dateTime(QStringLiteral("SONSINYAL"));
        if (!heartbeat.isValid() || heartbeat < expired || (thisMachine && !processRuns(q.integer(QStringLiteral("PID")))))
            ended << id;
    }
    return ended;
}

} // namespace vexa::core
