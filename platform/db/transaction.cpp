#include "platform/db/transaction.h"

#include "platform/db/database.h"

namespace vexa::platform {

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_nested(db.transactionDepth() > 0)
{
    m_db.beginScope();
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        rollback();
    } catch (...) {
        // The connection is gone; its transaction went with it.
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.commitScope();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_db.transactionDepth() > 0)
        m_db.rollbackScope();
}

} // namespace vexa::platform
