/*
 * Runs the older lookup list as a modal dialog over rows opened beforehand, and returns the
 * current row's values when the user accepts; a blank table name or a cancelled dialog returns
 * nothing.
 */
#include "framework/lookups/olderlist.h"

#include "framework/lookups/olderlookuplist.h"
#include "framework/lookups/tfu4listold.h"

#include <QApplication>

namespace vexa::framework {

LookupResult ListedenSecEski(core::Session &session, const LookupRequest &request, platform::Database &db)
{
    if (request.table.trimmed().isEmpty())
        return std::nullopt;
    OlderLookupList list(session, request, db);
    Tfu4listold form(session, list, QApplication::activeWindow());
    form.setSearchText(request.searchText);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return list.chosen();
}

} // namespace vexa::framework
