/*
 * Lists the design masters of one kind and opens the designs of the chosen code in a modal window.
 * The constructor builds the toolbar, the grid and the columns; FormShow runs the query and then
 * hands the level to the grid. The first button, a double click and Enter all end in
 * ToolButton2Click, the second button and Esc in ToolButton3Click, each through runControlEvent.
 * The rows and the grid level are held in Private and must outlive the grid that shows them.
 */
#include "printing/designs/tflistdizmas.h"

#include "core/session/session.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/designseed.h"
#include "framework/lists/listquery.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/designs/designrows.h"
#include "printing/designs/tfrapharm_maslis.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::printing {

using namespace Qt::StringLiterals;

// The level is built over the rows, so the rows are declared first: they are constructed before it
// and destroyed after it.
struct Tflistdizmas::Private
{
    explicit Private(core::Session &s)
        : rows(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, rows)
    {
    }

    platform::QueryDataset rows;
    framework::GridLevel level;
};

Tflistdizmas::Tflistdizmas(core::Session &session, const QString &kind, QWidget *parent)
    : TfBaseForm(session, parent)
    , m_kind(kind)
    , d(std::make_unique<Private>(session))
{
    setObjectName(kind == FormKind ? u"flistdizmasF"_s : u"flistdizmas"_s);
    setWindowTitle(kind == FormKind ? u"Form Dizaynı"_s : u"Liste Dizaynı"_s);
    resize(430, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    ToolButton2 = framework::addFormButton(ToolBar1, session, "ToolButton2", u"     Düzelt     "_s, 2, QSize(90, 52));
    ToolButton3 = framework::addFormButton(ToolBar1, session, "ToolButton3", u"Çıkış"_s, 0, QSize(90, 52));
    connect(ToolButton2, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { ToolButton2Click(); }); });
    connect(ToolButton3, &QAction::triggered, this,
            [this] { framework::runControlEvent([this] { ToolButton3Click(); }); });
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
    d->level.addColumn(u"SADI"_s, u"Liste Adı"_s, 250);
    d->level.addColumn(u"RKODU"_s, u"Liste Kodu"_s, 130);
    d->level.options() = framework::GridViewOptions{};
}

Tflistdizmas::~Tflistdizmas()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tflistdizmas::yraphar() const
{
    return d->rows;
}

void Tflistdizmas::FormShow()
{
    TfBaseForm::FormShow();
    framework::GridRenkAyarla(session(), &d->level);
    platform::QueryDataset &rows = d->rows;
    // A result still open from an earlier call is dropped before the statement changes, so a
    // second call reads the list anew.
    rows.close();
    rows.setSql(u"SELECT RKODU, SADI FROM YRAPHARM WHERE COALESCE(SECTIP, '') = 'M' AND SECDIZ = :SECDIZ "
                u"AND RAPNO = '01' ORDER BY SADI"_s,
                {{u"SECDIZ"_s, m_kind}});
    framework::openListQuery(rows);
    cxGrid1->setLevel(&d->level);
    // The view is asked for once the grid has the level, and may be null; selection and double
    // click are set up only when there is one.
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->horizontalHeader()->setStretchLastSection(true);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { ToolButton2Click(); }); });
        view->setFocus();
    }
}

void Tflistdizmas::ToolButton2Click()
{
    platform::QueryDataset &rows = d->rows;
    // Covers a list without rows and one already closed by ToolButton3Click: there is no current
    // row to read.
    if (!rows.isActive() || rows.isEmpty())
        return;
    Tfrapharm_maslis list(session(), this);
    framework::PrintListRequest request;
    // Trimmed, so that a code padded as "L_STOK  " is asked for as "L_STOK".
    request.FRkodu = rows.fieldByName(u"RKODU"_s).asString().trimmed();
    request.FcSecDiz = m_kind;
    request.FSenderForm = this;
    list.setDocument(request);
    list.dizname = rows.fieldByName(u"SADI"_s).asString().trimmed();
    // Done before exec, so that a firm without designs of this code has them when the list is
    // shown.
    framework::seedDesigns(session(), request.FRkodu, request.FcSecDiz);
    list.exec();
}

void Tflistdizmas::ToolButton3Click()
{
    // Closed before the tab, after which ToolButton2Click finds the rows inactive and returns.
    d->rows.close();
    close();
}

void Tflistdizmas::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc end here and do not reach the base class; other keys do.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        framework::runControlEvent([this] { ToolButton2Click(); });
        return;
    case Qt::Key_Escape:
        framework::runControlEvent([this] { ToolButton3Click(); });
        return;
    default:
        TfBaseForm::keyPressEvent(event);
    }
}

} // namespace vexa::printing
