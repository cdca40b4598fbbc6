#pragma once

#include "platform/db/sqlparam.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Query;
}

namespace vexa::stock {

/// Runs `sql`, whose stock condition is `IN (%1)`, over `stocks` bound a few
/// hundred at a time (well below what either server takes), calling `row`
/// on each row read.
void overStockChunks(core::Session &session, const QStringList &stocks, const QString &sql,
                     const platform::SqlParams &params, const std::function<void(platform::Query &)> &row);

/// The key that a stock code read back meets the code asked for under:
/// letter case folded as the database compares codes (Turkish i pairs).
QString stockKey(const QString &stock);

} // namespace vexa::stock
