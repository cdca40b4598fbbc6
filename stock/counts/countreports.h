#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::stock {

// The count's three lists, laid out on the report layer without a window:
// each a title over its columns, one row per record. Every value bound.

/// "Depo Sayılmayan Ürünler Raporu": STOKKOD and CINSI of every stock card
/// that no line of any count holds.
platform::report::PageModel uncountedPages(core::Session &session);
/// "Bakiyeli Sayılmayanlar Raporu": STOKKOD, CINSI and the balance MIKTAR
/// in base units of the stocks with movements at `depot` that no line of a
/// count of that depot holds, balances above 0 only.
platform::report::PageModel uncountedWithBalancePages(core::Session &session, const QString &depot);
/// "Depo Sayım Listesi": STOKKOD, STOKADI, DEPOMIK, DEPOSAY and DEPOFARK
/// of the count's lines.
platform::report::PageModel countListPages(platform::Dataset &lines);

} // namespace vexa::stock
