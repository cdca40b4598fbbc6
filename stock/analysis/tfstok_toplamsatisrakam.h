#pragma once

#include "framework/forms/listreportwindow.h"

namespace vexa::stock {

struct TotalSalesOptions;

/// "Toplam Satış Rakamları": the items, or the items per customer ("Rapor
/// Tipi"), ranked by their invoiced sales less returns of a period, under
/// the conditions of query block STOK_TOPLAMSATIS; the grid's columns and
/// the statement's further columns are the list design of the report type.
class Tfstok_toplamsatisrakam : public framework::ListReportWindow
{
public:
    explicit Tfstok_toplamsatisrakam(core::Session &session, QWidget *parent = nullptr);

    TotalSalesOptions options() const;
    /// The list design of the report type in use (cRkodu) and its columns (cFld).
    QString cRkodu() const;
    QStringList cFld;

    /// mastershow: the month of the working date; the report type's design.
    void FormShow() override;
    /// "Küp Rapor": the listed rows in the pivot, the first column in rows,
    /// the others filters, each summed; nothing without rows.
    void tbRapor2Click();
    /// "Liste Dizaynı" on the report type's design.
    void tbdizaynClick();
    /// A double click: the row's stock card on its entry page.
    void cxGrid_NView1DblClick();

protected:
    /// "Rapor tarihi giriniz" without a start date.
    void SorguAc() override;
    /// ComboBox1Change: the grid's columns from the report type's design.
    void showListDesign() override;
};

/// Opens the report as a child window.
Tfstok_toplamsatisrakam *stok_toplamsatisrakamAc(core::Session &session);

} // namespace vexa::stock
