/*
 * Puts a toolbar over one grid and keeps the grid's rows, level and list design together; a
 * derived window supplies the statement and what a double click does. openLinkedList shows the
 * window and then calls FormShow, where a derived window is to use readRows: colours first, then
 * the layout, then the dataset is closed, given its statement and opened. applyLayout also runs
 * after the design was edited, so the columns, the view options and the double click connection
 * are made again in one place.
 */
#include "framework/forms/linkedlistwindow.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lists/listquery.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

const QSize ButtonSize(96, 47);

} // namespace

struct LinkedListWindow::Private
{
    Private(core::Session &s, const QString &design)
        : session(s)
        , layout(design)
        , rows(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    core::Session &session;
    const QString layout;
    // Declared before the level, which is built over it: members are made in this order and
    // destroyed in reverse, so the rows outlast the level.
    platform::QueryDataset rows;
    GridLevel level;
    /// The double click of the view the layout last made.
    QMetaObject::Connection rowOpen;
    /// Between the window's own buttons and "Rapor", once there are any.
    QAction *leadingSeparator = nullptr;
};

LinkedListWindow::LinkedListWindow(core::Session &session, const QString &objectName, const QString &caption,
                                   const QString &layout, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session, layout))
{
    setObjectName(objectName);
    setWindowTitle(caption);
    resize(800, 450);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = newFormToolBar(this, 50);
    tbRapor = addFormButton(ToolBar1, session, "tbRapor", u"    Rapor    "_s, 10, ButtonSize);
    tbExcel = addFormButton(ToolBar1, session, "tbExcel", u"Excel"_s, 39, ButtonSize);
    tbListeDizayn = addFormButton(ToolBar1, session, "tbListeDizayn", u"Liste Dizaynı"_s, 39, ButtonSize);
    ToolBar1->addSeparator();
    tbCikis = addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, ButtonSize);
    onTriggered(tbRapor, this, &LinkedListWindow::tbRaporClick);
    onTriggered(tbExcel, this, &LinkedListWindow::tbExcelClick);
    onTriggered(tbListeDizayn, this, &LinkedListWindow::tbListeDizaynClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    box->addWidget(ToolBar1);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    box->addWidget(cxGrid1, 1);
}

// Left to the parent, cxGrid1 would be deleted in the QWidget destructor, after `d` has already
// taken the level and the rows with it.
LinkedListWindow::~LinkedListWindow()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

core::Session &LinkedListWindow::session() const
{
    return d->session;
}

platform::QueryDataset &LinkedListWindow::rows() const
{
    return d->rows;
}

GridLevel &LinkedListWindow::cxGrid1DBTableView1() const
{
    return d->level;
}

QAction *LinkedListWindow::addLeadingButton(const char *name, const QString &caption, int image)
{
    // Made once, by the first call. Later buttons are also placed against this separator, so calls
    // for A and then B give A, B, separator, "Rapor".
    if (!d->leadingSeparator)
        d->leadingSeparator = ToolBar1->insertSeparator(tbRapor);
    return addFormButton(ToolBar1, d->session, name, caption, image, ButtonSize, d->leadingSeparator);
}

void LinkedListWindow::readRows(const QString &sql, const platform::SqlParams &params, bool read)
{
    paintInContentColour(d->session, *this);
    GridRenkAyarla(d->session, cxGrid1);
    applyLayout();
    d->rows.close();
    d->rows.setSql(sql, params);
    // Without `read` the dataset stays closed with its statement set, and currentRowShows answers
    // false until it is opened.
    if (read)
        openListQuery(d->rows);
}

void LinkedListWindow::applyLayout()
{
    // The design's columns in place of those it gave before (read again, edited).
    d->level.clearColumns();
    CxGridListeAyarla(d->session, &d->level, nullptr, d->layout);
    d->level.options() = GridViewOptions{};
    cxGrid1->setLevel(&d->level);
    // The layout is applied more than once in a window's life. If the grid gives the same view
    // again, a connection left from the last time would run the double click twice.
    disconnect(d->rowOpen);
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        d->rowOpen = connect(view, &QAbstractItemView::doubleClicked, this,
                             [this] { runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); });
    }
}

bool LinkedListWindow::currentRowShows(const QString &column, const QString &missing) const
{
    if (!d->rows.isActive() || d->rows.isEmpty())
        return false;
    // Tested after the rows, so an empty or closed list gives a silent false and the message
    // appears only when a row is there but the design leaves its column out.
    if (CxGridKolonBul(d->level, column) < 0) {
        core::UyariGoster(missing);
        return false;
    }
    return true;
}

void LinkedListWindow::tbRaporClick()
{
    PrintCxGridReport(d->level, windowTitle(), QString());
}

void LinkedListWindow::tbExcelClick()
{
    ExportCxGridToXls(d->session, d->level);
}

void LinkedListWindow::tbListeDizaynClick()
{
    // Only the columns are laid out again, over the rows already read; the statement does not run
    // a second time.
    if (ListeDizaynAc(d->session, d->layout, windowTitle(), this))
        applyLayout();
}

void openLinkedList(LinkedListWindow *window)
{
    openChildWindow(window);
    // FormShow is pure virtual, so it is called on the finished window; a call from the base
    // constructor could not reach the derived one.
    window->FormShow();
}

} // namespace vexa::framework
