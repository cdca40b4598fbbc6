#pragma once

#include "framework/forms/listreportdeclaration.h"
#include "platform/db/sqlparam.h"

#include <QWidget>
#include <memory>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QVBoxLayout;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {

class ConditionPage;
class DataGrid;
class GridLevel;
class GroupByBox;

/// The base of the list reports: the toolbar of the declared buttons, the
/// conditions page built from the window's query block (ConditionPage) and
/// the result page with its grid, one page shown at a time. "Liste" (Enter
/// on the conditions) runs the window's SorguAc and shows the list, which
/// disables "Liste", enables the result's buttons and turns the exit button
/// into "Geri" (image 34); "Geri" (Esc) goes back, restoring the exit
/// button's caption and image and disabling the result's buttons again;
/// the exit button (Esc) on the conditions closes the window. A SorguAc
/// that throws keeps the conditions. A window without a result page runs its
/// conditions at once (a preview, a change) and stays on them.
///
/// The grid is a read-only list over the window's query (query()) or the
/// rows of its own model (setRows), its columns the declared ones from the
/// start, or the declared list design's from FormShow on. A derived window declares all this
/// (ListReportDeclaration), reads the conditions back by name into its
/// statement and adds its own buttons' handlers.
class ListReportWindow : public QWidget
{
public:
    ListReportWindow(core::Session &session, const ListReportDeclaration &declaration, QWidget *parent = nullptr);
    ~ListReportWindow() override;

    core::Session &session() const;

    /// The opening, which the window's opener runs: the content colour, the
    /// grid's columns from the list design (when one is declared), the
    /// conditions page with its defaults. A window that sets more
    /// re-declares it and calls this first.
    virtual void FormShow();

    /// "Liste": SorguAc, then the list page.
    void listClick();
    /// "Çıkış" on the conditions closes the window; "Geri" on the list goes
    /// back to them.
    void exitClick();
    /// "Rapor": the grid's report under the window's title.
    void gridReportClick();
    /// "Rapor" asking its title first ("Rapor", "Başlık", the window's title
    /// offered): the grid's report under the answer; an empty one prints
    /// nothing.
    void titledGridReportClick();
    /// "Excel": the grid's export.
    void excelClick();
    /// "Liste Dizaynı": the list-design editor on the declared list design,
    /// after the menu right M_TNM_LISTDIZ (ListeDizaynAc), then the grid
    /// built from the layout again (showListDesign).
    void listDesignClick();

    void showQuery();
    void showList();
    bool showsQuery() const;

    /// The toolbar's action `name`; LogicError for a name it lacks.
    QAction *button(const QString &name) const;
    ConditionPage &conditionPage() const;
    QToolBar *toolBar() const;
    /// The tab widget, nullptr for conditions on a panel of their own.
    QTabWidget *pageControl() const;
    QWidget &queryPage() const;
    /// The result page, its grid and level; the two latter are a LogicError
    /// in a window without a result page.
    QWidget *listPage() const;
    DataGrid &grid() const;
    GridLevel &level() const;
    /// The group-by box over the grid, nullptr unless declared.
    GroupByBox *groupByBox() const;
    /// The window's own rows, for a statement it runs itself.
    platform::QueryDataset &query() const;

protected:
    /// The window's run of its conditions: reads the list's rows, or, in a
    /// window without a result page, does what the conditions ask. Throws
    /// (Abort after its message) to stay on the conditions.
    virtual void SorguAc() = 0;

    /// Reads `sql` into query() as a list (openListQuery).
    void openQuery(const QString &sql, const platform::SqlParams &params);
    /// The list shows `rows` in place of query(), the rows of a model that
    /// `owner` holds, in a level of the declared columns; the window keeps
    /// `owner` until its grid has gone. Called by the constructor.
    void setRows(platform::Dataset &rows, std::shared_ptr<void> owner);
    /// The grid's columns from the declared list design, replacing those it
    /// had.
    void applyListDesign();
    /// The grid as the declared list design makes it: applyListDesign, then
    /// showLevel. FormShow and the list-design editor's return run it; a
    /// window that groups or changes the columns the design gives
    /// re-declares it and calls this first.
    virtual void showListDesign();
    /// Shows the level in the grid: a list to read, the declared indicator,
    /// the declared double click, the group-by box following it. A window
    /// that changes the level's columns or grouping shows it again.
    void showLevel();
    /// The result page's layout, holding the grid, for what a window adds
    /// around it.
    QVBoxLayout &listLayout() const;

    /// The "Tüm alanlarda ara" row put above the list: the text is looked
    /// for in every column as it is typed, from the first row; "Sonrakini
    /// Bul" (findNextMatch) looks from the row after the focused one.
    struct AllColumnsSearch
    {
        QHBoxLayout *row = nullptr;
        QLineEdit *text = nullptr;
        QPushButton *next = nullptr;
    };
    AllColumnsSearch addAllColumnsSearch();
    void findNextMatch();

    void keyPressEvent(QKeyEvent *event) override;

private:
    void switchTo(QWidget &page, QWidget &other);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::framework
