#pragma once

#include "framework/forms/listreportwindow.h"
#include "stock/costcalculator/costcalculation.h"

namespace vexa::stock {

/// "Stok Maliyet": the cost calculator of a document's lines. The
/// conditions (query block STOKMALIYET) are the costing method
/// (`cmbMaliyet`, preset from the parameter STK_MALIYET) and the report
/// currency (`cbDoviz`); "Liste" costs the lines copied when the window
/// opened into the grid of list design "L_STOKMALIYET", with sums under
/// the amounts, the overall profit percentage under KARY and the sales to
/// floor ratio under SAT_DIP.
class Tfstokmaliyet : public framework::ListReportWindow
{
public:
    explicit Tfstokmaliyet(core::Session &session, QWidget *parent = nullptr);

    /// The caller's terms; set before FormShow.
    CostCalculatorTerms terms;

    /// The title, the method of STK_MALIYET, the local currency.
    void FormShow() override;
    /// "Liste": a blank currency becomes the local one, the lines are
    /// costed and the title names the method and the currency.
    void tbListeClick();
    /// "Çıkış"/"Geri": back to the conditions under the title, or closed.
    void tbCikisClick();

    CostCalculation &calculation() const;

protected:
    void SorguAc() override;
    /// The design's columns with their footers and formats.
    void showListDesign() override;

private:
    std::shared_ptr<CostCalculation> m_calculation;
};

/// Opens the calculator over a copy of `lines` as a child window; nothing
/// is computed until "Liste".
Tfstokmaliyet *stokmaliyetAc(core::Session &session, const platform::Dataset &lines, const CostCalculatorTerms &terms);

} // namespace vexa::stock
