/*
 * Turns a declaration into a window with a toolbar, a page of conditions and, where declared, a
 * page with a grid, and shows one of the two pages at a time. "Liste" calls SorguAc and then
 * switches to the list; the exit button goes back from there, or closes the window from the
 * conditions. The grid reads its rows through a level, made over the window's own query or over
 * the dataset given to setRows. The level must outlive its use by the grid, and the rows must
 * outlive the level, which fixes the order of members, of destruction and of the steps in setRows.
 */
#include "framework/forms/listreportwindow.h"

#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/grid/gridsearch.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lists/listquery.h"
#include "framework/report/gridreport.h"
#include "framework/screens/conditionpage.h"
#include "framework/screens/querydesign.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/querydataset.h"
#include "platform/logicerror.h"

#include <QAction>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::framework {

using namespace Qt::Literals::StringLiterals;

ListReportButton ListReportButton::list(const char *name, const char *caption, int image)
{
    return {name, caption, image, &ListReportWindow::listClick, ButtonRole::List};
}

ListReportButton ListReportButton::exit(const char *name, const char *caption, int image)
{
    return {name, caption, image, &ListReportWindow::exitClick, ButtonRole::Exit};
}

ListReportButton ListReportButton::gridReport(const char *name, const char *caption, int image)
{
    return {name, caption, image, &ListReportWindow::gridReportClick, ButtonRole::Result};
}

ListReportButton ListReportButton::excel(const char *name, const char *caption, int image)
{
    return {name, caption, image, &ListReportWindow::excelClick, ButtonRole::Result};
}

ListReportButton ListReportButton::listDesign(const char *name, const char *caption, int image)
{
    return {name, caption, image, &ListReportWindow::listDesignClick, ButtonRole::Result};
}

struct ListReportWindow::Private
{
    Private(core::Session &s, const ListReportDeclaration &declared)
        : session(s)
        , declaration(declared)
        , query(s.DBConn)
    {
    }

    core::Session &session;
    // A copy, since the design name, the options and the double click handler are read long after
    // the constructor. Its texts are copied as pointers only, so the strings behind them must live
    // as long as the window.
    const ListReportDeclaration declaration;
    // The rows go after the level that shows them, which goes after the grid.
    platform::QueryDataset query;
    // Whatever the caller of setRows handed over to keep its dataset alive, held until the next
    // setRows or the end of the window.
    std::shared_ptr<void> rowsOwner;
    std::unique_ptr<GridLevel> level;
    QToolBar *toolBar = nullptr;
    QTabWidget *pages = nullptr;
    QWidget *queryPage = nullptr;
    QWidget *listPage = nullptr;
    QVBoxLayout *listLayout = nullptr;
    /// The "Tüm alanlarda ara" text, once the window put the row there.
    QLineEdit *searchText = nullptr;
    DataGrid *grid = nullptr;
    GroupByBox *groupByBox = nullptr;
    std::unique_ptr<ConditionPage> conditions;
    QHash<QString, QAction *> buttons;
    QAction *listButton = nullptr;
    QAction *exitButton = nullptr;
    QList<QAction *> resultButtons;
    QList<QAction *> queryButtons;
    // The exit button's own text and icon, kept because showList puts "Geri" over them and
    // showQuery has to bring them back.
    QString exitText;
    QIcon exitIcon;

    void addButtons(ListReportWindow &window);
    void makeLevel(platform::Dataset &rows);
};

// Makes the actions in the declared order and sorts them by role for switchTo. For example list,
// exit, gridReport and an entry without a name give one list button, one exit button, one entry in
// resultButtons and a separator at the end. Always and Hidden buttons join no group, so switching
// pages leaves their enabled state alone.
void ListReportWindow::Private::addButtons(ListReportWindow &window)
{
    for (const ListReportButton &b : declaration.buttons) {
        if (!b.name) {
            toolBar->addSeparator();
            continue;
        }
        QAction *action =
            addFormButton(toolBar, session, b.name, QString::fromUtf8(b.caption), b.image, declaration.buttonSize);
        buttons.insert(QLatin1String(b.name), action);
        // An entry without a handler still gets its action, found through button(), but nothing is
        // connected to it here. The outer lambda keeps its own copy of the handler; the inner one
        // may refer to that copy because it is used within the same call.
        if (const ListReportHandler handler = b.handler)
            connect(action, &QAction::triggered, &window,
                    [&window, handler] { runControlEvent([&window, &handler] { handler(window); }); });
        switch (b.role) {
        case ButtonRole::List: listButton = action; break;
        case ButtonRole::Exit: exitButton = action; break;
        case ButtonRole::Result: resultButtons << action; break;
        case ButtonRole::Query: queryButtons << action; break;
        case ButtonRole::Hidden: action->setVisible(false); break;
        case ButtonRole::Always: break;
        }
    }
    // switchTo, showQuery and keyPressEvent use these two without a null test, so a declaration
    // lacking either is refused while the window is being built.
    if (!listButton || !exitButton)
        throw platform::LogicError(u"A list report needs its list and exit buttons"_s);
    exitText = exitButton->text();
    exitIcon = exitButton->icon();
}

