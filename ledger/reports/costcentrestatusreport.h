#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>
#include <QList>

namespace vexa::ledger {

struct CostCentreStatusRow;

/// "muh_masraf_durum": the cost centres of the status report on A4, the
/// date printed `printed` and the page number at the head of every page;
/// with `detail` main cost centres bold and intermediate ones italic;
/// "Toplam :" over the main cost centres.
platform::report::PageModel costCentreStatusPages(const QList<CostCentreStatusRow> &rows, bool detail,
                                                  const QDateTime &printed);

} // namespace vexa::ledger
