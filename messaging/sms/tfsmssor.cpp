#include "messaging/sms/tfsmssor.h"

#include "framework/widgets/actiontrigger.h"
#include "messaging/sms/smsdeliveryreport.h"
#include "messaging/sms/smsgateway.h"
#include "messaging/sms/smsgatewayof.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formclasses.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::messaging {

namespace {

const QString ReadableState = QStringLiteral("DURUMACIK");

framework::TaComboEdit *lookupEdit(core::Session &session, QWidget *parent, const char *name, const QString &table,
                                   const QString &key)
{
    auto *edit = new framework::TaComboEdit(session, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setXlTable(table);
    edit->setXlKey(key);
    edit->setXlOrder(key);
    return edit;
}

} // namespace

struct Tfsmssor::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , rows(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), rows)
    {
    }

    core::Session &session;
    platform::QueryDataset rows;
    framework::GridLevel level;
    std::unique_ptr<framework::ReportPages> pages;
    bool shown = false;
};

Tfsmssor::Tfsmssor(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fsmssor"));
    setWindowTitle(QStringLiteral("SMS İletim Raporu"));
    resize(860, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(86, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("Liste"), 10, button);
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("Rapor"), 10, button);
    tbRapor2 = framework::addFormButton(ToolBar1, session, "tbRapor2", QStringLiteral("Excel"), 39, button);
    ToolBar1->addSeparator();
    ToolButton4 = framework::addFormButton(ToolBar1, session, "ToolButton4", QStringLiteral("Liste Dizaynı"), 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çıkış"), 0, button);
    framework::onTriggered(tbListe, this, &Tfsmssor::tbListeClick);
    framework::onTriggered(tbRapor1, this, &Tfsmssor::tbRapor1Click);
    framework::onTriggered(tbRapor2, this, &Tfsmssor::tbRapor2Click);
    framework::onTriggered(ToolButton4, this, &Tfsmssor::ToolButton4Click);
    framework::onTriggered(tbCikis, this, &Tfsmssor::tbCikisClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sorgu"));
    auto *grid = new QGridLayout(TabSheet1);
    aDateEdit1 = new framework::TaDateEdit(TabSheet1);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(TabSheet1);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    Edit1 = lookupEdit(session, TabSheet1, "Edit1", QStringLiteral("KART"), QStringLiteral("CEPTEL"));
    Edit2 = lookupEdit(session, TabSheet1, "Edit2", QStringLiteral("KULLAN"), QStringLiteral("KNO"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Durum"), TabSheet1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto *states = new QVBoxLayout(RadioGroup1);
    const QStringList captions{QStringLiteral("Tümü"), QStringLiteral("Beklemede"), QStringLiteral("İletildi"),
                               QStringLiteral("İletilemedi")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *item = new QRadioButton(captions.at(i), RadioGroup1);
        RadioGroup1Items->addButton(item, i);
        states->addWidget(item);
    }
    RadioGroup1Items->button(0)->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), TabSheet1), 0, 0);
    grid->addWidget(aDateEdit1, 0, 1);
    grid->addWidget(aDateEdit2, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Gsm No"), TabSheet1), 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı"), TabSheet1), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(RadioGroup1, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Liste"));
    auto *list = new QVBoxLayout(TabSheet2);
    list->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(TabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    list->addWidget(cxGrid1);
    layout->addWidget(PageControl1, 1);
    d->pages = std::make_unique<framework::ReportPages>(session, *PageControl1, *TabSheet1, *TabSheet2, *tbListe, *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor2});
}

Tfsmssor::~Tfsmssor()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfsmssor::qSMS() const
{
    return d->rows;
}

framework::GridLevel &Tfsmssor::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfsmssor::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    applyList(false);
    aDateEdit1->setDate(d->session.Bugun);
    aDateEdit2->setDate(d->session.Bugun);
    d->pages->showQuery();
}

void Tfsmssor::tbListeClick()
{
    if (!SorguAc())
        return;
    d->pages->showList();
}

void Tfsmssor::tbCikisClick()
{
    if (d->pages->showsQuery()) {
        close();
        return;
    }
    d->pages->showQuery();
}

bool Tfsmssor::SorguAc()
{
    std::unique_ptr<SmsGateway> gateway;
    try {
        gateway = smsGatewayOf(d->session);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return false;
    }
    const int chosen = RadioGroup1Items->checkedId();
    const SmsReportFilter filter{.from = aDateEdit1->date(),
                                 .to = aDateEdit2->date(),
                                 .number = Edit1->text(),
                                 .user = Edit2->text(),
                                 .state = chosen == 1   ? std::optional(DeliveryState::Waiting)
                                          : chosen == 2 ? std::optional(DeliveryState::Delivered)
                                          : chosen == 3 ? std::optional(DeliveryState::Undelivered)
                                                        : std::nullopt};
    SmsDeliveryReport report(d->session, gateway.get());
    if (!report.refresh(filter))
        return false;
    const SmsDeliveryReport::Statement statement = report.listStatement(filter);
    d->rows.close();
    d->rows.setSql(statement.sql, statement.params);
    framework::openListQuery(d->rows);
    applyList(report.hasReadableState());
    return true;
}

void Tfsmssor::applyList(bool readableState)
{
    framework::CxGridKolonSil(d->level);
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, QStringLiteral("L_SMSH"));
    // The readable state belongs to a gateway that has states.
    if (readableState)
        d->level.addColumn(ReadableState, QStringLiteral("Durum"), 90);
    // A list to read.
    d->level.options() = framework::GridViewOptions{};
    cxGrid1->setLevel(&d->level);
    if (QTableView *view = cxGrid1->view(d->level))
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Tfsmssor::tbRapor1Click()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void Tfsmssor::tbRapor2Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfsmssor::ToolButton4Click()
{
    if (!core::MenuYetkisi(d->session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return;
    core::notYetAvailable();
}

void Tfsmssor::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

void Tfsmssor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!d->shown) {
        d->shown = true;
        framework::runControlEvent([this] { FormShow(); });
    }
}

void registerSmsDeliveryReport(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tfsmssor"), [](core::Session &session) {
        return new Tfsmssor(session);
    });
}

} // namespace vexa::messaging
