#include "accounts/movementlist/tfcarikart2_carihar2.h"

#include "accounts/codelookupedit.h"
#include "accounts/movementlist/movementlistcondition.h"
#include "accounts/movementlist/movementsource.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

struct Tfcarikart2_carihar2::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , carihar(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), carihar)
    {
    }

    core::Session &session;
    platform::QueryDataset carihar;
    framework::GridLevel level;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfcarikart2_carihar2::Tfcarikart2_carihar2(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcarikart2_carihar2"));
    setWindowTitle(QStringLiteral("Cari Hareketler"));
    resize(800, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("      Liste      "), 10, button);
    ToolBar1->addSeparator();
    ToolButton2 = framework::addFormButton(ToolBar1, session, "ToolButton2", QStringLiteral("Liste Dizaynı"), 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çıkış  "), 0, button);
    framework::onTriggered(tbListe, this, &Tfcarikart2_carihar2::tbListeClick);
    framework::onTriggered(ToolButton2, this, &Tfcarikart2_carihar2::ToolButton2Click);
    framework::onTriggered(tbCikis, this, &Tfcarikart2_carihar2::tbCikisClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sorgu "));
    auto *grid = new QGridLayout(TabSheet1);
    aDateEdit1 = new framework::TaDateEdit(TabSheet1);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(TabSheet1);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    ComboBox1 = new QComboBox(TabSheet1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(movementSourceItems());
    ComboBox1->setCurrentIndex(-1);
    Edit4 = codeLookupEdit(session, TabSheet1, "Edit4", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), TabSheet1), 0, 0);
    grid->addWidget(aDateEdit1, 0, 1);
    grid->addWidget(aDateEdit2, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kaynak"), TabSheet1), 1, 0);
    grid->addWidget(ComboBox1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("P. Cinsi"), TabSheet1), 2, 0);
    grid->addWidget(Edit4, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);

    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Liste "));
    auto *list = new QVBoxLayout(TabSheet2);
    list->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(TabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    list->addWidget(cxGrid1);
    layout->addWidget(PageControl1, 1);
    d->pages = std::make_unique<framework::ReportPages>(session, *PageControl1, *TabSheet1, *TabSheet2, *tbListe, *tbCikis);
}

Tfcarikart2_carihar2::~Tfcarikart2_carihar2()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfcarikart2_carihar2::carihar() const
{
    return d->carihar;
}

framework::GridLevel &Tfcarikart2_carihar2::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfcarikart2_carihar2::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    d->pages->showQuery();
    const int year = d->session.Bugun.year();
    aDateEdit1->setDate(QDate(year, 1, 1));
    aDateEdit2->setDate(QDate(year, 12, 31));
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, QStringLiteral("L_CARIHAR2"));
    // A list to read: no editing, whole rows selected.
    d->level.options() = framework::GridViewOptions{};
    cxGrid1->setLevel(&d->level);
    if (QTableView *view = cxGrid1->view(d->level)) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this] { framework::runControlEvent([this] { cxGrid1DBTableView1DblClick(); }); });
    }
}

void Tfcarikart2_carihar2::tbListeClick()
{
    d->pages->showList();
    const QString ka = movementSourceLetter(ComboBox1->currentIndex());
    cdovkod = Edit4->text();
    const platform::SqlCondition where
        = movementListCondition(d->session, ckodu, aDateEdit1->date(), aDateEdit2->date(), cdovkod, ka);
    d->carihar.close();
    d->carihar.setSql(QStringLiteral("SELECT * FROM CARIHAR") + where.where() + QStringLiteral(" ORDER BY HTARIH, CREFNO"),
                      where.params());
    framework::openListQuery(d->carihar);
}

void Tfcarikart2_carihar2::tbCikisClick()
{
    if (d->pages->showsQuery()) {
        close();
        return;
    }
    d->pages->showQuery();
}

void Tfcarikart2_carihar2::ToolButton2Click()
{
    if (!core::MenuYetkisi(d->session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return;
    core::notYetAvailable();
}

void Tfcarikart2_carihar2::cxGrid1DBTableView1DblClick()
{
    const platform::QueryDataset &rows = d->carihar;
    if (!rows.isActive() || rows.isEmpty())
        return;
    const auto number = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field)).value().toDouble(); };
    MovementSourceRow row;
    row.KA = rows.fieldByName(QStringLiteral("KA")).value().toString();
    row.CREFNO = number("CREFNO");
    row.CFISNO = number("CFISNO");
    row.BREFNO = number("BREFNO");
    row.KREFNO = number("KREFNO");
    row.FISNO = number("FISNO");
    openMovementSource(d->session, row, this);
}

} // namespace vexa::accounts
