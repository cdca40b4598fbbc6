#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>

class QAction;
class QTableWidget;
class QToolBar;

namespace vexa::ledger {

/// "Muhasebe Entegre Bağlanti Kodları": the modules of the link codes in a
/// grid standing in the middle of the form, a blank row before each group
/// of modules; a double click or "Tamam" opens the link codes of the
/// current row's module, a blank row opens nothing.
class TfmhEntegreBaglantiKodlari final : public framework::TfBaseForm
{
public:
    explicit TfmhEntegreBaglantiKodlari(core::Session &session, QWidget *parent = nullptr);

    void mastershow();
    void sg1DblClick();
    /// "Tamam".
    void ToolButton1Click();
    /// "Çıkış".
    void ToolButton3Click();

    /// The module of a row of the grid; empty on a blank row.
    QString moduleOf(int row) const;

    QToolBar *ToolBar1;
    QAction *ToolButton1;
    QAction *ToolButton3;
    QWidget *Panel1;
    /// The caption column and the hidden code column.
    QTableWidget *sg1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeGrid();
};

/// `mhEntegreBaglantiKodlariAc` (menu "231303").
TfmhEntegreBaglantiKodlari *mhEntegreBaglantiKodlariAc(core::Session &session);

} // namespace vexa::ledger
