#pragma once

#include <QString>
#include <QVariantMap>

namespace vexa::core {
class Session;
}

namespace vexa::documents {

/// Posts the account movement of a new stock slip (source "F", linked by
/// FISNO) from the slip's typed values: for the kinds "Alış", "Satış",
/// "İade alınan" and "İade verilen" of a slip with an account, debit "B"
/// for goods out (GC "C"), else credit "A". A slip made from a quotation
/// gets no due date. Throws on failure.
void postSlipMovement(core::Session &session, const QVariantMap &slip, double slipKey, const QString &sourceTable);

} // namespace vexa::documents
