#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::stock {

struct CustomerDepotOptions;

/// "Depo Bakiye Listesi (Müşteri)": per depot, stock code and account the
/// quantities in and out and the balance of every movement line, the
/// groups whose balance is not zero, under the conditions of query block
/// SORDEPODURUM2, in the list design L_DEPO3, with the group-by box over
/// the grid.
class TfSorDepoDurum2 : public framework::ListReportWindow
{
public:
    explicit TfSorDepoDurum2(core::Session &session, QWidget *parent = nullptr);

    /// The conditions as the page holds them.
    CustomerDepotOptions options() const;

    /// "Rapor": "Müşteri-Depo Bakiye Listesi", a band and a sum per depot
    /// (customerDepotPages), whatever the grid is grouped by.
    void tbRapor1Click();

protected:
    /// Reads the rows in FormatAyarlaUni's display formats.
    void SorguAc() override;
};

/// Opens the list as a child window.
TfSorDepoDurum2 *SorDepoDurum2Ac(core::Session &session);

} // namespace vexa::stock
