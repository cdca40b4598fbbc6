#pragma once

#include <QString>

namespace vexa::platform {
class Database;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::stock {

/// Whether `unit` is one of the card's units (STOKBIRIM).
bool isUnitOfCard(platform::Database &db, const QString &stockCode, const QString &unit);

/// Whether a movement line was entered with the barcode (STOKHAR.STBARKOD).
bool isBarcodeUsed(platform::Database &db, const QString &barcode);

/// A card's first barcode in barcode order and its description; both
/// empty for a card without barcodes.
struct CardBarcode
{
    QString barcode;
    QString description;
};
CardBarcode firstBarcode(platform::Database &db, const QString &stockCode);

/// The rows of a card's barcode labels, one per copy: every column of the
/// card (STOK), DOVADI (the name of its sales currency), STBARKOD and
/// XSTACIKLAMA. A typed barcode prints with an empty description; without
/// one the card's first barcode (in barcode order) prints with its
/// description, and a card without barcodes prints an empty one.
void barcodeLabelRows(platform::Database &db, const QString &stockCode, const QString &typedBarcode, int copies,
                      platform::MemoryDataset &rows);

} // namespace vexa::stock
