#pragma once

#include "quotations/boards/groupboard.h"
#include "quotations/boards/quotationboardwindow.h"

#include <QString>

namespace vexa::quotations {

/// "Teklif Takip Ekranı": the work board of the people who prepare
/// quotations. Each group of TEKSTEP2 lists its quotations (TEKLIF.EKIPNO)
/// in the three status codes, each status column the quotations of no
/// group in its status; a drop moves a quotation to another group (with
/// the group's preparers) or status, "Yukarı"/"Aşağı" order a group's work
/// while it is sorted by "İş Sıra No", "Acil" flags a quotation, and the
/// chooser prints a group's work list and passes its preparers to every
/// quotation of it. Every write goes through GroupBoardWrites.
class TfTeklifTakip2 final : public QuotationBoardWindow
{
public:
    explicit TfTeklifTakip2(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklifTakip2() override;

    GroupStatusCodes codes;
    QString cEkipColName;
    quint32 nBtnFontRenk = 0;
    quint32 nBitisRenk = 0;
    quint32 nAcilRenk = 0;
    int nEkipSure = 0;

    GroupBoardWrites &writes() const;

    void EkipRefresh(framework::TVexaEkip5 &panel) override;
    /// SiraNumarala: while sorted by "ISSIRANO" the panel's rows are
    /// numbered 1, 2, 3 … (GroupBoardWrites::numberSequence).
    void SiraNumarala(framework::TVexaEkip5 &panel);
    /// TeklifGrubaAta: the quotation joins the panel's group or status.
    bool TeklifGrubaAta(framework::TVexaEkip5 &panel, const BoardQuotation &quotation);
    /// A drop of the source panel's current quotation on `target`.
    void VexaEkipDragDrop(framework::TVexaEkip5 &target, framework::TVexaEkip5 &source);
    /// "Yukarı" (`down` false) and "Aşağı": the current quotation trades its
    /// place with its neighbour.
    void SiraDegistir(bool down);
    /// "Acil" (Space): the current quotation's urgent flag turned.
    void Acil1Click();
    /// "İş Planı": the activity plan of the sales people.
    void IsPlani1Click();
    /// The quotation window saved `nAfis` (0: none) in new mode: the first
    /// column of its status reloads.
    void TeklifYeniKayitIsle2(double nAfis);
    /// The quotation window opened on `nEskiAfis` closed showing
    /// `nYeniAfis`: the column listing the old one reloads, and, when that
    /// was a status column, the column of the quotation's status.
    void TeklifEskiKayitDuzelt2(double nEskiAfis, double nYeniAfis);
    /// "Teklif Listesi" of the chooser: the work list of group `team`.
    void TeklifListesi(double team);

    void quotationAdded(double fisno) override { TeklifYeniKayitIsle2(fisno); }
    void quotationChanged(double openedFisno, double fisno) override { TeklifEskiKayitDuzelt2(openedFisno, fisno); }

    QAction *tbYukari;
    QAction *tbAsagi;
    QAction *tbIsPlani;
    QAction *Acil1;

protected:
    void readParameters() override;
    int refreshSeconds() const override { return nEkipSure; }
    void columnPanelCreated(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void columnPanelPersons(framework::TVexaEkip5 &panel, const framework::StageRow &row) override;
    void cellPaint(framework::TVexaEkip5 &panel, framework::BoardCell &cell) override;
    /// "Yeni Kayıt": a new sales quotation.
    void newRecord() override;
    void chooserOpening(framework::StageChooser &chooser) override;
    void chooserApplied(const QList<framework::TVexaEkip5 *> &panels) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the group board (`TeklifTakip2Ac`, menu "1803").
TfTeklifTakip2 *TeklifTakip2Ac(core::Session &session);

} // namespace vexa::quotations
