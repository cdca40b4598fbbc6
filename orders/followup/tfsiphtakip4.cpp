#include "orders/followup/tfsiphtakip4.h"

#include "orders/documents/siparisac.h"
#include "orders/followup/followupmessages.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/tfsiphtakip.h"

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
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

const QString CounterLayout = u"L_SIPDET5"_s;
const QString CounterCaption = u"Karşı Siparişler"_s;

} // namespace

struct Tfsiphtakip4::Private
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
};

Tfsiphtakip4::Tfsiphtakip4(core::Session &session, double siphno, QWidget *parent)
    : QWidget(parent)
    , cSipHno(siphno)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fsiphtakip4"_s);
    setWindowTitle(CounterCaption);
    resize(850, 450);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbSiparis = framework::addFormButton(ToolBar1, session, "tbSiparis", u"Sipariş Fişi"_s, 10, button);
    tbCariKart = framework::addFormButton(ToolBar1, session, "tbCariKart", u"Cari Kart"_s, 10, button);
    tbStokBilgi = framework::addFormButton(ToolBar1, session, "tbStokBilgi", u"Stok Bilgi"_s, 10, button);
    ToolBar1->addSeparator();
    tbRapor = framework::addFormButton(ToolBar1, session, "tbRapor", u"Rapor"_s, 10, button);
    tbExcel = framework::addFormButton(ToolBar1, session, "tbExcel", u"Excel"_s, 39, button);
    tbListeDizayn = framework::addFormButton(ToolBar1, session, "tbListeDizayn", u"Liste Dizaynı"_s, 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", u"Çıkış"_s, 0, button);
    tbSiparis->setShortcut(Qt::Key_F9);
    tbCariKart->setShortcut(Qt::Key_F5);
    tbStokBilgi->setShortcut(Qt::Key_F8);
    for (QAction *action : {tbSiparis, tbCariKart, tbStokBilgi})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    framework::onTriggered(tbSiparis, this, &Tfsiphtakip4::Sipari1Click);
    framework::onTriggered(tbCariKart, this, &Tfsiphtakip4::CariKart1Click);
    framework::onTriggered(tbStokBilgi, this, &Tfsiphtakip4::StokBilgi1Click);
    framework::onTriggered(tbRapor, this, &Tfsiphtakip4::tbRaporClick);
    framework::onTriggered(tbExcel, this, &Tfsiphtakip4::tbExcelClick);
    framework::onTriggered(tbListeDizayn, this, &Tfsiphtakip4::tbListeDizaynClick);
    connect(tbCikis, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(ToolBar1);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

Tfsiphtakip4::~Tfsiphtakip4()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfsiphtakip4::siparisler() const
{
    return d->orders;
}

framework::GridLevel &Tfsiphtakip4::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfsiphtakip4::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::GridRenkAyarla(d->session, cxGrid1);
    cxGrid1->setLevel(nullptr);
    const framework::SqlStatement statement = counterOrdersStatement(cSipHno);
    d->orders.close();
    d->orders.setSql(statement.sql, statement.params);
    framework::openListQuery(d->orders);
    applyLayout();
}

void Tfsiphtakip4::applyLayout()
{
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, CounterLayout);
    d->level.options() = framework::GridViewOptions{};
    cxGrid1->setLevel(&d->level);
}

void Tfsiphtakip4::Sipari1Click()
{
    if (d->orders.isEmpty() || !designShows(d->level, u"SIPNO"_s, messages::AddSipnoColumn))
        return;
    if (!core::IslemYetkisi(d->session, u"M_SIPARIS_TAK21"_s, u"SIPARIS_IZLE"_s, core::Notify::Show))
        return;
    siparisAc(d->session, {.SenderForm = this,
                           .nFisNo = d->orders.fieldByName(u"SIPNO"_s).asFloat(),
                           .cFisTuru = d->orders.fieldByName(u"FISTURU"_s).asString()});
}

void Tfsiphtakip4::CariKart1Click()
{
    if (!d->orders.isEmpty() && designShows(d->level, u"KODU"_s, messages::AddKoduColumn))
        openLineAccount(d->session, d->orders.fieldByName(u"KODU"_s).asString(), this);
}

void Tfsiphtakip4::StokBilgi1Click()
{
    if (!d->orders.isEmpty())
        openLineStock(d->session, d->orders.fieldByName(u"STOKKOD"_s).asString());
}

void Tfsiphtakip4::tbRaporClick()
{
    framework::PrintCxGridReport(d->level, CounterCaption, QString());
}

void Tfsiphtakip4::tbExcelClick()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfsiphtakip4::tbListeDizaynClick()
{
    if (framework::ListeDizaynAc(d->session, CounterLayout, CounterCaption, this))
        applyLayout();
}

Tfsiphtakip4 *siphtakip4Ac(core::Session &session, double siphno)
{
    auto *form = new Tfsiphtakip4(session, siphno);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::orders
