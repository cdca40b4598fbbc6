#include "framework/lookups/listedensec.h"

#include "framework/frameworkparameters.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/olderlist.h"
#include "framework/lookups/tfu4list.h"

#include "core/registry/registry.h"
#include "core/session/session.h"

namespace vexa::framework {

LookupResult ListedenSecConn(core::Session &session, const LookupRequest &request, platform::Database &db)
{
    if (request.table.trimmed().isEmpty())
        return std::nullopt;
    // A table's owner may know a lookup of its own, or choose the list by a
    // parameter of its own (the device lookup).
    if (const LookupTables::Lookup *own = session.registry().part<LookupTables>().lookup(request.table))
        return (*own)(session, request, db);
    if (parameters::OlderLookupList.read(session))
        return ListedenSecEski(session, request, db);
    return showLookupList(session, request, db);
}

LookupResult ListedenSec(core::Session &session, const LookupRequest &request)
{
    return ListedenSecConn(session, request, session.DBConn);
}

} // namespace vexa::framework
