#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>
#include <QList>

namespace vexa::ledger {

struct CostCentreStatementLine;
struct CostCentreStatementRange;

/// "muh_Masraf_Ekstre": the firm `firm`, the cost centre and the range at
/// the head, the lines with their running balance ("B"/"A"), the totals at
/// the end; the date printed `printed` and the page number on every page.
platform::report::PageModel costCentreStatementPages(const QList<CostCentreStatementLine> &lines,
                                                     const CostCentreStatementRange &range, const QString &firm,
                                                     const QDateTime &printed);

} // namespace vexa::ledger
