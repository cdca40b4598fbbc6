#include "accounts/balances/tfsorcbakiye.h"

#include "accounts/balances/balanceconditions.h"
#include "accounts/balances/cardconditionedits.h"
#include "accounts/balances/currencybalances.h"
#include "accounts/codelookupedit.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vexa::accounts {

struct Tfsorcbakiye::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , sqlcbakiye(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), sqlcbakiye)
    {
    }

    core::Session &session;
    platform::QueryDataset sqlcbakiye;
    framework::GridLevel level;
    QList<CardConditionEdits> card;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfsorcbakiye::Tfsorcbakiye(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fsorcbakiye"));
    setWindowTitle(QStringLiteral("Bakiye Listesi (Dövizli)"));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("     &Liste     "), 10, button);
    ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("Rapor"), 10, button);
    tbRapor3 = framework::addFormButton(ToolBar1, session, "tbRapor3", QStringLiteral("Excel"), 39, button);
    tbdizayn = framework::addFormButton(ToolBar1, session, "tbdizayn", QStringLiteral("Liste Dizaynı"), 39, button);
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çı&kış"), 0, button);
    framework::onTriggered(tbListe, this, &Tfsorcbakiye::tbListeClick);
    framework::onTriggered(tbRapor1, this, &Tfsorcbakiye::tbRapor1Click);
    framework::onTriggered(tbRapor3, this, &Tfsorcbakiye::tbRapor3Click);
    framework::onTriggered(tbdizayn, this, &Tfsorcbakiye::tbdizaynClick);
    framework::onTriggered(tbCikis, this, &Tfsorcbakiye::tbCikisClick);
    layout->addWidget(ToolBar1);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    TabSheet1 = new QWidget(cxPageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    cxPageControl1->addTab(TabSheet1, QStringLiteral("Sorgu"));
    QWidget *page = TabSheet1;
    auto *grid = new QGridLayout(page);
    const QString kart = QStringLiteral("KART");
    const QString okod = QStringLiteral("OKOD");
    Edit1 = codeLookupEdit(session, page, "Edit1", kart, QStringLiteral("KODU"));
    Edit2 = codeLookupEdit(session, page, "Edit2", kart, QStringLiteral("KODU"));
    Edit7 = codeLookupEdit(session, page, "Edit7", QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"));
    Edit3 = codeLookupEdit(session, page, "Edit3", okod, okod, QStringLiteral("falan='MOZELKOD1'"));
    Edit4 = codeLookupEdit(session, page, "Edit4", okod, okod, QStringLiteral("falan='MOZELKOD2'"));
    Edit5 = codeLookupEdit(session, page, "Edit5", okod, okod, QStringLiteral("falan='MOZELKOD3'"));
    edtcharokod = codeLookupEdit(session, page, "edtcharokod", okod, okod, QStringLiteral("falan='CARIHAR'"));
    edtGrupKod = codeLookupEdit(session, page, "edtGrupKod", okod, okod, QStringLiteral("FALAN='CKARTGRUP'"));
    edtGrupKod2 = codeLookupEdit(session, page, "edtGrupKod2", okod, okod, QStringLiteral("FALAN='CKARTGRUP'"));
    aDateEdit1 = new framework::TaDateEdit(page);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(page);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    aCalcEdit1 = new framework::TaCalcEdit(page);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    Edit6 = new QLineEdit(page);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMaxLength(1);
    Edit8 = new QLineEdit(page);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit8->setMaxLength(1);
    d->card = newCardConditionEdits(page);
    const CardConditionEdits &c1 = d->card.at(0);
    const CardConditionEdits &c2 = d->card.at(1);
    const CardConditionEdits &c3 = d->card.at(2);
    const int row = addConditionRows(*grid, page, {
        {"Cari Kodu", Edit1, Edit2},
        {"Döv.Kodu", Edit7},
        {"Cari Öz.Kod 1", Edit3},
        {"Cari Öz.Kod 2", Edit4},
        {"Cari Öz.Kod 3", Edit5},
        {"Cari Har.Öz.Kod", edtcharokod},
        {"Cari Grup Kod", edtGrupKod, edtGrupKod2},
        {"Tarih", aDateEdit1, aDateEdit2},
        {"C.Kart", c1.fldname, c1.fldsign, c1.Edit27},
        {"C.Kart", c2.fldname, c2.fldsign, c2.Edit27},
        {"C.Kart", c3.fldname, c3.fldsign, c3.Edit27},
        {"Min.Tutar TL", aCalcEdit1},
        {"Borç/Alacak", Edit6, new QLabel(QStringLiteral("[B/A/ ]"), page)},
        {"Bakiyesiz", Edit8, new QLabel(QStringLiteral("[E/H]"), page)},
    });
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(4, 1);

    TabSheet2 = new QWidget(cxPageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    cxPageControl1->addTab(TabSheet2, QStringLiteral("Liste"));
    auto *list = new QVBoxLayout(TabSheet2);
    list->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(TabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    list->addWidget(cxGrid1);
    layout->addWidget(cxPageControl1, 1);

    d->pages = std::make_unique<framework::ReportPages>(session, *cxPageControl1, *TabSheet1, *TabSheet2, *tbListe,
                                                        *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor3, tbdizayn});
}

Tfsorcbakiye::~Tfsorcbakiye()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfsorcbakiye::sqlcbakiye() const
{
    return d->sqlcbakiye;
}

framework::GridLevel &Tfsorcbakiye::cxGrid1DBTableView1() const
{
    return d->level;
}

const QList<CardConditionEdits> &Tfsorcbakiye::cardEdits() const
{
    return d->card;
}

BalanceConditions Tfsorcbakiye::conditions() const
{
    BalanceConditions c;
    c.codeFrom = Edit1->text();
    c.codeTo = Edit2->text();
    c.currency = Edit7->text();
    c.cardSpecial1 = Edit3->text();
    c.cardSpecial2 = Edit4->text();
    c.cardSpecial3 = Edit5->text();
    c.movementSpecial = edtcharokod->text();
    c.groupFrom = edtGrupKod->text();
    c.groupTo = edtGrupKod2->text();
    c.from = aDateEdit1->date();
    c.to = aDateEdit2->date();
    c.free = cardConditions(d->card);
    c.minimum = aCalcEdit1->value();
    c.side = Edit6->text();
    c.withoutBalance = Edit8->text();
    return c;
}

void Tfsorcbakiye::FormShow()
{
    framework::paintInContentColour(d->session, *this);
    framework::CxGridListeAyarla(d->session, &d->level, nullptr, QStringLiteral("L_CARIBAKIYE"));
    framework::GridViewOptions &options = d->level.options() = framework::GridViewOptions{};
    options.indicator = true;
    cxGrid1->setLevel(&d->level);
    if (QTableView *view = cxGrid1->view(d->level))
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->pages->showQuery();
    const int year = d->session.Bugun.year();
    aDateEdit1->setDate(QDate(year, 1, 1));
    aDateEdit2->setDate(QDate(year, 12, 31));
    Edit8->setText(QStringLiteral("H"));
    resetCardConditionEdits(d->session, d->card);
}

void Tfsorcbakiye::tbListeClick()
{
    SorguAc();
    d->pages->showList();
}

void Tfsorcbakiye::SorguAc()
{
    aCalcEdit1->setValue(std::abs(aCalcEdit1->value()));
    const framework::SqlStatement statement = currencyBalanceStatement(d->session, conditions());
    d->sqlcbakiye.close();
    d->sqlcbakiye.setSql(statement.sql, statement.params);
    framework::openListQuery(d->sqlcbakiye);
    framework::FormatAyarlaUni(d->sqlcbakiye, d->session);
}

void Tfsorcbakiye::tbRapor1Click()
{
    framework::PrintCxGridReport(d->level, windowTitle(), QString());
}

void Tfsorcbakiye::tbRapor3Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfsorcbakiye::tbdizaynClick()
{
    if (!core::MenuYetkisi(d->session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return;
    core::notYetAvailable();
}

void Tfsorcbakiye::tbCikisClick()
{
    if (d->pages->showsQuery())
        close();
    else
        d->pages->showQuery();
}

void Tfsorcbakiye::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

} // namespace vexa::accounts
