#pragma once

#include "framework/forms/tfbaseform.h"
#include "quotations/tools/worksheet/worksheettransfer.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace vexa::core {
class Registry;
}
namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::quotations {

class QuotationWorksheet;

/// "Teklif Ön Hazırlık": the pre-quotation worksheet over QuotationWorksheet,
/// which holds the lines and their rules; the window adds the toolbar, the
/// title, the lines' grid "Ürünler" (list design "L_TEKLIFHH2", the group-by
/// box, the stock lookup on STOKKOD), the line buttons and the questions.
class TfTeklif_Hazirlik final : public framework::TfBaseForm
{
public:
    explicit TfTeklif_Hazirlik(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklif_Hazirlik() override;

    QuotationWorksheet &worksheet() const;
    framework::GridLevel &level() const;

    /// The opening: the list design, the price items' captions, then
    /// SorguAc(0).
    void mastershow();
    /// Opens worksheet `number` (0: the last left with "Çıkış", else the
    /// newest) and shows it.
    void SorguAc(double number);

    void btnyeniClick();
    void btniptalClick();
    void btnpostClick();
    void btnExcelAlClick();
    void btnExcelAktarClick();
    void btnDigerClick();
    void btnDizaynClick();
    void btnCikisClick();
    void btnSatirIptalClick();
    void btnYukariClick();
    void btnAsagiClick();
    /// "Teklif Oluştur" by one of the three prices: a new sales quotation
    /// filled from the lines, left open and unsaved.
    void Teklif_Aktar(WorksheetPrice price);
    /// "Stok Kartı" (F8): the stock status of the line's stock.
    void StokKarti1Click();
    /// The STOKKOD cell's button (F6): the stock lookup, then the stock fill.
    void cxGrid1DBTableView1STOKKODButtonClick();

    QToolBar *ToolBar1;
    QAction *btnyeni;
    QAction *btniptal;
    QAction *btnpost;
    QAction *btnExcelAl;
    QAction *btnExcelAktar;
    QAction *btnTeklifOlustur;
    QAction *Fiyat11;
    QAction *Fiyat21;
    QAction *Fiyat31;
    QAction *btnDiger;
    QAction *btnDizayn;
    QAction *btnCikis;
    QLineEdit *edtAciklama;
    QLabel *lblKilit;
    QTabWidget *PageControl1;
    QToolButton *btnSatirIptal;
    QToolButton *btnYukari;
    QToolButton *btnAsagi;
    framework::DataGrid *cxGrid1;
    QLabel *lblKayitSayisi;
    QAction *StokKarti1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    /// The worksheet as it now stands: title, count, what may be changed.
    void showWorksheet();
    /// The save offered before the worksheet shown is left; false when the
    /// offered save failed, so the worksheet stays.
    bool offerSave(bool onlyWithChanges);
    void applyListDesign();
    void buildToolBar();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the worksheet (`Teklif_HazirlikAc`, menu "1805").
TfTeklif_Hazirlik *Teklif_HazirlikAc(core::Session &session);

/// Registers `Teklif_HazirlikAc`.
void registerWorksheet(core::Registry &registry);

} // namespace vexa::quotations
