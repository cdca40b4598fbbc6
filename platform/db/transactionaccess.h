#pragma once

namespace vexa::platform {

/// What a transaction may do. A read-only one takes no write lock (SQLite)
/// and refuses writes (PostgreSQL).
enum class TransactionAccess { ReadWrite, ReadOnly };

} // namespace vexa::platform
