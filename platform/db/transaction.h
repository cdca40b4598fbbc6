#pragma once

namespace vexa::platform {

class Database;

/// A transaction scope. The outermost scope begins and commits the
/// transaction; a nested one is a savepoint, released on commit and rolled
/// back to on failure, so it never ends its caller's transaction. Leaving the
/// scope without commit() rolls back.
///
///     Transaction tx(db);
///     header.save(); lines.save();
///     tx.commit();
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    bool isNested() const { return m_nested; }

private:
    Database &m_db;
    bool m_open = true;
    bool m_nested = false;
};

} // namespace vexa::platform
