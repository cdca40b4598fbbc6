#pragma once

#include "platform/db/database.h"
#include "platform/db/transactionaccess.h"

#include <chrono>

namespace vexa::platform {

/// A transaction scope. The outermost scope begins and commits the
/// transaction; a nested one is a savepoint, released on commit and rolled
/// back to on failure, so it never ends its caller's transaction. Leaving the
/// scope without commit() rolls back. A failed commit() ends the whole
/// transaction, and commit() of a scope whose transaction ended beneath it
/// (a lost connection, a failed inner scope) throws DbError.
///
///     Transaction tx(db);
///     header.save(); lines.save();
///     tx.commit();
class Transaction
{
public:
    explicit Transaction(Database &db, TransactionAccess access = TransactionAccess::ReadWrite);
    /// The outermost scope limits each of its statements to `timeLimit`
    /// (a nested one takes its caller's limits).
    Transaction(Database &db, TransactionAccess access, std::chrono::milliseconds timeLimit);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isNested() const { return m_nested; }

private:
    Database &m_db;
    Database::Scope m_scope;
    bool m_open = true;
    bool m_nested = false;
};

} // namespace vexa::platform
