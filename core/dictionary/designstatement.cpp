/*
 * Reads one value inside a read-only, time-limited transaction, holding the result in a local so
 * that it outlasts the rollback.
 */
#include "core/dictionary/designstatement.h"

#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::core {

QVariant designScalar(platform::Database &db, const QString &sql, const platform::SqlParams &params)
{
    platform::Transaction readOnly(db, platform::TransactionAccess::ReadOnly, DesignStatementTimeLimit);
    const QVariant value = db.scalar(sql, params);
    readOnly.rollback();
    return value;
}

} // namespace vexa::core
