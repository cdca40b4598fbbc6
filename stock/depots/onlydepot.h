#pragma once

#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// The code of the firm's depot when DEPO holds exactly one, else empty:
/// the depot a document filled from another takes when nothing names one.
QString onlyDepot(platform::Database &db);

} // namespace vexa::stock
