#include "accounts/balances/tfcaricirosira.h"

#include "accounts/balances/turnoverranking.h"
#include "accounts/codelookupedit.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/gridreport.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/querydataset.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

namespace {

/// The card kinds "Kart Türü" offers and the CKP each stands for.
const struct
{
    const char *item;
    const char *ckp;
} CardKinds[] = {{"", ""}, {"Cari Kart", "K"}, {"Bayi", "B"}};

} // namespace

struct Tfcaricirosira::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , query(s.DBConn)
        , level(QStringLiteral("cxGrid1DBTableView1"), query)
    {
    }

    core::Session &session;
    platform::QueryDataset query;
    framework::GridLevel level;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfcaricirosira::Tfcaricirosira(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcaricirosira"));
    setWindowTitle(QStringLiteral("Müşteri Ciro Sıralamsı"));
    resize(800, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("Liste"), 10, button);
    ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("Rapor"), 10, button);
    tbRapor2 = framework::addFormButton(ToolBar1, session, "tbRapor2", QStringLiteral("Excel Dökümü"), 39, button);
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("         Çıkış        "), 0, button);
    framework::onTriggered(tbListe, this, &Tfcaricirosira::tbListeClick);
    framework::onTriggered(tbRapor1, this, &Tfcaricirosira::tbRapor1Click);
    framework::onTriggered(tbRapor2, this, &Tfcaricirosira::tbRapor2Click);
    framework::onTriggered(tbCikis, this, &Tfcaricirosira::tbCikisClick);
    layout->addWidget(ToolBar1);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    TabSheet1 = new QWidget(cxPageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    cxPageControl1->addTab(TabSheet1, QStringLiteral("Sorgu"));
    QWidget *page = TabSheet1;
    auto *grid = new QGridLayout(page);
    Edtop = new QLineEdit(page);
    Edtop->setObjectName(QStringLiteral("Edtop"));
    Edtop->setMaxLength(4);
    Edtop->setValidator(new QIntValidator(0, 9999, Edtop));
    Edtop->setMaximumWidth(60);
    cbEdit = new QComboBox(page);
    cbEdit->setObjectName(QStringLiteral("cbEdit"));
    cbEdit->addItems({QStringLiteral("Satış"), QStringLiteral("Alış")});
    aDateEdit1 = new framework::TaDateEdit(page);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    aDateEdit2 = new framework::TaDateEdit(page);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    const QString okod = QStringLiteral("OKOD");
    edtbolge = codeLookupEdit(session, page, "edtbolge", okod, okod, QStringLiteral("falan='CAR_BOLKOD'"));
    edtsehir = codeLookupEdit(session, page, "edtsehir", QStringLiteral("SEHIR"), QStringLiteral("SEHIR"));
    edtsemt = codeLookupEdit(session, page, "edtsemt", QStringLiteral("SEMT"), QStringLiteral("SEMT"));
    cbCkp = new QComboBox(page);
    cbCkp->setObjectName(QStringLiteral("cbCkp"));
    for (const auto &k : CardKinds)
        cbCkp->addItem(QString::fromUtf8(k.item));
    cbGrKod = codeLookupEdit(session, page, "cbGrKod", okod, okod, QStringLiteral("FALAN='CKARTGRUP'"));
    edtPkodu = codeLookupEdit(session, page, "edtPkodu", QStringLiteral("PERS"), QStringLiteral("PKODU"));
    const int row = addConditionRows(*grid, page, {
        {"İlk", Edtop, new QLabel(QStringLiteral("müşteri"), page)},
        {"Alış/Satış", cbEdit},
        {"Tarih", aDateEdit1, aDateEdit2},
        {"Bölge", edtbolge},
        {"Şehir", edtsehir},
        {"Semt", edtsemt},
        {"Kart Türü", cbCkp},
        {"Cari Grup Kodu", cbGrKod},
        {"Müşteri Temsilcisi", edtPkodu},
    });
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);

    TabSheet2 = new QWidget(cxPageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    cxPageControl1->addTab(TabSheet2, QStringLiteral("Liste"));
    auto *list = new QVBoxLayout(TabSheet2);
    list->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new framework::DataGrid(TabSheet2);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    list->addWidget(cxGrid1);
    layout->addWidget(cxPageControl1, 1);

    framework::GridLevel &level = d->level;
    const struct
    {
        const char *field;
        const char *caption;
        int width;
    } columns[] = {{"KODU", "Cari Kod", 100}, {"FIRMA", "Firma", 250},        {"SEHIR", "Şehir", 100},
                   {"SEMT", "Semt", 100},     {"BOLGEKOD", "Bölge Kodu", 90}, {"GENTOP", "Toplam Tutar", 110}};
    for (const auto &c : columns)
        level.addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    level.options().indicator = true;
    cxGrid1->setLevel(&level);
    if (QTableView *view = cxGrid1->view(level))
        view->setSelectionBehavior(QAbstractItemView::SelectRows);

    d->pages = std::make_unique<framework::ReportPages>(session, *cxPageControl1, *TabSheet1, *TabSheet2, *tbListe,
                                                        *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor2});
}

Tfcaricirosira::~Tfcaricirosira()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

platform::QueryDataset &Tfcaricirosira::Query1() const
{
    return d->query;
}

framework::GridLevel &Tfcaricirosira::cxGrid1DBTableView1() const
{
    return d->level;
}

TurnoverOptions Tfcaricirosira::options() const
{
    TurnoverOptions o;
    o.count = rankingSize(Edtop->text());
    o.documentType = cbEdit->currentText();
    o.from = aDateEdit1->date();
    o.to = aDateEdit2->date();
    o.region = edtbolge->text();
    o.city = edtsehir->text();
    o.district = edtsemt->text();
    const int kind = cbCkp->currentIndex();
    o.kind = kind > 0 ? QLatin1String(CardKinds[kind].ckp) : QString();
    o.group = cbGrKod->text();
    o.representative = edtPkodu->text();
    return o;
}

void Tfcaricirosira::MasterShow()
{
    framework::paintInContentColour(d->session, *this);
    d->pages->showQuery();
    Edtop->setText(QStringLiteral("20"));
}

void Tfcaricirosira::tbListeClick()
{
    const framework::SqlStatement statement = turnoverRankingStatement(d->session, options());
    d->query.close();
    d->query.setSql(statement.sql, statement.params);
    framework::openListQuery(d->query);
    framework::FormatAyarlaUni(d->query, d->session);
    d->pages->showList();
}

void Tfcaricirosira::tbRapor1Click()
{
    QString title = windowTitle();
    if (!framework::u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), title).isEmpty())
        framework::PrintCxGridReport(d->level, title, QString());
}

void Tfcaricirosira::tbRapor2Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfcaricirosira::tbCikisClick()
{
    if (d->pages->showsQuery())
        close();
    else
        d->pages->showQuery();
}

void Tfcaricirosira::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

Tfcaricirosira *caricirosiraAc(core::Session &session)
{
    auto *form = new Tfcaricirosira(session);
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::accounts
