#include "invoicing/slipform/tffat_siparis.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/tfbaseform.h"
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
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

const QString Layout = u"L_FATSIP"_s;

} // namespace

struct Tffat_siparis::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , orders(s.DBConn)
        , level(u"cxGrid1DBTableView1"_s, orders)
    {
    }

    core::Session &session;
    platform::QueryDataset orders;
    framework::GridLevel level;
    /// The double click of the view the layout last made.
    QMetaObject::Connection rowOpen;
};

Tffat_siparis::Tffat_siparis(core::Session &session, double fisno, QWidget *parent)
    : QWidget(parent)
    , FISNO(fisno)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"ffat_siparis"_s);
    setWindowTitle(u"Bağlı Sipariş Bilgileri"_s);
    resize(800, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbRapor = framework::addFormButton(ToolBar1, session, "tbRapor", u"    Rapor    "_s, 10, button);
    tbExcel = framework::addFormButton(ToolBar1, session, "tbExcel", u"Excel"_s, 39, button);
    tbListeDizayn = framework::addFormButton(ToolBar1, session, "tbListeDizayn", u"Liste Dizaynı"_s, 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, button);
    framework::onTriggered(tbRapor, this, &Tffat_siparis::tbRaporClick);
    framework::onTriggered(tbExcel, this, &Tffat_siparis::tbExcelClick);
    framework::onTriggered(tbListeDizayn, this, &Tffat_siparis::tbListeDizaynClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

Tffat_siparis::~Tffat_siparis()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tffat_siparis::siparisler() const
{
    return d->orders;
}

framework::GridLevel &Tffat_siparis::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tffat_siparis::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, cxGrid1);
    applyLayout();
    d->orders.close();
    d->orders.setSql(u"SELECT SIPM.*, (SELECT K.FIRMA FROM KART K WHERE K.KODU = SIPM.KODU) AS XFIRMA FROM SIPM "
                     u"WHERE SIPM.SIPNO IN (SELECT S.SIPNO FROM SIPH S WHERE S.SIPHNO IN "
                     u"(SELECT H.SIPHNO FROM STOKHAR H WHERE H.FISNO = :FISNO)) ORDER BY SIPM.SIPNO"_s,
                     {{u"FISNO"_s, FISNO}});
    if (FISNO != 0)
        framework::openListQuery(d->orders);
}

void Tffat_siparis::applyLayout()
{
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, Layout);
    d->level.options() = framework::GridViewOptions{};
    cxGrid1->setLevel(&d->level);
    disconnect(d->rowOpen);
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        d->rowOpen = connect(view, &QAbstractItemView::doubleClicked, this,
                             [this] { framework::runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); });
    }
}

void Tffat_siparis::tbRaporClick()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void Tffat_siparis::tbExcelClick()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tffat_siparis::tbListeDizaynClick()
{
    if (framework::ListeDizaynAc(d->session, Layout, windowTitle(), this))
        applyLayout();
}

void Tffat_siparis::cxGrid1DBTableView1DblClick()
{
    if (!d->orders.isActive() || d->orders.isEmpty())
        return;
    if (framework::CxGridKolonBul(d->level, u"SIPNO"_s) < 0) {
        core::UyariGoster(u"Liste dizaynından SIPNO alanını ekleyiniz"_s);
        return;
    }
    if (!core::IslemYetkisi(d->session, u"M_SIPARIS_TAK21"_s, u"SIPARIS_IZLE"_s, core::Notify::Show))
        return;
    const core::OpenerCall call{
        .session = d->session,
        .csorgu = platform::SqlCondition::equals(u"SIPNO"_s, d->orders.fieldByName(u"SIPNO"_s).value()),
        .cActivePage = u"1"_s,
        .sender = this,
        .extras = {{u"cFisTuru"_s, d->orders.fieldByName(u"FISTURU"_s).asString()}}};
    d->session.registry().part<core::FormOpeners>().open(u"siparisAc"_s, call);
}

Tffat_siparis *fat_siparisAc(core::Session &session, double fisno)
{
    auto *window = new Tffat_siparis(session, fisno);
    framework::openChildWindow(window);
    window->FormShow();
    return window;
}

} // namespace vexa::invoicing
