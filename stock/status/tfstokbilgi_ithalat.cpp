/*
 * Shows one stock card's import purchase lines in a grid, with the distributed expense per unit
 * worked out by the SQL itself. The opener creates the window, sets the card's code and then calls
 * FormShow, which applies the list design before it runs the query. The query and the grid level
 * live in Private and are shared by the report, the export and the design editor, so these work on
 * the grid's own level rather than on a second query.
 */
#include "stock/status/tfstokbilgi_ithalat.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/lists/listquery.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QKeyEvent>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

// Names the list design both for applyLayout and for the design editor, so an edit lands on the
// design this grid loads.
const QString Layout = u"L_STOKITH"_s;

/// The card's lines of import files whose expenses are distributed. A line
/// of quantity 0 has no expense per unit: it shows 0.
const QString ImportLines =
    u"SELECT H.*, "
    "CASE WHEN COALESCE(H.MIKTAR, 0) = 0 THEN 0.0 ELSE COALESCE(H.MASRAFNETTUTAR, 0) / H.MIKTAR END AS ITHMASRAF, "
    "CASE WHEN COALESCE(H.MIKTAR, 0) = 0 THEN 0.0 ELSE COALESCE(H.MASRAFNETTUTAR, 0) / H.MIKTAR END "
    "+ COALESCE(H.NETFIYAT, 0) AS FIYAT2, "
    "F.EVRAKNO, I.ITHADI, I.TARIH AS TTARIH, I.ITHSATICI "
    "FROM STOKHAR H INNER JOIN ITHM I ON I.ITHKODU = H.ITHKODU "
    "LEFT OUTER JOIN STKFIS F ON F.FISNO = H.FISNO "
    "WHERE H.STOKKOD = :STOKKOD AND TRIM(H.ITHKODU) <> '' AND COALESCE(I.MKATSAYI, 0) > 0 "
    "ORDER BY H.TARIH DESC, H.REFNO DESC"_s;

} // namespace

struct Tfstokbilgi_ithalat::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , lines(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, lines)
    {
    }

    core::Session &session;
    // Declared before level, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    platform::QueryDataset lines;
    framework::GridLevel level;
};

Tfstokbilgi_ithalat::Tfstokbilgi_ithalat(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstokbilgi_ithalat"_s);
    // The title also heads the printed report and is passed to the design editor.
    setWindowTitle(u"İthalat Bazlı Stok Maliyet"_s);
    resize(900, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbRapor = framework::addFormButton(ToolBar1, session, "tbRapor", u"    Rapor    "_s, 10, button);
    tbExcel = framework::addFormButton(ToolBar1, session, "tbExcel", u"Excel"_s, 39, button);
    tbListeDizayn = framework::addFormButton(ToolBar1, session, "tbListeDizayn", u"Liste Dizaynı"_s, 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, button);
    framework::onTriggered(tbRapor, this, &Tfstokbilgi_ithalat::tbRaporClick);
    framework::onTriggered(tbExcel, this, &Tfstokbilgi_ithalat::tbExcelClick);
    framework::onTriggered(tbListeDizayn, this, &Tfstokbilgi_ithalat::tbListeDizaynClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

// QWidget deletes its children only after d is gone, so without the explicit delete the grid would
// outlive the level it points to.
Tfstokbilgi_ithalat::~Tfstokbilgi_ithalat()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfstokbilgi_ithalat::lines() const
{
    return d->lines;
}

framework::GridLevel &Tfstokbilgi_ithalat::cxGrid1DBTableView1() const
{
    return d->level;
}

// Needs cStokKod set beforehand, as the code is bound to the query here.
void Tfstokbilgi_ithalat::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, cxGrid1);
    applyLayout();
    // Closed first, so that a repeated call starts from a fresh query.
    d->lines.close();
    // A line of quantity 4 with expenses of 100 and a net price of 50 gives ITHMASRAF 25 and
    // FIYAT2 75; with quantity 0 it gives 0 and 50.
    d->lines.setSql(ImportLines, {{u"STOKKOD"_s, cStokKod}});
    framework::openListQuery(d->lines);
    framework::FormatAyarlaUni(d->lines, d->session);
}

// Runs on showing and again after a design edit. The options are reset after the design is loaded,
// since loading it later could bring the editing view back.
void Tfstokbilgi_ithalat::applyLayout()
{
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, Layout);
    // A list to read: the design's view is made for editing.
    d->level.options() = framework::GridViewOptions{};
    cxGrid1->setLevel(&d->level);
    // Asked for only once the level is set; without a view the selection setting is skipped.
    if (QTableView *view = cxGrid1->view(d->level))
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Tfstokbilgi_ithalat::tbRaporClick()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void Tfstokbilgi_ithalat::tbExcelClick()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfstokbilgi_ithalat::tbListeDizaynClick()
{
    // Only an accepted edit reapplies the design; the rows are not read again.
    if (framework::ListeDizaynAc(d->session, Layout, windowTitle(), this))
        applyLayout();
}

void Tfstokbilgi_ithalat::keyPressEvent(QKeyEvent *event)
{
    // Escape ends here; other keys go on to QWidget.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Turns a call by name into the typed opening, so that both ways in share stokbilgi_ithalatAc.
ImportCostOpening ImportCostOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ImportCostOpening{.cStokKod = a.text(u"cStokKod"_s)});
}

Tfstokbilgi_ithalat *stokbilgi_ithalatAc(core::Session &session, const ImportCostOpening &opening)
{
    auto *window = new Tfstokbilgi_ithalat(session);
    // Must precede FormShow, or the query would look for an empty code.
    window->cStokKod = opening.cStokKod;
    framework::openChildWindow(window);
    window->FormShow();
    return window;
}

} // namespace vexa::stock
