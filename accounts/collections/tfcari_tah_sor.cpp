#include "accounts/collections/tfcari_tah_sor.h"

#include "accounts/codelookupedit.h"
#include "accounts/collections/collectionlist.h"
#include "accounts/collections/collectionreport.h"
#include "accounts/collections/minimumbalance.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/report/reportpreview.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

namespace {

/// The grid's columns: field, caption, width, whether it has a footer sum.
const struct
{
    const char *field;
    const char *caption;
    int width;
    bool summed;
} Columns[] = {
    {"KODU", "Cari Hes.Kodu", 90, false}, {"FIRMA", "Firma", 200, false},      {"TELEFON", "Telefon", 100, false},
    {"BTUTARTL", "Borç", 100, true},      {"ATUTARTL", "Alacak", 100, true},   {"BBAKIYE", "Bakiye Borç", 100, true},
    {"ABAKIYE", "Bakiye Alacak", 100, true}, {"TEMSILCI", "Temsilci", 80, false}, {"SEMT", "Semt", 90, false},
    {"ILCE", "İlçe", 90, false},          {"ADRES", "Adres", 250, false},
};

} // namespace

struct Tfcari_tah_sor::Private
{
    Private(core::Session &s)
        : session(s)
        , level(QStringLiteral("cxGrid1DBTableView1"), list.accounts())
    {
    }

    core::Session &session;
    CollectionList list;
    framework::GridLevel level;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfcari_tah_sor::Tfcari_tah_sor(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcari_tah_sor"));
    resize(860, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("      Liste      "), 10, button);
    ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("   Rapor   "), 10, button);
    tbRapor2 = framework::addFormButton(ToolBar1, session, "tbRapor2", QStringLiteral("Excel Dökümü"), 39, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çı&kış"), 0, button);
    framework::onTriggered(tbListe, this, &Tfcari_tah_sor::tbListeClick);
    framework::onTriggered(tbRapor1, this, &Tfcari_tah_sor::tbRapor1Click);
    framework::onTriggered(tbRapor2, this, &Tfcari_tah_sor::tbRapor2Click);
    framework::onTriggered(tbCikis, this, &Tfcari_tah_sor::tbCikisClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sorgu "));
    auto *grid = new QGridLayout(TabSheet1);
    edtRaporTar = new framework::TaDateEdit(TabSheet1);
    edtRaporTar->setObjectName(QStringLiteral("edtRaporTar"));
    const QString kart = QStringLiteral("KART");
    const QString kodu = QStringLiteral("KODU");
    const QString okod = QStringLiteral("OKOD");
    Edit1 = codeLookupEdit(session, TabSheet1, "Edit1", kart, kodu);
    Edit2 = codeLookupEdit(session, TabSheet1, "Edit2", kart, kodu);
    edtcokod1 = codeLookupEdit(session, TabSheet1, "edtcokod1", okod, okod, QStringLiteral("FALAN='MOZELKOD1'"));
    edtcokod2 = codeLookupEdit(session, TabSheet1, "edtcokod2", QStringLiteral("PERS"), QStringLiteral("PKODU"),
                               QStringLiteral("SATELEMAN='E'"));
    aCalcEdit1 = new framework::TaCalcEdit(TabSheet1);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    const int row = addConditionRows(*grid, TabSheet1, {
        {"Rapor Tarihi", edtRaporTar, nullptr},
        {"Cari Kodu", Edit1, Edit2},
        {"C.Özel Kod", edtcokod1, nullptr},
        {"Müş.Temsilcisi", edtcokod2, nullptr},
        {"Min.Tutar TL", aCalcEdit1, nullptr},
    });
    grid->setRowStretch(row, 1);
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

    for (const auto &c : Columns) {
        framework::GridColumn &column = d->level.addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.summed) {
            column.footer = framework::SummaryKind::Sum;
            column.summaryFormat = QStringLiteral(",0.00");
        }
    }
    cxGrid1->setLevel(&d->level);
    d->pages = std::make_unique<framework::ReportPages>(session, *PageControl1, *TabSheet1, *TabSheet2, *tbListe, *tbCikis);
    d->pages->setListActions({tbRapor1, tbRapor2});
}

Tfcari_tah_sor::~Tfcari_tah_sor()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

CollectionList &Tfcari_tah_sor::list() const
{
    return d->list;
}

framework::GridLevel &Tfcari_tah_sor::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfcari_tah_sor::mastershow()
{
    framework::paintInContentColour(d->session, *this);
    d->pages->showQuery();
    edtRaporTar->setDate(d->session.Bugun);
    Edit1->setText(Firma_Kodu);
    Edit2->setText(Firma_Kodu);
    setWindowTitle(balanceSideOf(cLisTur) == BalanceSide::Credit ? QStringLiteral("Ayrıntılı Ödeme Listesi")
                                                                 : QStringLiteral("Ayrıntılı Tahsilat Listesi"));
}

CollectionListOptions Tfcari_tah_sor::options() const
{
    CollectionListOptions o;
    o.side = balanceSideOf(cLisTur);
    o.reportDate = edtRaporTar->date();
    o.accounts.codeFrom = Edit1->text().trimmed();
    o.accounts.codeTo = Edit2->text().trimmed();
    o.accounts.specialCode = edtcokod1->text().trimmed();
    o.accounts.representative = edtcokod2->text().trimmed();
    o.minimum = aCalcEdit1->value();
    return o;
}

void Tfcari_tah_sor::tbListeClick()
{
    d->pages->showList();
    Sorguac();
    tbRapor1Click();
}

void Tfcari_tah_sor::Sorguac()
{
    aCalcEdit1->setValue(MinimumBalance::amountOf(aCalcEdit1->value()));
    d->list.run(d->session, options());
}

void Tfcari_tah_sor::tbRapor1Click()
{
    framework::showReportPreview(collectionReportPages(d->list, windowTitle()), framework::PreviewMode::NonModal);
}

void Tfcari_tah_sor::tbRapor2Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfcari_tah_sor::tbCikisClick()
{
    if (d->pages->showsQuery()) {
        close();
        return;
    }
    d->pages->showQuery();
}

void Tfcari_tah_sor::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

} // namespace vexa::accounts
