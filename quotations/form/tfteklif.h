#pragma once

#include "documents/revisions/quotationform.h"
#include "framework/forms/tfbaseformdbmd2.h"
#include "quotations/form/quotationsiderefresh.h"

#include <QDate>
#include <QPointer>
#include <memory>

class QCloseEvent;

namespace vexa::quotations {

class ApprovalPanel;
class QuotationActivities;
class QuotationDocument;
class QuotationOutputs;
class QuotationPanels;
class QuotationSideActions;
class QuotationTexts;

/// What the project card re-reads when a quotation form it opened closes.
class ProjectQuotations
{
public:
    virtual void teklif_refresh() = 0;

protected:
    ~ProjectQuotations() = default;
};

/// What a quotation board does when a quotation form it opened closes:
/// `fisno` is the quotation saved (or stepped in its approval), 0 when none
/// was; a form opened on a stored quotation passes that quotation's key.
class QuotationBoard
{
public:
    virtual void quotationAdded(double fisno) = 0;
    virtual void quotationChanged(double openedFisno, double fisno) = 0;

protected:
    ~QuotationBoard() = default;
};

/// The quotation form: sales ("Verilen") and purchase ("Alınan")
/// quotations of one kind listed, opened, created and edited over a
/// QuotationDocument, which holds the header and the lines and their rules.
/// The history viewer it opens on its revisions offers their swap.
class Tfteklif final : public framework::TfBaseFormDBMD2, public documents::QuotationForm, public QuotationSideRefresh
{
public:
    Tfteklif(core::Session &session, const QString &fisTuru, double project, QWidget *parent = nullptr);
    ~Tfteklif() override;

    QuotationDocument &document() const;
    /// The document outputs (the tests answer their chooser).
    QuotationOutputs &outputs() const;

    /// What the opener hands a new quotation: its account and date.
    QString FcKodu;
    QDate FdTarih;
    QString cTakipRefno;
    double FnPrjNo = 0;
    QPointer<QObject> SenderForm;

    void MasterShow() override;

    /// "Teklif Form Dizayn": the print list of the form designs "F_TEK1" on
    /// the lines, for an approved quotation only.
    void FatDizayn1Click();
    /// The outputs of quotations/outputs/: "PDF Dökümü", "PDF Dökümü (Özel
    /// Dizayn)", "PDF Dizaynı", "Excel Dökümü", "Excel Form Dizaynı".
    void PDFablonu1Click();
    void TeklifOlustur1Click();
    void PDFDizayn1Click();
    void ExcelDokum1Click();
    void ExcelDizayn1Click();
    /// "Teklif/Stok Karşılaştırma": the stock comparison of the quotation.
    void eklifStokKarlatrma1Click();
    /// "Teklif Kilidini Aç" (TeklifKilidiniAc).
    void TeklifKilidiniAc1Click();
    /// "Teklif Detay Kısım  Iskontoları" (Alt+D): the section discount of
    /// the stored quotation, written at once ("Önce kaydetmelisiniz" while
    /// it holds changes not saved).
    void TeklifDetayKisimIskontolari1Click();
    /// "Tutar Değişim-İPTAL", hidden: the amount change of every price.
    void TutarDegisim1Click();
    /// "Konuma Göre Ayır": the split window of the stored quotation.
    void KonumaGoreAyir1Click();
    /// "Diversite Hesabı" (sales quotations): the sizing of the quotation
    /// shown (quotations/tools/sizing/).
    void DiversiteHesabi1Click();

    /// A closed quotation warns before its lock is taken.
    void dSetBeforeEdit() override;
    /// TeklifKayitKontrol and the lines' preparation (QuotationSave).
    void dSetBeforePostCheck() override;
    /// The deletion's lock, checks and question (checkQuotationDeletion).
    void dSetBeforeDeleteCheck() override;
    /// The line delete, under the workflow only while open to approval.
    void SpeedButton1Click() override;

    /// The entry page shown: the record and its lines, then the side pages,
    /// the companion items, the note marker and the approval buttons.
    void TabSheet1Show() override;
    /// The list page hides the approval buttons.
    void TabSheet2Show() override;
    /// The lines take new rows only while the approval chain leaves the
    /// quotation open.
    void dSourceStateChange() override;
    /// A new quotation number shows its note marker.
    void dSourceDataChange(const platform::Field *field) override;
    /// The pages and marks beyond the screens.
    QuotationPanels &panels() const;
    /// The approval workflow's buttons and steps.
    ApprovalPanel &approvalPanel() const;

    /// The line descriptions, header texts and notes (QuotationTexts).
    QuotationTexts &texts() const;
    /// AciklamaEkle on the current line (quotations/texts/linedescriptions.h).
    void AciklamaEkle(const QString &cFldName, const QString &cStokKod, const QString &cFd);
    /// "Notlar" (Alt+F1).
    void Notlar1Click();
    /// "Siparişe Geçiş": SiparisGec2.
    void SipariseGecis1Click();
    /// The approved, accepted and saved quotation into a new order, saved
    /// at once (quotations::SiparisGec2).
    void SiparisGec2();
    /// "Excel'den Data Alım" (Shift+F7): ExceldenVeriAktar, then the
    /// documents read again when the workbook was stored.
    void ExceldenVeriAktar1Click();
    /// "Excel'e Data Aktar": the lines' grid as a workbook.
    void ExceleDataAktar1Click();
    /// "Word Dökümü" (F12) and "Word Dökümü (Grup Bazlı)"
    /// (quotations/outputs/quotationword.h).
    void WordDkm1Click();
    void WordDkm2Click();

    /// RevizeOlarakKaydet (quotations/revisions/quotationrevision.h), saved
    /// as the save button saves.
    bool RevizeOlarakKaydet(bool lUyari);
    /// "Yeni Revizyon".
    void RevizeOlarakKaydet1Click();
    /// "Revizyona Uğramış Teklifler": the history viewer on the quotation's
    /// revisions, this form its sender.
    void RevizeTeklifler1Click();

    // What the revision swap of the history viewer needs.
    bool isEditing() const override;
    void RevizeOlarakKaydet() override;
    void refreshHeader() override;

    /// The lookups, card and line tools, status boxes and documents page
    /// (QuotationSideActions), and the buttons of the side pages.
    QuotationSideActions &sideActions() const;
    QuotationActivities &activities() const;
    void Aktivite_Refresh() override;
    void Tekharop_Refresh() override;
    /// The status check boxes: `box` the one clicked, empty for none.
    void DurumKutusuKontrol(const QString &box = {});
    void DokumanYenile();
    /// nTekTakipYeniFisNo: the quotation a sending board refreshes when
    /// this form closes.
    void setTekTakipYeniFisNo(double fisno);
    /// Whether the quotation shown is new or has changes not saved.
    bool unsaved() const;
    /// A line column's "..." button: its lookup.
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

protected:
    void recordSaved() override;
    /// What the save writes after the lines (QuotationSave).
    void linesWritten() override;
    /// A new quotation with its first, empty line.
    void startNewRecord() override;
    /// The stored lines arrive without re-totalling the header.
    void loadEntryRecord() override;
    void readLines() override;
    void FormClose(QCloseEvent &event) override;

private:
    void buildOperations(bool given);
    /// Whether a quotation is shown as stored, for the tools that read or
    /// write it so: "Önce kaydetmelisiniz" while it is new or holds changes.
    bool shownAsStored() const;
    /// The totals' exits and label, the note marker and the side pages.
    void buildPanels();
    void showEntryPanels();
    /// The save's and the deletion's hooks, once the base has bound the
    /// lines' (QuotationBinding).
    void bindSave();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
