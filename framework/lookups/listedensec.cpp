/*
 * Chooses which lookup a code field opens and, in chooseCode, writes the choice back to the
 * record. The other entry points end in ListedenSecConn, whose order of tests sets the priority:
 * the table's own lookup comes before the parameter.
 */
#include "framework/lookups/listedensec.h"

#include "framework/frameworkparameters.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/olderlist.h"
#include "framework/lookups/tfu4list.h"

#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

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

void chooseCode(core::Session &session, platform::Dataset &record, const QString &fieldName, LookupRequest request)
{
    // Replaces any search text the caller put in the request; without a current row the search
    // starts blank.
    request.searchText = record.isActive() && !record.isEmpty() ? record.fieldByName(fieldName).asString() : QString();
    const LookupResult chosen = ListedenSec(session, request);
    // A cancelled or empty choice leaves before edit(), so the record is not put into edit mode
    // for nothing.
    if (!chosen || chosen->isEmpty())
        return;
    if (!record.isEditing())
        record.edit();
    // Only the first value of the result is used, so the code must come first in it.
    record.fieldByName(fieldName).setValue(chosen->first());
}

} // namespace vexa::framework
