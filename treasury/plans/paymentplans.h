#pragma once

#include <QString>

namespace vexa::platform {
class Database;
class QueryDataset;
}

namespace vexa::treasury {

/// Deletes the payment plans whose `column` of ODEMEPLNM (FATNO for an
/// invoice, TEKLIFNO for a quotation) holds `key`, with the plans' lines
/// (ODEMEPLNH). The column is checked against the dictionary; inside the
/// caller's transaction, errors pass to the caller.
void removePaymentPlan(platform::Database &db, const QString &column, double key);

/// Opens into `plans` the payment plans whose `column` of ODEMEPLNM holds
/// `key` (a missing value read as 0), by plan number, and into
/// `instalments` the instalments of the first of them, by due date: what a
/// document's print shows of its payment plan. Both open with their columns
/// when there is no plan. The column is checked against the dictionary.
void openPaymentPlan(platform::QueryDataset &plans, platform::QueryDataset &instalments, const QString &column,
                     double key);

} // namespace vexa::treasury
