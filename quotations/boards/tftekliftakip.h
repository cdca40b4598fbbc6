#pragma once

#include "quotations/boards/quotationboardwindow.h"

#include <QString>

namespace vexa::quotations {

/// "Onay Bazlı Teklif Takip Ekranı": the quotations by their approval
/// state, one column per stage of TEKSTEP (an approver's pending steps, or
/// a code such as "BB", "GB", "SB" split by the account's shipping block).
/// The board only reads: a quotation moves when its approval changes in
/// the quotation window opened from here, which calls the board back.
class TfTeklifTakip final : public QuotationBoardWindow
{
public:
    explicit TfTeklifTakip(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklifTakip() override;

    /// The quotation column the grids show (TEKEKIPCOLNAME).
    QString cEkipColName;
    /// The rows' text colour (TEKBTNFONTCOL).
    quint32 nBtnFontRenk = 0;
    /// The seconds between reloads (TEKEKIPSURE).
    int nEkipSure = 0;

    void EkipRefresh(framework::TVexaEkip5 &panel) override;
    /// The quotation window saved `nFisNo` (0: none) in new mode: the first
    /// column of its approval state reloads.
    void TeklifYeniKayitIsle(double nFisNo);
    /// The quotation window opened on `nEskiFisNo` closed showing
    /// `nYeniFisNo`: the column that lists the old one reloads, then the
    /// first column of the new one's state (every "SB" column for "SB").
    void TeklifEskiKayitDuzelt(double nEskiFisNo, double nYeniFisNo);
    /// "Cari Kart Ara" (F3): the account finder.
    void CariKartAra1Click();
    /// "Kod Değiştir" (Ctrl+K): the current row's account code renamed.
    void KodDegistir1Click();

    void quotationAdded(double fisno) override { TeklifYeniKayitIsle(fisno); }
    void quotationChanged(double openedFisno, double fisno) override { TeklifEskiKayitDuzelt(openedFisno, fisno); }

    QAction *CariKartAra1;
    QAction *KodDegistir1;

protected:
    void readParameters() override;
    int refreshSeconds() const override { return nEkipSure; }
    void columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell) override;
    /// "Yeni Kayıt": a new sales quotation on its entry page.
    void newRecord() override;
};

/// Opens the approval-based board (`TeklifTakipAc`, menu "1804").
TfTeklifTakip *TeklifTakipAc(core::Session &session);

} // namespace vexa::quotations
