#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QToolBar;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
} // namespace vexa::framework

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::orders {

/// "Karşı Siparişler": the order lines ordered for one tracking line (their
/// KSIPHNO), in the list design L_SIPDET5, read-only; the line's order (F9,
/// right SIPARIS_IZLE of M_SIPARIS_TAK21), account (F5) and stock (F8).
class Tfsiphtakip4 final : public QWidget
{
public:
    Tfsiphtakip4(core::Session &session, double siphno, QWidget *parent = nullptr);
    ~Tfsiphtakip4() override;

    /// The tracking line whose counter orders are listed.
    double cSipHno = 0;

    QToolBar *ToolBar1;
    QAction *tbSiparis;
    QAction *tbCariKart;
    QAction *tbStokBilgi;
    QAction *tbRapor;
    QAction *tbExcel;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    framework::DataGrid *cxGrid1;

    platform::QueryDataset &siparisler() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    void FormShow();
    void Sipari1Click();
    void CariKart1Click();
    void StokBilgi1Click();
    void tbRaporClick();
    void tbExcelClick();
    void tbListeDizaynClick();

private:
    void applyLayout();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the counter orders of the line `siphno`.
Tfsiphtakip4 *siphtakip4Ac(core::Session &session, double siphno);

} // namespace vexa::orders
