#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>

namespace vexa::ledger {

struct GeneralLedgerBook;

/// The pages of "Defter-i Kebir": per main account its code and name, the
/// debit, credit and balance it carries in, its lines with the running
/// balance ("B"/"A") and "Toplam"; at the end "DEFTER-İ KEBİR GENEL TOPLAM"
/// and "Listelenen Kayıt : ". `newPagePerAccount` starts every account on a
/// page of its own; `printedAt` is the date and time of the page header.
platform::report::PageModel generalLedgerBookPages(const GeneralLedgerBook &book, bool newPagePerAccount,
                                                   const QDateTime &printedAt);

} // namespace vexa::ledger
