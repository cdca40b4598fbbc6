#pragma once

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

struct Statement;

/// The statement on the report layer: per account a header ("Müşteri :",
/// the column titles, the "Devir" row), a row per movement with its
/// running balance, the stock lines of its invoice when asked, and a footer
/// with the session currencies' totals, the local balance and "Listelenen
/// Kayıt : n"; the page header carries the firm, the time, the title and
/// the page number. The run's options are the report's variables "firma",
/// "detay", "tekdov", "tekdovkod", "aciklama" and "dovkod1" … "dovkod4".
platform::report::PageModel statementPages(const Statement &statement);

} // namespace vexa::accounts
