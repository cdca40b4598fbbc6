#pragma once

#include <QDate>
#include <QDateTime>

namespace vexa::platform {
class Dataset;
}
namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::ledger {

struct TrialBalanceTotals;

/// The trial balance's print, layout "muh_mizan_raporu" (A4): the page head
/// "MİZAN", "Sayfa: n", the date range, the moment printed and the column
/// titles; a row per row of `rows` (TrialBalance's); at the end the four
/// grand totals and "Listelenen : " with the number of rows printed.
/// Amounts in two decimals, a zero as "0,00".
platform::report::PageModel trialBalancePages(platform::Dataset &rows, const TrialBalanceTotals &totals, const QDate &from,
                                              const QDate &to, const QDateTime &printed);

} // namespace vexa::ledger
