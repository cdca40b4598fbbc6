#pragma once

#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

class DocumentLineSink;

/// What a scanned barcode names: its card, its unit (the card's own when
/// the barcode gives none) and that unit's factor (1 when the card does
/// not list the unit).
struct ScannedBarcode
{
    QString stockCode;
    QString unit;
    double factor = 1;
};

/// The first STOKBARKOD row of `barcode`, in barcode order; none for an
/// unknown or blank barcode.
std::optional<ScannedBarcode> findScannedBarcode(platform::Database &db, const QString &barcode);

/// Adds `quantity` of the barcode's item to the document: the line of that
/// stock and unit takes it on top of its own; without one a line is
/// appended in the barcode's unit and factor, keeping the barcode
/// (STBARKOD). The line is posted and the document re-totalled. A quantity
/// of 0 or less is refused (platform::UserError) before anything changes.
void addScannedBarcode(DocumentLineSink &sink, const QString &barcode, const ScannedBarcode &scanned,
                       double quantity);

} // namespace vexa::stock
