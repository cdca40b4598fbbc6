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
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void insertRow(Session &session)
{
    session.DBConn.exec(QStringLiteral("INSERT INTO YOTURUM (OTURUM, KNO, MAKINE, MAKINEID, PID, BASLAMA, SONSINYAL) "
                                       "VALUES (:OTURUM, :KNO, :MAKINE, :MAKINEID, :PID, GETDATE(), GETDATE())"),
                        {{QStringLiteral("OTURUM"), session.sessionId},
                         {QStringLiteral("KNO"), session.KullaniciKodu},
                         {QStringLiteral("MAKINE"), QSysInfo::machineHostName()},
                         {QStringLiteral("MAKINEID"), machineId()},
                         {QStringLiteral("PID"), QCoreApplication::applicationPid()}});
}

} // namespace

void registerWorkstationSession(Session &session)
{
    if (!session.sessionId.isEmpty())
        endWorkstationSession(session);
    session.sessionId = GuidAlDuz();
    insertRow(session);
}

QString workstationSessionId(Session &session)
{
    if (session.sessionId.isEmpty())
        registerWorkstationSession(session);
    return session.sessionId;
}

void refreshWorkstationSession(Session &session)
{
    if (session.sessionId.isEmpty()) {
        registerWorkstationSession(session);
        return;
    }
    // The user follows a change of user in the running program.
    const int refreshed = session.DBConn.execCount(
        QStringLiteral("UPDATE YOTURUM SET SONSINYAL = GETDATE(), KNO = :KNO WHERE OTURUM = :OTURUM"),
        {{QStringLiteral("KNO"), session.KullaniciKodu}, {QStringLiteral("OTURUM"), session.sessionId}});
    if (refreshed == 0)
        insertRow(session);
}

void endWorkstationSession(Session &session)
{
    if (session.sessionId.isEmpty())
        return;
    const platform::SqlParams id{{QStringLiteral("OTURUM"), session.sessionId}};
    Transaction tx(session.DBConn);
    session.DBConn.exec(QStringLiteral("DELETE FROM YKILIT WHERE OTURUM = :OTURUM"), id);
    session.DBConn.exec(QStringLiteral("DELETE FROM YOTURUM WHERE OTURUM = :OTURUM"), id);
    tx.commit();
    session.sessionId.clear();
}

QStringList endedSessions(Session &session, const QString &user)
{
    const QDateTime expired = session.DBConn.serverNow().addSecs(-60 * SessionExpiryMinutes);
    const QString host = QSysInfo::machineHostName();
    const QString machine = machineId();
    Query q(session.DBConn, QStringLiteral("SELECT OTURUM, MAKINE, MAKINEID, PID, SONSINYAL FROM YOTURUM "
                                           "WHERE KNO = :KNO ORDER BY OTURUM"));
    q.bind(QStringLiteral("KNO"), user).exec();
    QStringList ended;
    while (q.next()) {
        const QString id = q.text(QStringLiteral("OTURUM"));
        if (id == session.sessionId)
            continue;
        const bool thisMachine = q.text(QStringLiteral("MAKINE")) == host && q.text(QStringLiteral("MAKINEID")) == machine;
        const QDateTime heartbeat = q.dateTime(QStringLiteral("SONSINYAL"));
        if (!heartbeat.isValid() || heartbeat < expired || (thisMachine && !processRuns(q.integer(QStringLiteral("PID")))))
            ended << id;
    }
    return ended;
}

} // namespace vexa::core
