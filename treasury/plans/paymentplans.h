#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::treasury {

/// Deletes the payment plans whose `column` of ODEMEPLNM (FATNO for an
/// invoice, TEKLIFNO for a quotation) holds `key`, with the plans' lines
/// (ODEMEPLNH). The column is checked against the dictionary; inside the
/// caller's transaction, errors pass to the caller.
void removePaymentPlan(platform::Database &db, const QString &column, double key);

} // namespace vexa::treasury
