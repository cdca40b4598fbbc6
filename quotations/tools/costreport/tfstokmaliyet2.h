#pragma once

#include "framework/forms/listreportwindow.h"
#include "quotations/tools/costreport/quotationcostreport.h"

namespace vexa::core {
struct OpenerCall;
class Registry;
} // namespace vexa::core

namespace vexa::quotations {

/// "Satış Teklif Maliyet Raporu": per sales quotation of a period what it
/// sells for and what its goods cost on their cards, in one report
/// currency, and the profit, under the conditions of query block
/// STOKMALIYET2, in the grid of list design "L_STOKMALIYET2" with sums under
/// the amounts and averages under KARY and KARNORM. The statement is
/// quotationCostStatement's.
class Tfstokmaliyet2 : public framework::ListReportWindow
{
public:
    explicit Tfstokmaliyet2(core::Session &session, QWidget *parent = nullptr);

    /// The opener's title; set before FormShow.
    QString cBaslik;

    /// The conditions as the page holds them.
    QuotationCostOptions options() const;

    /// The title, the period of the working date's year, every quotation,
    /// the local currency, the one costing method.
    void FormShow() override;
    /// "Liste": a blank currency becomes the local one, then the list.
    void tbListeClick();
    /// "Çıkış"/"Geri": back to the conditions under the title, or closed.
    void tbCikisClick();
    /// A double click: the row's quotation on its entry page, this window
    /// its sender, when the layout shows FISNO.
    void cxGrid1DBTableView1DblClick();

protected:
    /// mHesap: a missing date warns "Tarih giriniz" and lists nothing, the
    /// list keeping the rows it had; otherwise the rows, their formats and
    /// the caption naming the method and the currency.
    void SorguAc() override;
    /// The design's columns with their footers and formats.
    void showListDesign() override;
};

/// How the report is opened: its title.
struct CostReportOpening
{
    QString cBaslik{};

    static CostReportOpening fromCall(const core::OpenerCall &call);
};

/// Opens the report (`stokmaliyet2Ac`, menu "181805") on its conditions.
Tfstokmaliyet2 *stokmaliyet2Ac(core::Session &session, const CostReportOpening &opening);

/// Registers `stokmaliyet2Ac`.
void registerCostReport(core::Registry &registry);

} // namespace vexa::quotations
