#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

namespace vexa::framework {

class ListReportWindow;

/// A handler of a list report window, named by its member function: one of
/// the base's (listClick, exitClick …) or the window's own.
class ListReportHandler
{
public:
    ListReportHandler() = default;
    template <typename Window>
    ListReportHandler(void (Window::*handler)())
        : m_run([handler](ListReportWindow &window) { (static_cast<Window &>(window).*handler)(); })
    {
    }

    explicit operator bool() const { return bool(m_run); }
    void operator()(ListReportWindow &window) const { m_run(window); }

private:
    std::function<void(ListReportWindow &)> m_run;
};

/// What a button of a list report's toolbar does to the pages: "Liste" runs
/// the conditions (Enter on them too), the exit button closes the window
/// from the conditions and goes back from the list ("Geri"; Esc), a result
/// button works on the list and is enabled with it, a query button is
/// enabled with the conditions only, the others are always enabled; a
/// hidden one stays in the toolbar unseen, as the design has it.
enum class ButtonRole { List, Exit, Result, Query, Always, Hidden };

/// One entry of a list report's toolbar; an entry without a name is a
/// separator.
struct ListReportButton
{
    /// The object name of the action and its button ("tbRapor1").
    const char *name = nullptr;
    /// The caption, "&" marking the mnemonic, as the design spaces it.
    const char *caption = nullptr;
    /// The image of the session's 24-pixel set.
    int image = 0;
    ListReportHandler handler{};
    ButtonRole role = ButtonRole::Result;

    /// The standard buttons, with the base's handlers.
    static ListReportButton list(const char *name, const char *caption = "Liste", int image = 10);
    static ListReportButton exit(const char *name, const char *caption = "Çıkış", int image = 0);
    /// "Rapor": the grid's report under the window's title.
    static ListReportButton gridReport(const char *name, const char *caption = "Rapor", int image = 10);
    /// "Excel": the grid's export.
    static ListReportButton excel(const char *name, const char *caption = "Excel", int image = 39);
    /// "Liste Dizaynı", after the menu right M_TNM_LISTDIZ.
    static ListReportButton listDesign(const char *name, const char *caption = "Liste Dizaynı", int image = 39);
};

/// A column of a list report's grid, for a window without a list design:
/// its field, caption and width; a summed column has a footer sum ",0.00".
struct ListReportColumn
{
    const char *field;
    const char *caption;
    int width;
    bool summed = false;
};

/// Everything a list report window is besides its statement and its own
/// handlers. Names are the design's object names (tests and screenshots
/// find the widgets by them).
struct ListReportDeclaration
{
    /// The window's object name ("fsorcbakiye").
    const char *name = nullptr;
    /// The query block of its conditions (YSORGU); its caption is the
    /// window's title and its size the window's.
    const char *query = nullptr;
    /// The tab widget holding the pages; none for conditions on a panel of
    /// their own (the query page's name).
    const char *pageControl = "PageControl1";
    const char *queryPage = "TabSheet1";
    const char *queryCaption = "Sorgu";
    /// The result page with the grid; none for a window whose conditions
    /// run at once (a report's preview, a change of the records).
    const char *listPage = "TabSheet2";
    const char *listCaption = "Liste";
    const char *grid = "cxGrid1";
    const char *level = "cxGrid1DBTableView1";
    QSize buttonSize{96, 47};
    QList<ListReportButton> buttons{};
    /// The list design of the grid's columns; without one, `columns`.
    const char *listDesign = nullptr;
    QList<ListReportColumn> columns{};
    /// Whether the grid shows its row indicator.
    bool indicator = false;
    /// Whether a group-by box (GroupByBox) stands over the grid.
    bool groupByBox = false;
    /// What a double click on a row runs.
    ListReportHandler rowDoubleClick{};
};

} // namespace vexa::framework
