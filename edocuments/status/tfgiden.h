#pragma once

#include "framework/forms/tfbaseform.h"

#include <memory>

class QAction;
class QToolBar;

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class DbMemo;
class GridLevel;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::edocuments {

struct OutgoingKind;

/// The sent e-invoices ("E-Fatura Giden Fatura İşlemleri") or e-waybills
/// ("E-İrsaliye Giden İrsaliye İşlemleri") of a period, by the kind's
/// description: the list with each document's latest event, the state of
/// every listed document asked at the integrator and its changes logged
/// ("Durum Güncelle", updateStatuses), a document's event rows ("Durum
/// Listele", a double click), rejected and accepted rows painted when the
/// layout shows the verdict, and the description of the current row's
/// state beside the filter. The integrator's account is the
/// installation's, as for the send form. The e-archive list (TfEAGiden)
/// is one of its kinds with a refresh and actions of its own.
class TfGiden : public framework::TfBaseForm
{
public:
    TfGiden(core::Session &session, const OutgoingKind &kind, QWidget *parent = nullptr);
    ~TfGiden() override;

    const OutgoingKind &kind() const;

    /// The opening: the current month of the workstation's clock and the
    /// layout; nothing is listed.
    void mastershow();
    /// "Fatura Listele" / "İrsaliye Listele".
    void fatura_listele();
    /// "Durum Güncelle"; nothing while no list is read.
    virtual void durum_guncelle();
    /// "Durum Listele" and a double click: the current document's event
    /// rows; nothing while no list is read.
    void durum_listele();
    /// "Liste Dizaynı" (the e-invoice list's).
    void ListeDizayni();

    platform::QueryDataset &qStkFis() const;
    framework::GridLevel &listLevel() const;
    framework::DataGrid *grid() const;
    framework::TaDateEdit *BaslangicTarihi() const;
    framework::TaDateEdit *BitisTarihi() const;
    framework::TaComboEdit *CariKodu() const;
    framework::DbMemo *memo() const;

    QToolBar *ToolBar1;
    QAction *tbListele, *tbGuncelle, *tbDurum, *tbListeDizayn, *tbCikis;

private:
    void applyLayout();
    void showList();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the sent e-invoices' list (the e-invoice form's "Giden Fatura").
TfGiden *EFGidenAc(core::Session &session);
/// Opens the sent e-waybills' list.
TfGiden *EIGidenAc(core::Session &session);

} // namespace vexa::edocuments
