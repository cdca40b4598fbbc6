#pragma once

#include "orders/requests/requestlistrefresh.h"

#include "framework/forms/tfbaseform.h"
#include "invoicing/slipform/turetimhar.h"
#include "platform/db/sqlcondition.h"

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace vexa::framework {
class DataGrid;
class GroupByBox;
}

namespace vexa::orders::requests {

class RequestList;
enum class RequestFilter;
enum class StockTarget;

/// "Talep Yönetim": the requests of one of the four lists, ticked for the
/// outputs and the conversions into purchase documents, approved, rejected
/// and cancelled by quantity from here. Its rows are RequestList's; the
/// waybill and the slip it opens, and the request windows, read the list
/// again when they close (SorguAc).
class Tftalepyonetim final : public framework::TfBaseForm, public RequestListRefresh, public invoicing::SlipFormSender
{
public:
    explicit Tftalepyonetim(core::Session &session, QWidget *parent = nullptr);
    ~Tftalepyonetim() override;

    RequestList &list() const;
    /// The dialog's condition and row limit, and the caller's fixed one.
    platform::SqlCondition cWhere;
    int cMaxRec = 0;
    platform::SqlCondition FcSorgu;

    void mastershow();
    void SorguAc() override;
    void slipFormClosed() override;
    void setFilter(RequestFilter filter);

    void TalepOnay1Click();
    void TalepRed1Click();
    void OnayGeriAl1Click();
    void IptalEdilenMiktarEkle1Click();
    void IptalEdilenMiktariSifirla1Click();
    void TalepYazdir1Click();
    void ExcelDokumu1Click();
    void WordDokumu1Click();
    void PdfDokumu1Click();
    void TeklifOlustur1Click();
    void SiparisOlustur1Click();
    void DepoTransferFisiOlustur1Click();
    void DepoTeslimIrsaliye1Click();
    void DepoTeslimFatura1Click();
    void TalepGirisiClick();
    void CariKart1Click();
    void StokBilgi1Click();
    void RaporClick();
    void ExcelClick();
    void ListeDizayniClick();
    void cxGrid1DblClick();

    QAction *TalepGirisi;
    QAction *Excel;
    QAction *ListeDizayni;
    QToolButton *Gecis;
    QToolButton *Filtre;
    QAction *TalepOnay1;
    QAction *TalepRed1;
    QAction *OnayGeriAl1;
    QAction *IptalEdilenMiktarEkle1;
    QAction *IptalEdilenMiktariSifirla1;
    QAction *IsEmriOlustur1;
    QTabWidget *PageControl1;
    QLabel *lblKayitSayisi;
    framework::DataGrid *cxGrid1;
    /// Over the grid: the list groups by the columns dropped on it.
    framework::GroupByBox *groupBox;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void buildPopup();
    bool hasRows() const;
    void applyListDesign();
    void bindView();
    void toggleTick();
    /// The ticked rows for an output; false when SeciliTalepAl refused.
    bool ticked();
    void runApprovalItem(int action);
    void output(int kind);
    /// The ticked requests in `rows`, and their lines read again for a
    /// conversion; false when it must not go on (none ticked, or one not
    /// approved).
    bool conversionRows(QList<struct RequestRow> &rows, QList<struct ConversionLine> &lines, bool requested);
    /// The ticked requests' remaining quantities into the stock document of
    /// the form `open` opens (none when it opens none), as `target` takes them.
    void toStockDocument(StockTarget target, const std::function<invoicing::StockDocument *()> &open);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders::requests
