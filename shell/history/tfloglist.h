#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QTabWidget;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::platform {
class QueryDataset;
}

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaComboEdit;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::shell {

/// "Kayıt Geçmişleri Listesi": the history rows of twenty kinds of record
/// (or one) for a date range, optionally of one kind of change and one
/// user, in list design "L_LOGLIST"; a double click opens the record-history
/// viewer on the row's record. The query ("Sorgu") and the list ("Liste")
/// are shown one at a time; "Çıkış" on the list reads "Geri". The list is
/// one statement over the history tables: nothing is created in the
/// database.
class TfLogList : public QWidget
{
public:
    explicit TfLogList(core::Session &session, QWidget *parent = nullptr);
    ~TfLogList() override;

    /// Opening: both dates the working date, "Tamamı" everywhere, the query
    /// page.
    void mastershow();
    /// "Liste" (Enter on the query page).
    void tbListeClick();
    /// Reads the list for the conditions.
    void sorguac();
    /// The viewer on the current row's record.
    void cxGrid_NView1CellDblClick();
    /// "    Rapor    ": the list's report.
    void tbRapor1Click();
    /// "Excel": the grid to a workbook.
    void tbRapor3Click();
    /// "Liste Dizaynı".
    void tbListeDizaynClick();
    /// "Çıkış" closes the window from the query page; "Geri" returns to it.
    void tbCikisClick();

    platform::QueryDataset &list() const;
    framework::GridLevel &cxGrid_NView1() const;

    QToolBar *ToolBar1;
    QAction *tbListe;
    QAction *tbRapor1;
    QAction *tbRapor3;
    QAction *tbListeDizayn;
    QAction *tbCikis;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    framework::TaDateEdit *aDateEdit1;
    framework::TaDateEdit *aDateEdit2;
    QComboBox *cb;
    QComboBox *cb2;
    framework::TaComboEdit *Edit1;
    framework::DataGrid *cxGrid_N;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the change-history list (menu "3419").
TfLogList *LogListAc(core::Session &session);
/// Registers the opener "LogListAc".
void registerHistoryList(core::Registry &registry);

} // namespace vexa::shell
