#pragma once

#include "framework/forms/listreportwindow.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace vexa::core {
class Registry;
}
namespace vexa::framework {
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::orders {

class AutoOrderNeeds;
struct AutoOrderConditions;
struct AutoOrderRequest;

/// "Otomatik Verilen Sipariş Oluşturma": for each stock item the quantity
/// that brings it back to its optimum or maximum level (AutoOrderNeeds),
/// listed in L_SIPOTM after the check box "Seçim", the quantity to order
/// highlighted, the group-by box over the grid and the row count under it;
/// Space or a double click marks a row. "Verilen Sipariş Fişi Oluştur"
/// makes of the list one new supplier order, totalled and left unsaved in
/// the order form for its user; a failure while it is built is shown and
/// the order stays as far as it came. The window writes nothing itself.
class TfSiphOtm : public framework::ListReportWindow
{
public:
    explicit TfSiphOtm(core::Session &session, QWidget *parent = nullptr);
    ~TfSiphOtm() override;

    /// The conditions as the query page holds them.
    AutoOrderConditions conditions() const;
    /// What the list page holds for the order; a date that is no date is a
    /// platform::UserError.
    AutoOrderRequest request() const;
    AutoOrderNeeds &needs() const;

    /// "Verilen Sipariş Fişi Oluştur".
    void btnSiparisClick();
    /// The order of kind `cSipFisTuru` built from the list, after the
    /// request's checks.
    void Siparis_Ekle(const QString &cSipFisTuru);
    /// The current row marked, or no longer.
    void TmpSec();
    /// "Stok Bilgi" (F8): the stock status of the current row's item.
    void StokBilgi1Click();
    void cxGrid1DBTableView1DblClick();

    framework::TaComboEdit *edtBayi;
    framework::TaDateEdit *aDateEdit1;
    QCheckBox *edtSec;
    QPushButton *btnSiparis;
    QLabel *lblKayitSayisi;
    QMenu *PopupMenu1;
    QAction *StokBilgi1;

protected:
    void SorguAc() override;
    /// The design's columns after "Seçim", XSIPMIKTAR highlighted.
    void showListDesign() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<AutoOrderNeeds> m_needs;
};

/// Opens the window as a child window (`SiphOtmAc`, menu code "1514").
TfSiphOtm *SiphOtmAc(core::Session &session);

/// Registers `SiphOtmAc`.
void registerAutoOrderWindow(core::Registry &registry);

} // namespace vexa::orders
