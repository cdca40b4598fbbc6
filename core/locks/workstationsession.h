#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {

class Session;

// Every running program has a row in YOTURUM: a session id made when it
// registers, the user, the host name, the machine id, the process id and a
// heartbeat (the server's time, refreshed by the program's keep-alive).
// Record locks carry the session id, so the start-up clean-up can tell the
// locks of a program that still runs from those of one that ended without
// releasing them.

/// A heartbeat older than this means the program no longer runs. The
/// keep-alive must refresh well within it (the main window does every five
/// minutes).
constexpr int SessionExpiryMinutes = 15;

/// This running program's row in YOTURUM: its session id, made when it
/// registers, empty until then. A session slot; record locks carry the id.
struct WorkstationSession
{
    QString id;
};

/// Registers the program under a new session id (WorkstationSession) for
/// the current user; a registration the session held before is ended first.
void registerWorkstationSession(Session &session);
/// The session id, registering first when there is none yet.
QString workstationSessionId(Session &session);
/// Refreshes the heartbeat; writes the row again when a clean-up removed it
/// (the program was taken for ended, and its locks went with it).
void refreshWorkstationSession(Session &session);
/// At shutdown: removes the program's locks and its row.
void endWorkstationSession(Session &session);

/// The sessions of `user` other than this one that no longer run: the
/// heartbeat is older than SessionExpiryMinutes, or the session ran on this
/// machine and its process is gone.
QStringList endedSessions(Session &session, const QString &user);

} // namespace vexa::core
