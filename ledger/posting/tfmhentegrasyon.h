#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {
class DataGrid;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::ledger {

class PostingBatch;

/// "Muhasebe Entegrasyon": the posting batch of one record kind over
/// ledger::PostingBatch: the month and options, the list with its
/// selection, the run, and the warnings and messages of the run.
class TfmhEntegrasyon : public framework::TfBaseForm
{
public:
    TfmhEntegrasyon(core::Session &session, int nIslem, QWidget *parent = nullptr);
    ~TfmhEntegrasyon() override;

    /// Shows the kind, the dates and the options (mastershow).
    void mastershow();

    void btnlisteleClick();
    void btnfisolusturClick();
    /// "Yeni Sorgu".
    void JvImgBtn1Click();
    void TopluSec(const QString &cSec);
    /// A double click on list row `row` (its selection turned over) and on
    /// warning row `row` (its record opened).
    void listDblClick(int row);
    void warningDblClick(int row);

    PostingBatch &batch() const;

    QLabel *lblIslem = nullptr;
    framework::TaDateEdit *dtTarih1 = nullptr;
    framework::TaDateEdit *dtTarih2 = nullptr;
    QComboBox *cmbGrup = nullptr;
    QComboBox *cmbSatir = nullptr;
    QComboBox *cmbDoviz = nullptr;
    QPushButton *btnlistele = nullptr;
    QPushButton *btnfisolustur = nullptr;
    QPushButton *JvImgBtn1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *tbTumunuSec = nullptr;
    QAction *tbTumunuKaldir = nullptr;
    QAction *tbExcelListe = nullptr;
    QAction *tbExcelUyari = nullptr;
    QAction *tbExcelMesaj = nullptr;
    QAction *tbCikis = nullptr;
    framework::DataGrid *cxGrid1 = nullptr;
    framework::DataGrid *gridUyari = nullptr;
    framework::DataGrid *gridMesaj = nullptr;

private:
    struct Private;
    void showList();
    void showLog();
    void lockOptions(bool locked);
    void readOptions();

    std::unique_ptr<Private> d;
};

/// What `mhEntegrasyonAc` is called with: the record kind (nIslem).
struct PostingBatchOpening
{
    int nIslem = 0;

    static PostingBatchOpening fromCall(const core::OpenerCall &call);
};

/// `mhEntegrasyonAc`: the batch of the opening's kind (menu "231501" …
/// "231509"); the cheque and note kinds say they are not available yet.
TfmhEntegrasyon *mhEntegrasyonAc(core::Session &session, const PostingBatchOpening &opening);

} // namespace vexa::ledger
