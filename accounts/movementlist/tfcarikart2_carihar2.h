#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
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

/// "Cari Hareketler": the movements of one account for a date range,
/// optionally of one source and one currency, in list design "L_CARIHAR2";
/// a double-click opens the document behind a movement. Two pages, one
/// visible at a time: the query ("Çıkış" closes the window) and the list
/// ("Geri" goes back to the query).
class Tfcarikart2_carihar2 : public QWidget
{
public:
    explicit Tfcarikart2_carihar2(core::Session &session, QWidget *parent = nullptr);
    ~Tfcarikart2_carihar2() override;

    /// The account the window lists.
    QString ckodu;
    /// The currency filter of the last run.
    QString cdovkod;

    /// The query page and the year of the working date.
    void FormShow();
    /// "Liste": the list page with the movements of the query.
    void tbListeClick();
    /// "Çıkış" on the query page closes the window; "Geri" on the list page
    /// goes back to the query.
    void tbCikisClick();
    /// "Liste Dizaynı", after the menu right M_TNM_LISTDIZ.
    void ToolButton2Click();
    /// Opens the source document of the current row.
    void cxGrid1DBTableView1DblClick();

    /// The listed movements.
    platform::QueryDataset &carihar() const;
    framework::GridLevel &cxGrid1DBTableView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *ToolButton2;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    QComboBox *ComboBox1;
    framework::TaComboEdit *Edit4;
    framework::DataGrid *cxGrid1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
