#pragma once

#include "edocuments/taxpayers/taxpayeraccounts.h"
#include "framework/forms/tfbaseform.h"

#include <QList>

#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolBar;

namespace vexa::platform {
class MemoryDataset;
}
namespace vexa::framework {
class DataGrid;
}

namespace vexa::edocuments::taxpayers {

/// "Mükellef Listesi": the integrator's directory of registered taxpayers,
/// downloaded whole or asked for one tax number, the customer and dealer
/// cards it lists found, and those cards marked as e-document receivers.
/// The steps run in that order, each refusing before the list it reads was
/// filled once; the search and the marking are taxpayeraccounts.h's. The
/// integrator account is the installation's, as for the send form.
class TfEFMukellef final : public framework::TfBaseForm
{
public:
    explicit TfEFMukellef(core::Session &session, QWidget *parent = nullptr);
    ~TfEFMukellef() override;

    /// The grid without deleting or appending, with a row indicator.
    void mastershow();

    /// "Tüm Mükellefleri Listele": the whole directory into the panel and
    /// `dxMem`, written to mukellef_listesi.txt in the work folder
    /// (GenelYol) and opened with the desktop's program.
    void ToolButton1Click();
    /// "Mükellef/Cari Kontrol": the directory's cards.
    void ToolButton2Click();
    /// "Cari Kart/E-Fatura İşle": the found cards marked.
    void ToolButton6Click();
    /// "Mükellef Ara": the one number's entries, then the account search.
    void cxButton1Click();

    /// The directory's entries (`dxMem`); whether it was ever filled.
    const QList<TaxpayerEntry> &dxMem() const;
    bool directoryFilled() const;
    /// The found cards (`dxMem2`), shown in the grid.
    platform::MemoryDataset &dxMem2() const;

    QLineEdit *VergiNo() const;
    QPlainTextEdit *Memo1() const;
    QProgressBar *ProgressBar1() const;
    framework::DataGrid *accountGrid() const;

    QToolBar *ToolBar1;
    QAction *ToolButton1, *ToolButton2, *ToolButton6, *ToolButton8;
    QPushButton *cxButton1;

private:
    void showLines(const QStringList &lines);
    void fillAccounts(const QList<TaxpayerAccount> &accounts);

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the registered-taxpayer list as a child window (`EFMukellefAc`).
TfEFMukellef *EFMukellefAc(core::Session &session);

} // namespace vexa::edocuments::taxpayers
