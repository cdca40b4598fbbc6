#pragma once

#include "framework/forms/liststatement.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
class Dataset;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::printing {
struct LabelSettings;
}

namespace vexa::stock {

// The serial tracking ("Seri No Takip") and the serial labels
// (docs/serial-numbers.md): what the windows read, without the windows.

/// The conditions of the tracking list; a blank text adds nothing.
struct SerialTrackingOptions
{
    /// The waybill's EVRAKNO (IRSM by the line's IFISNO), equal.
    QString waybillNo{};
    /// The line's account KODU, equal.
    QString account{};
    /// Serials holding this text.
    QString serial{};
    /// The line's STOKKOD, equal.
    QString stock{};
    /// Only serials in stock: over every movement of the row's item, at any
    /// depot and date, more entry lines than exit lines (STOKSNO_VIEW).
    bool inStockOnly = false;
    /// Whether the count's movements (FISTURU "Sayım") are listed.
    bool withCounts = false;
};

/// Every stored serial row (STOKHAR_SNO) with its movement line (every
/// column of STOKHAR but the three the serial row has itself), FATNO and
/// IRSNO (the slip's and the waybill's EVRAKNO), XDEPOADI (empty without
/// a depot), XFIRMA, XSTOKADI, SGRUP1 and MARKA, under the conditions, by
/// serial, the line's date and the line. A serial row without its line is
/// listed too, but never by a condition on the line.
framework::SqlStatement serialTrackingStatement(const SerialTrackingOptions &options);

/// The direction of the movements of a serial that a list shows.
enum class SerialDirection { Entries, Exits };

/// The movement lines of `direction` that carried `serial`, of any item,
/// without the lines of a transfer to a target depot (both halves carry
/// one): TARIH, KODU, FIRMA, FATNO and IRSNO, by date and line.
framework::SqlStatement serialMovementsStatement(const QString &serial, SerialDirection direction);

/// "Serino Bakiye": every row of STOKSNO_VIEW, by serial and item.
QString serialBalancesSql();

/// The rows of the serial labels of item `stockCode`, one per serial of
/// `serials` (its SERINO field; a blank one makes no label), in order:
/// STOKKOD, SERINO, STBARKOD and ACIKLAMA (the item's first barcode and
/// its description), CINSI, STACIKLAMA (the card's ACIKLAMA) and OK1 …
/// OK4 of the card, each empty where the item has none; OK5 stays empty,
/// the card having four special codes.
void serialLabelRows(platform::Database &db, const QString &stockCode, const platform::Dataset &serials,
                     platform::MemoryDataset &rows);

/// The serial labels' settings file, "Etiket_Barkod_S.txt" in the system
/// folder.
QString serialLabelSettingsPath(const core::Session &session);
/// The serial labels' settings where the file gives none: the barcode
/// labels' sheet, on the shipped layout "stok_barkod_serino.vfl".
printing::LabelSettings serialLabelDefaults();

} // namespace vexa::stock
