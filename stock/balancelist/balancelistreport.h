#pragma once

#include <QString>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::stock {

/// The inventory's report (landscape), titled `title` ("Stok Envanter
/// (<currency name>)"): per row of `rows` (StockBalanceList's inventory)
/// "S. Kodu", "S. İsmi", "B.", "Gir. Miktar", "Çık. Miktar", "Bakiye",
/// "Birim Fiyat" (BFIYAT, a negative price as its absolute value), "Bakiye
/// Tutar" (that price × the balance) and, with `soldCost`, "Sat. Mal.
/// Maliyeti" (SMMALIYET); at the foot "Listelenen Kayıt Sayısı : " with the
/// row count and the sums of the balance, the amount and the sold cost.
platform::report::PageModel inventoryPages(platform::Dataset &rows, const QString &title, bool soldCost);

/// A balance list's report, titled `title` ("Stok Bakiye Listesi
/// (<currency name>)"): per row of `rows` (StockBalanceList's balance
/// list) the card, the quantities in and out, the balance and the amounts
/// in and out with their difference; `detailed` (landscape) adds the card's
/// supplier, group and prices. The foot sums the amounts under the row
/// count.
platform::report::PageModel balanceListPages(platform::Dataset &rows, const QString &title, bool detailed);

} // namespace vexa::stock
