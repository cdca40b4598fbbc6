#pragma once

#include "framework/lookups/lookuprequest.h"

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
}

namespace vexa::framework {

/// The one modal lookup of every code field: a table whose owner registered
/// a lookup of its own gets it (LookupTables: the product tree, the chart of
/// accounts), the installation's older list when the parameter U4LISTTIP
/// (U4LISTTIP_TEKN for "TEKNIKT") is "Standart", the lookup list otherwise.
/// A blank table returns at once. Every query runs on `db`.
LookupResult ListedenSecConn(core::Session &session, const LookupRequest &request, platform::Database &db);
/// The same on the session's connection.
LookupResult ListedenSec(core::Session &session, const LookupRequest &request);
/// The lookup behind the "..." button of code field `fieldName` of
/// `record`: ListedenSec searching from the code the field holds; a chosen
/// code goes into the field, the record edited for it.
void chooseCode(core::Session &session, platform::Dataset &record, const QString &fieldName, LookupRequest request);

} // namespace vexa::framework
