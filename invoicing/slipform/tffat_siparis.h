#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::invoicing {

/// "Bağlı Sipariş Bilgileri": the orders (SIPM, with the account's name as
/// XFIRMA) whose lines stand on the lines of one slip, in the list layout
/// "L_FATSIP". A double click opens the order (right SIPARIS_IZLE of
/// M_SIPARIS_TAK21); the toolbar prints and exports the grid and edits its
/// layout. A tabbed child window that frees itself when closed.
class Tffat_siparis final : public QWidget
{
public:
    Tffat_siparis(core::Session &session, double fisno, QWidget *parent = nullptr);
    ~Tffat_siparis() override;

    /// The slip whose orders are listed.
    double FISNO = 0;

    QToolBar *ToolBar1;
    QAction *tbRapor;
    QAction *tbExcel;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    framework::DataGrid *cxGrid1;

    platform::QueryDataset &siparisler() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    /// The layout applied and the orders read.
    void FormShow();
    void tbRaporClick();
    void tbExcelClick();
    void tbListeDizaynClick();
    /// The current order opened, when the layout shows its SIPNO.
    void cxGrid1DBTableView1DblClick();

private:
    void applyLayout();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens "Bağlı Sipariş Bilgileri" for the slip of key `fisno`.
Tffat_siparis *fat_siparisAc(core::Session &session, double fisno);

} // namespace vexa::invoicing
