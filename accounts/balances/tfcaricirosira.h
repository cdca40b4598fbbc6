#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QTabWidget;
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
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::accounts {

struct TurnoverOptions;

/// "Müşteri Ciro Sıralamsı": the first N accounts by the total of their
/// sales (or purchase) invoices in a period, largest first. Two pages, one
/// visible at a time: the conditions ("Çıkış" closes the window) and the
/// list ("Geri" goes back). What a listing reads is
/// turnoverRankingStatement's.
class Tfcaricirosira : public QWidget
{
public:
    explicit Tfcaricirosira(core::Session &session, QWidget *parent = nullptr);
    ~Tfcaricirosira() override;

    TurnoverOptions options() const;
    platform::QueryDataset &Query1() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    /// The conditions page alone, the report buttons disabled.
    void MasterShow();
    /// "Liste" (Enter on the conditions): the list page with the ranking.
    void tbListeClick();
    /// "Rapor": asks for a title, then the grid's report under it.
    void tbRapor1Click();
    /// "Excel Dökümü": the grid's export.
    void tbRapor2Click();
    /// "Çıkış" (Esc): closes the window on the conditions, goes back from
    /// the list.
    void tbCikisClick();

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor2;
    QAction *tbCikis;
    QTabWidget *cxPageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QLineEdit *Edtop;
    QComboBox *cbEdit;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    framework::TaComboEdit *edtbolge;
    framework::TaComboEdit *edtsehir;
    framework::TaComboEdit *edtsemt;
    QComboBox *cbCkp;
    framework::TaComboEdit *cbGrKod;
    framework::TaComboEdit *edtPkodu;
    framework::DataGrid *cxGrid1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the ranking as a child window.
Tfcaricirosira *caricirosiraAc(core::Session &session);

} // namespace vexa::accounts
