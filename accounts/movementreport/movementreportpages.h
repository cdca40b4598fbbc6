#pragma once

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

class MovementReport;

/// The movement report on the report layer, an A4 page: the page header
/// (title "Cari Hareket Listesi", the time of the run, "Sayfa No : n", the
/// column titles and a rule), a row per movement with its debit, credit and
/// running balance, and the summary: "Listelenen Kayıt :n", each session
/// currency's debits, credits and balance in the order DovKod1, DovKod2,
/// DovKod4, DovKod3, and the local balance. The currency codes are the
/// report's variables "jdovkod1" … "jdovkod4", the totals "tbl", "tal",
/// "nbakl" (DovKod1), "tbd", "tad", "nbakd" (DovKod2), "tbe", "tae", "nbake"
/// (DovKod3), "tbm", "tam", "nbakm" (DovKod4) and "nbak_tutartl".
platform::report::PageModel movementReportPages(const MovementReport &report);

} // namespace vexa::accounts