// Replacing the level destroys the one before, so a grid that shows it must be given nullptr
// first, as setRows does. The new level has only the declaration's columns; those of a list design
// come with applyListDesign.
void ListReportWindow::Private::makeLevel(platform::Dataset &rows)
{
    level = std::make_unique<GridLevel>(QLatin1String(declaration.level), rows);
    for (const ListReportColumn &c : declaration.columns) {
        GridColumn &column = level->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.summed) {
            column.footer = SummaryKind::Sum;
            column.summaryFormat = u",0.00"_s;
        }
    }
}

ListReportWindow::ListReportWindow(core::Session &session, const ListReportDeclaration &declaration, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session, declaration))
{
    const QueryDesign design = QueryDesign::read(session.DBConn, QLatin1String(declaration.query));
    setObjectName(QLatin1String(declaration.name));
    setWindowTitle(design.caption);
    if (design.size.isValid())
        resize(design.size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->toolBar = newFormToolBar(this, 50);
    d->addButtons(*this);
    layout->addWidget(d->toolBar);

    const auto page = [](QWidget *parent, const char *name) {
        auto *w = new QWidget(parent);
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // Without a tab widget no list page is made, even though the declaration's listPage has a
    // default name. This is why the other methods test d->listPage and not the declaration.
    if (!declaration.pageControl) {
        d->queryPage = page(this, declaration.queryPage);
        layout->addWidget(d->queryPage, 1);
    } else {
        d->pages = new QTabWidget(this);
        d->pages->setObjectName(QLatin1String(declaration.pageControl));
        d->queryPage = page(d->pages, declaration.queryPage);
        d->pages->addTab(d->queryPage, QString::fromUtf8(declaration.queryCaption));
        if (declaration.listPage) {
            d->listPage = page(d->pages, declaration.listPage);
            d->pages->addTab(d->listPage, QString::fromUtf8(declaration.listCaption));
            d->listLayout = new QVBoxLayout(d->listPage);
            d->listLayout->setContentsMargins(0, 0, 0, 0);
            d->grid = new DataGrid(d->listPage);
            d->grid->setObjectName(QLatin1String(declaration.grid));
            if (declaration.groupByBox) {
                d->groupByBox = new GroupByBox(*d->grid, d->listPage);
                d->listLayout->addWidget(d->groupByBox);
            }
            d->listLayout->addWidget(d->grid);
            d->makeLevel(d->query);
        }
        layout->addWidget(d->pages, 1);
    }
    d->conditions = std::make_unique<ConditionPage>(session, design, *d->queryPage);
    if (d->listPage)
        showLevel();
    // Comes last, as it needs the buttons sorted by role and both pages in place. It hides the
    // list tab and disables the result buttons for the start.
    showQuery();
}

// The QWidget destructor would delete the grid only after `d` is gone. In a window without a list
// page the pointer is null and the delete does nothing.
ListReportWindow::~ListReportWindow()
{
    // The grid goes before the level and the rows it shows.
    delete d->grid;
}

core::Session &ListReportWindow::session() const
{
    return d->session;
}

void ListReportWindow::FormShow()
{
    paintInContentColour(d->session, *this);
    // The list design is applied at each showing, not in the constructor; until then the level has
    // just the declared columns.
    if (d->listPage && d->declaration.listDesign)
        showListDesign();
    showQuery();
    d->conditions->reset();
}

void ListReportWindow::listClick()
{
    // Runs before the page changes, so an exception from it leaves the user on the conditions.
    // Without a list page this call is all that the button does.
    SorguAc();
    if (d->listPage)
        showList();
}

void ListReportWindow::exitClick()
{
    // A window without a list page counts as showing its conditions, so there the button closes it
    // at once.
    if (showsQuery())
        close();
    else
        showQuery();
}

void ListReportWindow::gridReportClick()
{
    PrintCxGridReport(level(), windowTitle(), QString());
}

void ListReportWindow::titledGridReportClick()
{
    QString title = windowTitle();
    // An empty answer prints nothing; otherwise the report takes `title` as it stands after the
    // dialog, not the window's caption.
    if (!u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), title).isEmpty())
        PrintCxGridReport(level(), title, QString());
}

