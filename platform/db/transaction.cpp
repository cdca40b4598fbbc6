/*
 * Ties a database scope to an object's lifetime: construction begins it, and the first of
 * commit(), rollback() or the destructor ends it, m_open making later calls do nothing.
 */
#include "platform/db/transaction.h"

#include "platform/db/dberror.h"

namespace vexa::platform {

Transaction::Transaction(Database &db, TransactionAccess access)
    : Transaction(db, access, std::chrono::milliseconds(0))
{
}

Transaction::Transaction(Database &db, TransactionAccess access, std::chrono::milliseconds timeLimit)
    : m_db(db)
    , m_nested(db.transactionDepth() > 0)
{
    m_scope = m_db.beginScope(access, timeLimit);
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // An exception leaving a destructor would end the program.
    try {
        rollback();
    } catch (...) {
        // The transaction is gone either way; the connection stays usable.
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    // Cleared before anything can throw, so a failed commit() is not followed by a rollback from
    // the destructor.
    m_open = false;
    if (!m_db.isAlive(m_scope)) {
        if (m_db.lostWithConnection())
            throw DbError(DbError::Kind::Connection,
                          QStringLiteral("Veritabanı bağlantısı koptu; işlem geri alındı"));
        throw DbError(DbError::Kind::Statement, QStringLiteral("İşlem yarıda kaldı ve geri alındı"));
    }
    m_db.commitScope();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_db.isAlive(m_scope))
        m_db.rollbackScope();
}

} // namespace vexa::platform
