#include "shell/history/tfloglist.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/logview/tflogviewm.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/history/historykinds.h"
#include "shell/history/historylistquery.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::shell {

namespace {

const QString Caption = QStringLiteral("Kayıt Geçmişleri Listesi");
const QString ListCode = QStringLiteral("L_LOGLIST");

/// "İşlem Tipi" in its order, with the LOGTIP each one lists.
struct ChangeKind
{
    const char *caption;
    const char *logTip;
};
constexpr ChangeKind ChangeKinds[] = {{"Tamamı", ""}, {"İptal", "D"}, {"Düzeltme", "U"}, {"Yeni Kayıt", "I"}};

} // namespace

struct TfLogList::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , list(s.DBConn)
        , level(QStringLiteral("cxGrid_NView1"), list)
    {
    }

    core::Session &session;
    platform::QueryDataset list;
    framework::GridLevel level;
    QAction *reportSeparator = nullptr;
    std::unique_ptr<framework::ReportPages> pages;
};

TfLogList::TfLogList(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fLogList"));
    setWindowTitle(Caption);
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("Liste"), 10, button);
    d->reportSeparator = ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("    Rapor    "), 5, button);
    tbRapor3 = framework::addFormButton(ToolBar1, session, "tbRapor3", QStringLiteral("Excel"), 7, button);
    ToolBar1->addSeparator();
    tbListeDizayn = framework::addFormButton(ToolBar1, session, "tbListeDizayn", QStringLiteral("Liste Dizaynı"), 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çıkış"), 0, button);
    framework::onTriggered(tbListe, this, &TfLogList::tbListeClick);
    framework::onTriggered(tbRapor1, this, &TfLogList::tbRapor1Click);
    framework::onTriggered(tbRapor3, this, &TfLogList::tbRapor3Click);
    framework::onTriggered(tbListeDizayn, this, &TfLogList::tbListeDizaynClick);
    framework::onTriggered(tbCikis, this, &TfLogList::tbCikisClick);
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
    cb = new QComboBox(TabSheet1);
    cb->setObjectName(QStringLiteral("cb"));
    cb2 = new QComboBox(TabSheet1);
    cb2->setObjectName(QStringLiteral("cb2"));
    for (const ChangeKind &kind : ChangeKinds)
        cb2->addItem(QString::fromUtf8(kind.caption));
    Edit1 = new framework::TaComboEdit(session, TabSheet1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setXlTable(QStringLiteral("KULLAN"));
    Edit1->setXlKey(QStringLiteral("KNO"));
    Edit1->setXlOrder(QStringLiteral("KNO"));
    grid->addWidget(new QLabel(QStringLiteral("Rapor Tarihi"), TabSheet1), 0, 0);
    grid->addWidget(aDateEdit1, 0, 1);
    grid->addWidget(aDateEdit2, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kayıt Tipi"), TabSheet1), 1, 0);
    grid->addWidget(cb, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("İşlem Tipi"), TabSheet1), 2, 0);
    grid->addWidget(cb2, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı"), TabSheet1), 3, 0);
    grid->addWidget(Edit1, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Liste"));
    auto *list = new QVBoxLayout(TabSheet2);
    list->setContentsMargins(0, 0, 0, 0);
    cxGrid_N = new framework::DataGrid(TabSheet2);
    cxGrid_N->setObjectName(QStringLiteral("cxGrid_N"));
    list->addWidget(cxGrid_N);
    layout->addWidget(PageControl1, 1);
    d->pages = std::make_unique<framework::ReportPages>(session, *PageControl1, *TabSheet1, *TabSheet2, *tbListe, *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor3, d->reportSeparator});
}

TfLogList::~TfLogList()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid_N;
}

platform::QueryDataset &TfLogList::list() const
{
    return d->list;
}

framework::GridLevel &TfLogList::cxGrid_NView1() const
{
    return d->level;
}

void TfLogList::mastershow()
{
    framework::paintInContentColour(d->session, *this);
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, ListCode);
    // A list to read: no editing, whole rows selected.
    d->level.options() = framework::GridViewOptions{};
    cxGrid_N->setLevel(&d->level);
    if (QTableView *view = cxGrid_N->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { cxGrid_NView1CellDblClick(); }); });
    }
    aDateEdit1->setDate(d->session.Bugun);
    aDateEdit2->setDate(d->session.Bugun);
    cb->clear();
    cb->addItem(QStringLiteral("Tamamı"));
    for (const HistoryKind &kind : d->session.registry().part<HistoryKinds>().all())
        cb->addItem(kind.choice);
    cb->setCurrentIndex(0);
    cb2->setCurrentIndex(0);
    d->pages->showQuery();
}

void TfLogList::tbListeClick()
{
    if (!aDateEdit1->date().isValid() || !aDateEdit2->date().isValid()) {
        core::UyariGoster(QStringLiteral("Rapor tarihi giriniz"));
        throw platform::Abort();
    }
    d->pages->showList();
    sorguac();
}

void TfLogList::sorguac()
{
    HistoryListFilter filter;
    filter.firstDay = aDateEdit1->date();
    filter.lastDay = aDateEdit2->date();
    const QList<HistoryKind> &kinds = d->session.registry().part<HistoryKinds>().all();
    if (cb->currentIndex() > 0)
        filter.kinds << &kinds.at(cb->currentIndex() - 1);
    else
        for (const HistoryKind &kind : kinds)
            filter.kinds << &kind;
    filter.logTip = QString::fromUtf8(ChangeKinds[std::max(cb2->currentIndex(), 0)].logTip);
    filter.user = Edit1->text();
    d->list.close();
    const std::optional<framework::SqlStatement> statement = historyListStatement(d->session.DBConn, filter);
    if (!statement)
        return;
    d->list.setSql(statement->sql, statement->params);
    framework::openListQuery(d->list);
}

void TfLogList::cxGrid_NView1CellDblClick()
{
    const platform::QueryDataset &row = d->list;
    if (!row.isActive() || row.isEmpty())
        return;
    const HistoryKind *kind
        = d->session.registry().part<HistoryKinds>().of(row.fieldByName(QStringLiteral("TBLNAME")).asString());
    if (!kind)
        return;
    const auto value = [&row](const char *column) { return row.fieldByName(QLatin1String(column)).value(); };
    const QVariant key = kind->key == HistoryKey::Kodu    ? value("KODU")
                         : kind->key == HistoryKey::Sisno ? value("SISNO")
                                                          : value("FISNO");
    const platform::SqlCondition condition = !platform::SqlCondition::equals(QStringLiteral("LOGTIP"), QStringLiteral("R"))
                                             && platform::SqlCondition::equals(kind->keyColumn, key);
    framework::LogViewMAc(d->session, QStringLiteral("Kayıt Geçmişi (") + windowTitle() + QLatin1Char(')'), kind->historyTable(),
                          kind->detail, kind->viewerObjkod(), condition, this);
}

void TfLogList::tbRapor1Click()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void TfLogList::tbRapor3Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void TfLogList::tbListeDizaynClick()
{
    if (!core::MenuYetkisi(d->session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return;
    core::notYetAvailable();
}

void TfLogList::tbCikisClick()
{
    if (d->pages->showsQuery()) {
        close();
        return;
    }
    d->pages->showQuery();
}

void TfLogList::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

void registerHistoryList(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("LogListAc"),
                                                      [](const core::OpenerCall &call) { LogListAc(call.session); });
}

TfLogList *LogListAc(core::Session &session)
{
    auto *form = new TfLogList(session);
    framework::openChildWindow(form);
    form->mastershow();
    return form;
}

} // namespace vexa::shell