void ListReportWindow::excelClick()
{
    ExportCxGridToXls(d->session, level());
}

void ListReportWindow::listDesignClick()
{
    if (!d->listPage || !d->declaration.listDesign)
        throw platform::LogicError(u"The window %1 has no list design"_s.arg(objectName()));
    // When the editor answers true the columns are laid out again over the rows already there; the
    // query is not run again.
    if (ListeDizaynAc(d->session, QLatin1String(d->declaration.listDesign), windowTitle() + u" Liste Dizaynı"_s, this))
        showListDesign();
}

// Needs both pages, so callers test d->listPage first. Going to the list disables the list button
// and the query buttons and enables the result buttons; going to the conditions does the reverse.
void ListReportWindow::switchTo(QWidget &page, QWidget &other)
{
    // The page to show is made visible and current before the other is hidden. Hiding the current
    // tab first would leave it to QTabWidget to pick the next one.
    d->pages->setTabVisible(d->pages->indexOf(&page), true);
    d->pages->setCurrentWidget(&page);
    d->pages->setTabVisible(d->pages->indexOf(&other), false);
    const bool query = &page == d->queryPage;
    d->listButton->setEnabled(query);
    for (QAction *action : std::as_const(d->resultButtons))
        action->setEnabled(!query);
    for (QAction *action : std::as_const(d->queryButtons))
        action->setEnabled(query);
}

void ListReportWindow::showQuery()
{
    // Without a list page there is nothing to switch, and the result and query buttons keep the
    // enabled state they were made with.
    if (d->listPage)
        switchTo(*d->queryPage, *d->listPage);
    d->exitButton->setText(d->exitText);
    // A tool button shows its action's icon text, so changing the text alone could leave "Geri" on
    // the toolbar.
    d->exitButton->setIconText(d->exitText);
    d->exitButton->setIcon(d->exitIcon);
}

void ListReportWindow::showList()
{
    if (!d->listPage)
        throw platform::LogicError(u"The window %1 has no list page"_s.arg(objectName()));
    switchTo(*d->listPage, *d->queryPage);
    d->exitButton->setText(u"Geri"_s);
    d->exitButton->setIconText(u"Geri"_s);
    d->exitButton->setIcon(d->session.slot<Skin>().icon24(34));
}

bool ListReportWindow::showsQuery() const
{
    // The page test comes first because d->pages is null in a window whose conditions stand on a
    // panel.
    return !d->listPage || d->pages->currentWidget() == d->queryPage;
}

QAction *ListReportWindow::button(const QString &name) const
{
    if (QAction *action = d->buttons.value(name))
        return action;
    throw platform::LogicError(u"The window %1 has no button %2"_s.arg(objectName(), name));
}

ConditionPage &ListReportWindow::conditionPage() const
{
    return *d->conditions;
}

QToolBar *ListReportWindow::toolBar() const
{
    return d->toolBar;
}

QTabWidget *ListReportWindow::pageControl() const
{
    return d->pages;
}

QWidget &ListReportWindow::queryPage() const
{
    return *d->queryPage;
}

QWidget *ListReportWindow::listPage() const
{
    return d->listPage;
}

DataGrid &ListReportWindow::grid() const
{
    if (!d->grid)
        throw platform::LogicError(u"The window %1 has no list page"_s.arg(objectName()));
    return *d->grid;
}

GridLevel &ListReportWindow::level() const
{
    if (!d->level)
        throw platform::LogicError(u"The window %1 has no list page"_s.arg(objectName()));
    return *d->level;
}

