#pragma once

#include "framework/forms/tfmastdet2.h"
#include "invoicing/slipform/slipformsender.h"

#include <QPointer>
#include <memory>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;

namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
class TDokYonet;
} // namespace vexa::framework

namespace vexa::invoicing {

class SlipGridTools;
class StockDocument;
struct SlipOpening;

/// The waybill form: the waybills of one kind (docs/waybills.md), listed
/// and entered with their lines. The header and lines are a StockDocument
/// opened as a waybill, which carries the entry's rules; the form adds the
/// pages of screens 0054, 0055, 0056 and 1661, the lines grid of L_IRSDET
/// with the slip form's grid tools, the invoiced mark and the list colour
/// of invoiced waybills, and its menu, whose items are hidden by the
/// actions of the kind's right. The waybill is edited under the base's
/// record lock. Its invoice's form, opened by "Fatura Geçiş", tells it when
/// the invoice is saved or closed, and it shows its header as stored again.
class Tfirsaliye final : public framework::Tfmastdet2, public SlipFormSender
{
public:
    Tfirsaliye(core::Session &session, const SlipOpening &opening, QWidget *parent = nullptr);
    ~Tfirsaliye() override;

    StockDocument &document() const;
    SlipGridTools &gridTools() const;
    /// The window told when this one closes (SlipFormSender).
    QPointer<QObject> SenderForm;
    /// The kind the form was opened with.
    QString cFisTuru;
    /// True: an invoiced waybill refuses its save; false only while the
    /// form itself stamps its invoice on it.
    bool lFatFisNoKont = true;
    /// The list's background of invoiced waybills (IFATRENK).
    QColor rifatrenk;

    void MasterShow() override;
    void DBGrid2EditButtonClick() override;
    void DBGrid2KeyDown(QKeyEvent &key, bool &consumed) override;
    void dSourceDataChange(const platform::Field *field) override;
    void dSourceStateChange() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void FormClose(QCloseEvent &event) override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void slipFormSaved() override;
    void slipFormClosed() override;

    /// "Fatura Geçiş": the stored waybill turned into a new invoice and
    /// stamped with it in one transaction (faturaGecis), then the invoice
    /// opened on the slip form with its kind's slip type code.
    void Faturalastir1Click();

    /// The invoice's kind, the waybill's: "03", "04", "07" or "08" (empty for
    /// another kind).
    static QString invoiceSlipCode(const QString &waybillKind);

    /// The invoiced mark beside FISNO shows exactly while FATFISNO > 0.
    void updateInvoicedMark();

    // The pop-up menu, in its order; the account card, VAT withholding,
    // costs, balances, shelf, subtotal and rate items are the slip form's
    // tools; the output and copy items are the waybill's tools; "Fatura
    // Geçiş" invoices the waybill; the consignment and serial lists say that
    // they are not available yet.
    QAction *FaturaBas1;
    QAction *PdfDkm1;
    QAction *ExcelDkm1;
    QAction *Faturalastir1;
    QAction *irsaliyeKopyala1;
    QAction *KonsinyeGirisGec1;
    QAction *iadeAlmSipari1;
    QAction *CariKart1;
    QAction *StokBilgi1;
    QAction *StokFiyatBilgi1;
    QAction *StokBakiyeListe1;
    QAction *KDVTevkifat1;
    QAction *Maliyetler1;
    QAction *KonsinyeListe1;
    QAction *SerinoTakip1;
    QAction *RafKoduBakiye1;
    QAction *AraToplamDeiim1;
    QAction *KurGncelle1;
    QAction *StokPaket1;
    QAction *ExcelFormDizayn1;
    QAction *FatDizayn1;
    QAction *BarkodGirii1;

    QWidget *TabIndirim;
    QWidget *TabSiparis;
    QWidget *TabAciklama;
    QWidget *TabBelge;
    QWidget *TabEIrsaliye;
    framework::DbRichEdit *FisAcik;
    framework::RichTextBar *FisAcikBar;
    framework::TDokYonet *DokYonet1;
    /// The invoiced mark right of the FISNO item.
    QLabel *FaturaResim;

protected:
    void loadEntryRecord() override;
    void linesWritten() override;
    void recordSaved() override;

private:
    void buildMenu();
    /// The items hidden by the actions of the kind's right.
    void applyRights();
    void placeInvoicedMark();
    void refreshDocuments();
    /// Says "Önce kaydetmelisiniz" and refuses while the header is edited.
    bool saved();
    /// The header read again as stored (its invoice's number and date),
    /// unless it holds changes not saved; one being edited is edited again.
    void rereadHeader();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
