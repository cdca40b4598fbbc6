#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {
class DataGrid;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::edocuments {

class InvoiceSender;
struct SendKind;

/// The send form of a kind of e-document (SendKind): "e-Fatura"
/// (`Tfefatura`) or "e-İrsaliye" (`Tfeirsaliye`): the period's sales and
/// returns marked for the kind, given their numbers ("Evrak No Ver") and
/// sent to the integrator ("Fatura Gönder", "İrsaliye  Gönder"), each
/// document's warnings and messages in the two grids beside the list.
/// Opened with a tax number instead of "X", it only tells whether that
/// number is a registered e-document user and closes. The integrator's side
/// of a send (the document, the transfer, the registered list) is the
/// InvoiceSender the module's InvoiceSenders make for the kind.
class Tfefatura final : public framework::TfBaseForm
{
public:
    Tfefatura(core::Session &session, const SendKind &kind, QWidget *parent = nullptr);
    ~Tfefatura() override;

    /// The tax number given to the opener; "X": the send form.
    QString cVergiNo;

    /// The opening: the test label, the account and prefix, the tax-number
    /// check, the list layout, the folders, the period and the design
    /// menu. False when the form is to close (a warning has said why, or
    /// the tax number was answered).
    bool mastershow();

    /// "Fatura Listele": the invoices of the period, "Listeleme işlemi
    /// tamamlandı" when `lMsg`.
    void fatura_listele(bool lMsg);
    /// "Tümünü Seç" ("E") and "Tümünü Kaldır" ("H").
    void TopluSec(const QString &cSec);
    /// A double click: the focused invoice ticked or no longer.
    void toggleFocused();
    /// "Evrak No Ver": the ticked invoices without a number numbered.
    void fatura_belgenover();
    /// "Fatura Gönder": the ticked invoices sent.
    void faturaGonder();
    /// The design menu's item `nXsltNo` (2, 3, 4) on the focused invoice.
    void u4xsltyaz(int nXsltNo);
    /// "Liste Dizaynı": the list-design editor on "L_EFAT".
    void ListeDizayni();

    platform::QueryDataset &qStkFis() const;
    platform::MemoryDataset &tmpMesaj() const;
    platform::MemoryDataset &tmpUyari() const;
    framework::TaDateEdit *BaslangicTarihi() const;
    framework::TaDateEdit *BitisTarihi() const;
    framework::TaComboEdit *CariKodu() const;
    /// "Aktarılan Kayıtlar Listelensin mi?": "Evet" lists sent invoices too.
    void setListSent(bool listed);
    /// The design menu of the invoice grid.
    QMenu *designMenu() const;
    QLabel *testLabel() const;
    framework::DataGrid *invoiceGrid() const;

    QToolBar *ToolBar1;
    /// A button the kind has not is null.
    QAction *tbListele, *tbSec, *tbKaldir, *tbEvrakNo, *tbGonder, *tbGiden, *tbGelen, *tbMukellef, *tbListeDizayn,
        *tbCikis;

private:
    void UyariEkle(const QString &cUyari, double nRefno);
    void MesajEkle(const QString &cUyari);
    void clearNotes();
    void applyLayout();
    void showInvoices();
    /// The sender the module makes; none (told "not available") without one.
    InvoiceSender *sender();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How a send form is opened (`efaturaAc`, `eirsaliyeAc`).
struct EInvoiceOpening
{
    QString cVergiNo{};
    QObject *sender = nullptr;

    static EInvoiceOpening fromCall(const core::OpenerCall &call);
};

/// Opens the e-invoice form; nullptr when it closed at once (a warning, or
/// the tax number's answer).
Tfefatura *efaturaAc(core::Session &session, const EInvoiceOpening &opening);
/// Opens the e-waybill form likewise.
Tfefatura *eirsaliyeAc(core::Session &session, const EInvoiceOpening &opening);

} // namespace vexa::edocuments