platform::QueryDataset &ListReportWindow::query() const
{
    return d->query;
}

GroupByBox *ListReportWindow::groupByBox() const
{
    return d->groupByBox;
}

QVBoxLayout &ListReportWindow::listLayout() const
{
    if (!d->listLayout)
        throw platform::LogicError(u"The window %1 has no list page"_s.arg(objectName()));
    return *d->listLayout;
}

ListReportWindow::AllColumnsSearch ListReportWindow::addAllColumnsSearch()
{
    QWidget *page = listPage();
    AllColumnsSearch search;
    search.row = new QHBoxLayout;
    search.row->addWidget(new QLabel(u"Tüm alanlarda ara"_s, page));
    search.text = new QLineEdit(page);
    search.text->setObjectName(u"aramatext"_s);
    search.row->addWidget(search.text, 1);
    search.next = new QPushButton(u"Sonrakini Bul"_s, page);
    search.next->setObjectName(u"btnSonrakiniBul"_s);
    search.next->setAutoDefault(false);
    search.row->addWidget(search.next);
    // Index 0 puts the row above the group-by box and the grid, which the constructor added
    // before.
    listLayout().insertLayout(0, search.row);
    d->searchText = search.text;
    connectHandler(search.next, &QPushButton::clicked, this, &ListReportWindow::findNextMatch);
    // Each change of the text searches again from the first row: typing "ab" looks for "a" and
    // then for "ab". The button goes on after the focused row instead, so repeated clicks walk
    // through the matches.
    connect(search.text, &QLineEdit::textChanged, this, [this] {
        runControlEvent([this] {
            CxGridAra(level(), d->searchText->text(), QString(), SearchScope::AllColumns, SearchStart::AtFirst);
        });
    });
    return search;
}

void ListReportWindow::findNextMatch()
{
    // Null until addAllColumnsSearch has run; a window without the search row does nothing here.
    if (d->searchText)
        CxGridAra(level(), d->searchText->text(), QString(), SearchScope::AllColumns, SearchStart::AfterFocused);
}

// Fills the window's own query, which the level shows from the start. After setRows the level
// stands over another dataset, and opening this one does not bring it back into the grid.
void ListReportWindow::openQuery(const QString &sql, const platform::SqlParams &params)
{
    d->query.close();
    d->query.setSql(sql, params);
    openListQuery(d->query);
}

// The order matters. The grid lets go of the old level, makeLevel then destroys it, and only after
// that is the old owner released, since it may hold the dataset that level was reading. The new
// level reaches the grid last. Throws LogicError in a window without a list page.
void ListReportWindow::setRows(platform::Dataset &rows, std::shared_ptr<void> owner)
{
    grid().setLevel(nullptr);
    d->makeLevel(rows);
    d->rowsOwner = std::move(owner);
    showLevel();
}

void ListReportWindow::applyListDesign()
{
    GridLevel &shown = level();
    // The columns there are, declared or from an earlier call, go first; otherwise each call would
    // add the design's columns to them. The grid is not told here: showListDesign does that
    // through showLevel.
    CxGridKolonSil(shown);
    CxGridListeAyarla(d->session, &shown, nullptr, QLatin1String(d->declaration.listDesign));
}

void ListReportWindow::showListDesign()
{
    applyListDesign();
    showLevel();
}

void ListReportWindow::showLevel()
{
    GridLevel &shown = level();
    // A list to read.
    shown.options() = GridViewOptions{};
    // The options were just set back to their defaults, so a window that wants others must set
    // them after each showLevel, not before.
    shown.options().indicator = d->declaration.indicator;
    d->grid->setLevel(&shown);
    // Follows setLevel, so that the box is matched to the level the grid now shows.
    if (d->groupByBox)
        d->groupByBox->sync();
    if (!d->declaration.rowDoubleClick)
        return;
    if (QTableView *view = d->grid->view(shown))
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { runControlEvent([this] { d->declaration.rowDoubleClick(*this); }); });
}

// Keys come here when the focused child leaves them unhandled. They trigger the actions instead of
// calling the handlers, so a disabled button ignores its key as well. On the list page Enter is
// passed on to QWidget, while Esc goes back to the conditions.
void ListReportWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        d->exitButton->trigger();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && showsQuery()) {
        d->listButton->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vexa::framework
