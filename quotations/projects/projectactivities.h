#pragma once

#include "framework/forms/liststatement.h"

#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class SqlCondition;
}
namespace vexa::platform::report {
struct PageModel;
}

/// What the project activity list reads and prints. Headless.
namespace vexa::quotations::projects {

/// The projects of `where` with their figures (projectFiguresStatement) and
/// the account's name again as FIRMA_ISMI and XFIRMA, by number, at most
/// `maxRecords`.
framework::SqlStatement activityListProjects(core::Session &session, const platform::SqlCondition &where,
                                             std::optional<int> maxRecords);
/// The activities of project `prjNo`, newest first, with the name of who
/// met (ADSOYAD); an activity of no project (PRJNO 0 or empty) never.
framework::SqlStatement projectActivities(double prjNo);

/// The printed list "projeaktivitelistesi" titled `title`: per project its
/// code, number, manager, account and percentage, then its activities;
/// the count of projects at the end.
platform::report::PageModel activityListPages(core::Session &session, const QString &title,
                                              const platform::SqlCondition &where, std::optional<int> maxRecords);

} // namespace vexa::quotations::projects
