#pragma once

#include "framework/boards/boarddescription.h"

namespace vexa::quotations {

/// The approval-based board: the stages of TEKSTEP, the screen sets of
/// TEKSTEPEKR, the card fields of TEKSTEPH over the quotations and their
/// accounts, sorted by "Fiş No", "C.H.Kodu", "Tarih" or "Evrak".
framework::BoardDescription approvalBoardDescription();

/// The group board: the groups and statuses of TEKSTEP2, the screen sets
/// of TEKSTEPEKR2, the card fields of TEKSTEPH2; its "C.H.Kodu" sorts by
/// `displayColumn`, the column its grids show.
framework::BoardDescription groupBoardDescription(const QString &displayColumn);

} // namespace vexa::quotations
