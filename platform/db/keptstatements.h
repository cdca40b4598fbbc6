#pragma once

#include <QByteArray>
#include <QMutex>

#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vexa::platform {

/// The SQLite statements a function of the program's own keeps prepared on
/// each connection, so that a call per row does not compile them again:
/// each under a slot of the function's own, prepared at its first use and
/// finalized by release() before the connection closes (the function's
/// tear-down). A connection runs on one thread at a time, so only the map
/// needs the lock; a call steps its statement and resets it before it
/// returns.
class KeptStatements
{
public:
    KeptStatements() = default;
    KeptStatements(const KeptStatements &) = delete;
    KeptStatements &operator=(const KeptStatements &) = delete;

    /// The statement in `slot` of `connection`, prepared from `sql` when it
    /// is first asked for; nullptr when it does not prepare (the
    /// connection's error tells why).
    sqlite3_stmt *statement(sqlite3 *connection, std::size_t slot, const QByteArray &sql);
    /// Finalizes what `connection` keeps.
    void release(sqlite3 *connection);

private:
    QMutex m_lock;
    std::unordered_map<sqlite3 *, std::vector<sqlite3_stmt *>> m_statements;
};

} // namespace vexa::platform
