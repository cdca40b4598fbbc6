#pragma once

#include <QString>
#include <functional>

class QSqlDatabase;
struct sqlite3;

namespace vexa::platform {

class Database;

/// Work that every connection needs once it is open, beyond what its
/// dialect does: the program's own SQL functions on SQLite, which live in
/// the connection, not in the file. A set-up runs on every open and
/// reconnect of every Database, after the dialect's preparation, and its
/// tear-down (when given) before the connection closes; adding one under a
/// key already used replaces it. Set-ups are added at start-up, on the
/// user-interface thread, before connections open.
using ConnectionSetup = std::function<void(Database &)>;
void addConnectionSetup(const QString &key, ConnectionSetup setup, ConnectionSetup teardown = {});

/// Runs the set-ups, or the tear-downs, on `db` (Database::open and close do).
void runConnectionSetups(Database &db);
void runConnectionTeardowns(Database &db);

/// While one lives, a function of the program's own may prepare (and
/// re-prepare) its statements on SQLite during the statement that calls it:
/// the connection otherwise refuses any compilation while a statement runs,
/// to learn of statements made stale by another workstation's schema change.
class NestedStatementScope
{
public:
    NestedStatementScope();
    ~NestedStatementScope();
    NestedStatementScope(const NestedStatementScope &) = delete;
    NestedStatementScope &operator=(const NestedStatementScope &) = delete;
};

/// Whether a NestedStatementScope is open on this thread.
bool nestedStatementsAllowed();

/// The SQLite connection beneath `db`; nullptr on another server.
sqlite3 *sqliteConnection(const Database &db);
sqlite3 *sqliteConnection(const QSqlDatabase &handle);

} // namespace vexa::platform
