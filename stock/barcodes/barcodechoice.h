#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace vexa::platform {
class Database;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::stock {

struct CardBarcodeConditions;

/// A barcode chosen for a label: the card and the barcode.
struct ChosenBarcode
{
    QString stockCode;
    QString barcode;

    bool operator==(const ChosenBarcode &) const = default;
};

/// The list of the label printing window, "Barkod Basımı": the cards, each
/// with each of its barcodes, and which of the barcodes are chosen for
/// labels. The choice is the list's own column SEC, never a table of the
/// firm's; a list read again starts with nothing chosen.
class BarcodeChoice
{
public:
    explicit BarcodeChoice(platform::Database &db);
    ~BarcodeChoice();

    /// SEC (chosen, a check box), STOKKOD, CINSI, BIRIM (the barcode's unit,
    /// else the card's) and STBARKOD.
    platform::MemoryDataset &rows() const;

    /// Lists the cards of the conditions, nothing chosen.
    void load(const CardBarcodeConditions &conditions);
    /// The current row's barcode chosen, or no longer (`TmpSec`); a row
    /// without a barcode is refused with "Barkod tanımlı değil"
    /// (platform::UserError) and nothing changes.
    void toggle();
    /// Every listed barcode chosen ("Tümünü Seç").
    void chooseAll();
    /// Nothing chosen ("Tümünü Kaldır").
    void clear();

    /// The chosen barcodes in the list's order.
    std::vector<ChosenBarcode> chosen() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The rows of the labels of the chosen barcodes, read again from the
/// firm: every column of the card (STOK), DOVADI (the name of its sales
/// currency), STBARKOD, XSTACIKLAMA (the barcode's description) and BIRIM
/// the barcode's unit (the card's when the barcode names none). Each
/// barcode gives `copies` rows one after the other, in card and barcode
/// order; a barcode gone from the card meanwhile gives none.
void chosenBarcodeLabelRows(platform::Database &db, const std::vector<ChosenBarcode> &chosen, int copies,
                            platform::MemoryDataset &rows);

} // namespace vexa::stock
