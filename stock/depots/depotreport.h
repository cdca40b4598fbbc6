#pragma once

#include <QDateTime>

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

/// The file of the depot balances' report layout, among the form layouts.
inline constexpr const char *DepotReportLayout = "stokdepodurum.vfl";

/// "Depo Bakiye Listesi" of `rows` (depotBalanceStatement's, by depot)
/// through the layout "stokdepodurum.vfl" found as the form layouts are
/// ("Belirtilen dosya bulunamadı" when it is nowhere): a group per depot,
/// a row per stock, the count of the rows. The layout reads the rows'
/// columns, `ANLIK` (the moment printed) and `KAYITSAYISI`.
platform::report::PageModel depotReportPages(core::Session &session, platform::Dataset &rows, const QDateTime &printedAt);

} // namespace vexa::stock
