#pragma once

#include "framework/forms/liststatement.h"

#include <QStringList>

#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class SqlCondition;
}

/// The figures of a project that are never stored: worked hours (CALSAAT),
/// the accepted quotations' total (TEKLIFTOP), the sales cost (AMALIYET),
/// the expenses (GIDERTOP), the planned hours (PLANSAAT) and the two
/// progress ratios with the worked hours again (XPRJTCORAN, XPRJPCORAN,
/// XPRJCALSURE), beside the account's FIRMA, TELEFON, FAX and EMAIL.
namespace vexa::quotations::projects {

/// Every column of TEKPROJE with the figures, each a grouped query over its
/// table joined to the projects by PRJNO, as one derived table named
/// TEKPROJE: `where` (on its columns) picks the projects, at most
/// `maxRecords` of them by number. The hours of a planned person-day are
/// the firm's parameter, the sales cost is in the local currency.
/// The columns the statement gives beside TEKPROJE's, which the projects'
/// lists may show.
QStringList figureColumns();

framework::SqlStatement projectFiguresStatement(core::Session &session, const platform::SqlCondition &where,
                                                std::optional<int> maxRecords = std::nullopt);

} // namespace vexa::quotations::projects
