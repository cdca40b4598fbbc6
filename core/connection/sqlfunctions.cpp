/*
 * Keeps the program's SQL functions in one ordered list and delivers them in two ways: install
 * makes them at once on an open database, while setUpConnections hands them to the platform for
 * SQLite connections opened later.
 */
#include "core/connection/sqlfunctions.h"

#include "platform/db/backend.h"
#include "platform/db/database.h"

#include <algorithm>

namespace vexa::core {

void SqlFunctions::add(SqlFunction function)
{
    const auto same = std::find_if(m_functions.begin(), m_functions.end(),
                                   [&function](const SqlFunction &f) { return f.name == function.name; });
    // A replacement takes over the old entry's place, so the order of installation does not
    // change.
    if (same != m_functions.end())
        *same = std::move(function);
    else
        m_functions.append(std::move(function));
}

void SqlFunctions::install(platform::Database &db, const SqlFunction &function)
{
    if (db.backend() != platform::Backend::Postgres) {
        function.sqlite(db);
        return;
    }
    for (const QString &statement : function.postgres)
        db.exec(statement);
}

void SqlFunctions::install(platform::Database &db) const
{
    for (const SqlFunction &function : m_functions)
        install(db, function);
}

void SqlFunctions::setUpConnections() const
{
    for (const SqlFunction &function : m_functions)
        platform::addConnectionSetup(function.name, function.sqlite, function.sqliteTeardown);
}

} // namespace vexa::core
