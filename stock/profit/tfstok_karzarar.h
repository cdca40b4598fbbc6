#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::stock {

class ProfitList;
struct ProfitListOptions;

/// "Stok Kar Zarar Listesi": per stock code the invoiced purchases and
/// sales of a period, the VAT of the sales, the cost of the quantity sold
/// by the chosen method and the profit, under the conditions of query block
/// STOK_KARZARAR. The rows and their costs are ProfitList's; the listing
/// shows its progress and may be cancelled, which keeps the last list.
class Tfstok_karzarar : public framework::ListReportWindow
{
public:
    explicit Tfstok_karzarar(core::Session &session, QWidget *parent = nullptr);
    ~Tfstok_karzarar() override;

    /// The conditions as the page holds them. Neither date may be empty.
    ProfitListOptions options() const;
    ProfitList &list() const;

    /// The opening (mastershow): the period from 1 January of the working
    /// date's year to the working date, the first costing method.
    void FormShow() override;
    /// "Rapor": asks for a title, then the grid's report under it.
    void tbRapor1Click();
    /// A double click: the row's stock card on its entry page.
    void cxGrid1DBTableView1DblClick();

protected:
    /// sorguac and Sorguhesap, under the progress window: a missing date
    /// warns "Başlangıç ve bitiş tarihlerini giriniz" and stays.
    void SorguAc() override;

private:
    std::shared_ptr<ProfitList> m_list;
};

/// Opens the list as a child window.
Tfstok_karzarar *stok_karzararAc(core::Session &session);

} // namespace vexa::stock
