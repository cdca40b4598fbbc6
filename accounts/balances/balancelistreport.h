#pragma once

#include <QDateTime>

namespace vexa::platform {
class Dataset;
}

namespace vexa::platform::report {
struct PageModel;
}

namespace vexa::accounts {

/// The two printed layouts of the account balance list.
enum class BalanceReportLayout {
    /// "Rapor" (caribakiye2): A4 portrait.
    Portrait,
    /// "Rapor 2" (caribakiye3): A4 landscape with "Telefon / Cep. Tel." and
    /// "Açıklama".
    Landscape,
};

/// The account balance list on the report layer: at the head of every page
/// the title "Cari Bakiye Listesi", the date and time of `printedAt`,
/// "Sayfa: n / m" and the column titles; a row per account of `rows` (the
/// list's dxBakiye) with "Cari Hes.Kodu", "Firma", "Borç", "Alacak",
/// "Bakiye Borç", "Bakiye Alacak" (and in landscape the telephone, "/" and
/// the mobile number when there is one, and the note); at the end the sums
/// of the four amounts and "Listelenen kayıt: n".
platform::report::PageModel balanceListPages(platform::Dataset &rows, BalanceReportLayout layout,
                                             const QDateTime &printedAt);

} // namespace vexa::accounts
