#pragma once

#include "platform/report/pagemodel.h"

#include <QString>

#include <array>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::printing {
struct LabelSettings;
}

namespace vexa::stock {

/// The barcode label window's settings file, "Etiket_Barkod.txt" in the
/// system folder.
QString barcodeLabelSettingsPath(const core::Session &session);

/// The barcode labels of a card: `copies` as typed (below 1 prints one),
/// the typed barcode or the card's own (barcodeLabelRows), laid out by the
/// settings. An empty code is refused with "Stok kodu seçiniz", a code no
/// card has with the code and " stok kodu bulunamadı"; every
/// refusal is a platform::UserError and nothing prints.
platform::report::PageModel barcodeLabelPages(core::Session &session, const printing::LabelSettings &settings,
                                              const QString &stockCode, const QString &typedBarcode,
                                              const QString &copies);

using BoxTitles = std::array<QString, 3>;

/// The rows of a slip's box labels: `copies` rows (at least one), row i
/// holding the three titles in baslik1 … baslik3 and "KOLİ SAYISI N/i" in
/// baslik4.
void boxLabelRows(const BoxTitles &titles, int copies, platform::MemoryDataset &rows);

/// The box labels through the shipped layout "stokkolietiket.vfl", one
/// 100 × 50 mm label a row on A4.
platform::report::PageModel boxLabelPages(core::Session &session, const BoxTitles &titles, const QString &copies);

} // namespace vexa::stock
