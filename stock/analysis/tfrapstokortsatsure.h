#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::core {
class Registry;
}

namespace vexa::stock {

class SalesDurationList;
struct SalesDurationOptions;

/// "Stokların Ortalama Satış Süresi" (menu "131309", opened by its class):
/// per item of the balance view, the days of the period it was in stock,
/// the quantity that went out and the days per unit sold, under the
/// conditions of query block STOK_ORTSATSURE. The rows are
/// SalesDurationList's; the listing shows its progress and may be
/// cancelled, which keeps the last list.
class Tfrapstokortsatsure : public framework::ListReportWindow
{
public:
    explicit Tfrapstokortsatsure(core::Session &session, QWidget *parent = nullptr);
    ~Tfrapstokortsatsure() override;

    /// The conditions as the page holds them.
    SalesDurationOptions options() const;
    SalesDurationList &list() const;

    /// The period from 1 January of the working date's year to the working
    /// date.
    void FormShow() override;
    /// "Rapor": asks for a title, then the grid's report under it.
    void tbRapor1Click();
    /// A double click: the row's stock status, for a user with the stock
    /// cards' menu right (asked without a message).
    void cxGrid1DBTableView1DblClick();

protected:
    /// A missing date warns "Başlangıç ve bitiş tarihlerini giriniz" and
    /// stays on the conditions.
    void SorguAc() override;

private:
    std::shared_ptr<SalesDurationList> m_list;
};

/// Registers the form class "Tfrapstokortsatsure".
void registerSalesDuration(core::Registry &registry);

} // namespace vexa::stock
