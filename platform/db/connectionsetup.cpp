/*
 * Keeps one table of set-ups for the whole process, which Database runs on opening and closing a
 * connection, and counts per thread the scopes that permit nested statements.
 */
#include "platform/db/connectionsetup.h"

#include "platform/db/database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <map>

namespace vexa::platform {

namespace {

struct Setup
{
    ConnectionSetup setup;
    ConnectionSetup teardown;
};

// Being an ordered map, it makes set-ups run in the order of their keys, not of their adding.
std::map<QString, Setup> &setups()
{
    static std::map<QString, Setup> all;
    return all;
}

// A count, not a flag: the end of an inner scope leaves the outer one's permission standing.
thread_local int nestedScopes = 0;

} // namespace

NestedStatementScope::NestedStatementScope()
{
    ++nestedScopes;
}

NestedStatementScope::~NestedStatementScope()
{
    --nestedScopes;
}

bool nestedStatementsAllowed()
{
    return nestedScopes > 0;
}

void addConnectionSetup(const QString &key, ConnectionSetup setup, ConnectionSetup teardown)
{
    setups()[key] = {std::move(setup), std::move(teardown)};
}

void runConnectionSetups(Database &db)
{
    for (const auto &[key, s] : setups())
        s.setup(db);
}

void runConnectionTeardowns(Database &db)
{
    for (const auto &[key, s] : setups()) {
        if (s.teardown)
            s.teardown(db);
    }
}

sqlite3 *sqliteConnection(const Database &db)
{
    return sqliteConnection(db.handle());
}

sqlite3 *sqliteConnection(const QSqlDatabase &handle)
{
    const QVariant v = handle.driver() ? handle.driver()->handle() : QVariant();
    // The cast below trusts the type name, so a missing driver or another server's handle must end
    // here.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

} // namespace vexa::platform
