#pragma once

#include "edocuments/incoming/incomingdraft.h"
#include "framework/forms/tfbaseform.h"

#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::edocuments {

/// The incoming e-invoices ("Gelen Fatura İşlemleri (Alış Faturaları)",
/// `TfEFGelen`) or e-waybills ("Gelen İrsaliye İşlemleri (Alış
/// İrsaliyeleri)", `TfEIGelen`): one window, its kind deciding the
/// integrator's operations, the table the stored documents are found in and
/// the wording. The first page lists the unread documents, reads one into
/// a draft (readReceivedDocument), saves it as a purchase document and
/// sends its read receipt; the second lists those waiting for an answer,
/// and on the invoice window accepts or rejects them. Each action logs in
/// anew with the installation's account (TransferSession); the window holds
/// no password.
class TfEFGelen final : public framework::TfBaseForm
{
public:
    TfEFGelen(core::Session &session, ReceivedKind kind, QWidget *parent = nullptr);
    ~TfEFGelen() override;

    ReceivedKind kind() const;

    /// Where saved documents' XML goes (the send form's "gelen" folder).
    QString cXMLPathG;

    /// The opening: the first page, the draft grids' designs, the default
    /// depot (`STK_DEPO`). No list is fetched.
    void mastershow();

    /// "Okunmayan Fat." / "Okunmayan İrs.": the unread UUIDs, each with the
    /// key, account and date of the document stored with it; the cursor on
    /// the row of `nFisno` when above 0; "Listeleme işlemi tamamlandı."
    /// when `lmsg`.
    void Okunmayan_Faturalar(bool lmsg, double nFisno);
    /// "Fatura İncele" / "İrsaliye İncele": the current row's document read
    /// into the draft, its lines in Memo1.
    void cxButton2Click();
    /// "Kaydet": the draft stored as a purchase invoice or waybill.
    void cxButton1Click();
    /// "Okundu Onayı Gönder": the current row's read receipt.
    void cxButton3Click();
    /// "Onay Bekleyener" / "Onay Bekleyenler": the UUIDs waiting for an
    /// answer, as the unread list.
    void Onay_Bekleyenler(bool lmsg, double nFisno);
    /// "Fatura Onay" and "Fatura Red" (invoices only).
    void Fatura_Onay();
    void Fatura_Red();

    /// `dxFt` and `dxOnay`: `GUID`, `FISNO`, `KODU` (and `TARIH` on dxFt).
    platform::MemoryDataset &dxFt() const;
    platform::MemoryDataset &dxOnay() const;
    /// The document last read (empty before the first reading).
    const IncomingDraft &draft() const;

    QTabWidget *cxPg() const;
    QLabel *lblUuid() const;
    QLabel *lblYeni() const;
    QLineEdit *edKodu() const;
    QLineEdit *edVno() const;
    QLineEdit *edDepo() const;
    QComboBox *edTur() const;
    QPlainTextEdit *Memo1() const;
    QPlainTextEdit *Memo2() const;
    framework::DataGrid *cxGrid1() const;
    framework::DataGrid *cxGrid2() const;
    framework::DataGrid *cxGrid3() const;
    framework::DataGrid *cxGrid4() const;

    QToolBar *ToolBar1;
    QToolBar *ToolBar2;
    QAction *tbOkunmayan, *tbCikis1, *tbOnayBekleyen, *tbOnay, *tbRed, *tbCikis2;
    QPushButton *cxButton1, *cxButton2, *cxButton3;

private:
    /// The draft's sets on the two draft grids, its lines in Memo1.
    void showDraft(IncomingDraft draft);

    struct Private;
    std::unique_ptr<Private> d;
};

/// How an incoming window is opened: its folder for the received copies.
struct IncomingOpening
{
    QString cXMLPathG{};
};

/// Open the incoming e-invoice and e-waybill windows as tabbed child
/// windows, on their first page.
TfEFGelen *EFGelenAc(core::Session &session, const IncomingOpening &opening);
TfEFGelen *EIGelenAc(core::Session &session, const IncomingOpening &opening);

} // namespace vexa::edocuments
