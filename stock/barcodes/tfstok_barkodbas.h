#pragma once

#include "framework/forms/listreportwindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vexa::framework {
class TaComboEdit;
}

namespace vexa::stock {

class BarcodeChoice;
struct CardBarcodeConditions;

/// "Barkod Basımı": the cards listed with each of their barcodes, the
/// barcodes chosen (Space or a double click on a row, "Tümünü Seç",
/// "Tümünü Kaldır") and printed as labels of a label design record
/// (labelDesignPages). Three pages, one shown at a time: "Sorgu" → "Liste"
/// ("Liste" reads the cards and turns into "Etiket Ayarları") → "Etiket
/// Ayarları" (the copies, the design and its sheet; "Barkod Yazdır"
/// previews); the exit button (Esc) goes back a page, and closes the
/// window from "Sorgu". The choice lives in the list (BarcodeChoice); a
/// new list starts with nothing chosen.
class Tfstok_barkodbas : public framework::ListReportWindow
{
public:
    explicit Tfstok_barkodbas(core::Session &session, QWidget *parent = nullptr);
    ~Tfstok_barkodbas() override;

    /// The conditions as the page holds them.
    CardBarcodeConditions conditions() const;
    BarcodeChoice &choice() const;

    /// The conditions with their defaults, "Barkod Yazdır" disabled, the
    /// first design record chosen.
    void FormShow() override;
    /// "Liste" on the conditions lists; "Etiket Ayarları" on the list opens
    /// the settings page, "Stok seçiniz" when nothing is chosen.
    void tbListeClick();
    /// Back a page ("Geri"), or closes the window from the conditions.
    void tbCikisClick();
    void tbSecClick();
    void tbKaldirClick();
    /// "Barkod Yazdır": the labels in the preview.
    void tbyazdirClick();
    /// The current row chosen or no longer ("Barkod tanımlı değil" on a row
    /// without a barcode).
    void TmpSec();
    /// The chosen design record's folder and sheet on the settings page;
    /// "Dizayn dosyası bulunamadı" when its file is not there.
    void dizayn_ayar_oku();
    /// "Etiket Bilgileri".
    void Button1Click();
    /// The search: from the first row when the text changes, onward from
    /// the current row for "Sonrakini Bul" (F3).
    void cxGrid1DBTableView1DblClick();

    bool showsSettings() const;

    QWidget *TabSheet3;
    QLineEdit *aramatext;
    QPushButton *btnSonrakiniBul;
    QLineEdit *nKopya;
    framework::TaComboEdit *Edit12;
    QPushButton *Button1;
    QLabel *lblDizaynYolu;
    /// The design's sheet, read-only, in the settings file's order: the
    /// eleven lengths and counts, then the bar type.
    std::array<QLineEdit *, 12> edtAyar{};
    QPlainTextEdit *Memo1;

protected:
    void SorguAc() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The list page after the list or the settings: "Etiket Ayarları"
    /// enabled, "Barkod Yazdır" not.
    void showChoice();

    std::shared_ptr<BarcodeChoice> m_choice;
};

/// Opens the window as a child window (`stok_barkodbasAc`).
Tfstok_barkodbas *stok_barkodbasAc(core::Session &session);

} // namespace vexa::stock
