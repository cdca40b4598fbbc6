#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// The approval rows a new revision of quotation `fisno` appends under the
/// approval workflow, both for `personnel` and continuing his own "Y" row of
/// the quotation (0 when he has none): a row without a step code noting
/// "Yeni Revizyon", then a pending "-". Keys of the counter "KAYITONAYNO",
/// the server's time; inside the caller's transaction, database errors
/// passing to it.
void writeRevisionRows(core::Session &session, double fisno, const QString &personnel);

} // namespace vexa::quotations
