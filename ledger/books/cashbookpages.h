#pragma once

#include "platform/report/pagemodel.h"

#include <QDateTime>

namespace vexa::ledger {

struct CashBook;

/// The pages of "Kasa Defteri": per account and day the heading with the
/// amounts carried in ("Devreden Tutar") and their balance, the day's lines
/// with the running balance ("(B)"/"(A)"), and the day's total with
/// "Listelenen kayıt :"; a book without movements prints its balance row
/// alone. `newPagePerDay` starts every day row on a page of its own.
platform::report::PageModel cashBookPages(const CashBook &book, bool newPagePerDay, const QDateTime &printedAt);

} // namespace vexa::ledger
