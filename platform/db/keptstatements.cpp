/*
 * Looks up a prepared statement by connection and slot number, and drops a connection's whole set
 * at once.
 */
#include "platform/db/keptstatements.h"

#include <sqlite3.h>

namespace vexa::platform {

sqlite3_stmt *KeptStatements::statement(sqlite3 *connection, std::size_t slot, const QByteArray &sql)
{
    QMutexLocker locker(&m_lock);
    std::vector<sqlite3_stmt *> &kept = m_statements[connection];
    if (kept.size() <= slot)
        kept.resize(slot + 1, nullptr);
    // A failed prepare leaves nullptr in the slot, so the next call tries again. Once the slot is
    // filled, `sql` is no longer looked at.
    if (!kept[slot]
        && sqlite3_prepare_v3(connection, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &kept[slot], nullptr)
               != SQLITE_OK)
        return nullptr;
    return kept[slot];
}

void KeptStatements::release(sqlite3 *connection)
{
    QMutexLocker locker(&m_lock);
    const auto found = m_statements.find(connection);
    if (found == m_statements.end())
        return;
    for (sqlite3_stmt *statement : found->second)
        sqlite3_finalize(statement);
    // A later connection may get the same address and must not find finalized statements.
    m_statements.erase(found);
}

} // namespace vexa::platform
