#pragma once

#include "framework/lookups/lookuprequest.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// The older lookup list the installation may choose (parameter U4LISTTIP):
/// a plain grid over "L_" + table (the request's list code is not used),
/// searched by one column, returning any column of its query.
LookupResult ListedenSecEski(core::Session &session, const LookupRequest &request, platform::Database &db);

} // namespace vexa::framework
