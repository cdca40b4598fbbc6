#pragma once

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::ledger {

struct Journal;

/// The journal laid out on A4 pages: a voucher's heading ("Madde No", kind,
/// date, and the document number when asked for), its rows, and on every
/// page "Devir :" (what the earlier pages and the days before the range
/// carried in) and "Toplam :" (that and this page's rows), the pages
/// numbered from the first page asked for.
platform::report::PageModel journalPages(const Journal &journal);

} // namespace vexa::ledger
