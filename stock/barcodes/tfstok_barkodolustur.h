#pragma once

#include "framework/forms/listreportwindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace vexa::stock {

struct CardBarcodeConditions;
struct GenerationOptions;

/// "Malzeme Kart Barkod Oluştur": the cards listed with their barcodes
/// (cardBarcodeStatement, read-only, "Excel" exports them), and "  Barkod
/// Oluştur  ", which asks first and then gives the listed cards without a
/// barcode numeric EAN-13 style barcodes by the parameters above the list
/// (generateBarcodes), the list read again after.
class Tfstok_barkodolustur : public framework::ListReportWindow
{
public:
    explicit Tfstok_barkodolustur(core::Session &session, QWidget *parent = nullptr);
    ~Tfstok_barkodolustur() override;

    CardBarcodeConditions conditions() const;
    /// The parameters as typed; a number that is none reads 0.
    GenerationOptions options() const;

    /// "  Barkod Oluştur  ": "Barkod oluşturulacak, devam?" first; then
    /// the count made, followed by " adet barkod oluşturuldu" (and the count
    /// "Silerek Aktar" kept for their movements).
    void tbBarkodOlusturClick();

    QGroupBox *GroupBox1;
    QLineEdit *edtBasno;
    QLineEdit *edtBasamak;
    QLineEdit *edtBarkodBas;
    QLineEdit *edtBarkodSon;
    QLineEdit *edtArtno;
    QCheckBox *edtKontrol;
    QComboBox *edtAktar;

protected:
    void SorguAc() override;
};

/// Opens the window as a child window (`stok_barkodolusturAc`).
Tfstok_barkodolustur *stok_barkodolusturAc(core::Session &session);

} // namespace vexa::stock
