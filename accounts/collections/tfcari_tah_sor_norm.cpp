#include "accounts/collections/tfcari_tah_sor_norm.h"

#include "accounts/codelookupedit.h"
#include "accounts/collections/duereceivables.h"
#include "accounts/collections/minimumbalance.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/forms/reportpages.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridviewoptions.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/memorydataset.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexa::accounts {

struct Tfcari_tah_sor_norm::Private
{
    Private(core::Session &s)
        : session(s)
        , level(QStringLiteral("cxGrid1DBTableView1"), receivables.rows())
    {
    }

    core::Session &session;
    DueReceivables receivables;
    framework::GridLevel level;
    std::unique_ptr<framework::ReportPages> pages;
};

Tfcari_tah_sor_norm::Tfcari_tah_sor_norm(core::Session &session, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("fcari_tah_sor_norm"));
    setWindowTitle(QStringLiteral("Vadesi Gelen Alacaklar Listesi"));
    resize(900, 540);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ToolBar1 = framework::newFormToolBar(this, 50);
    const QSize button(96, 47);
    tbListe = framework::addFormButton(ToolBar1, session, "tbListe", QStringLiteral("      Liste      "), 10, button);
    ToolBar1->addSeparator();
    tbRapor1 = framework::addFormButton(ToolBar1, session, "tbRapor1", QStringLiteral("   Rapor   "), 10, button);
    tbRapor1->setVisible(false);
    tbRapor2 = framework::addFormButton(ToolBar1, session, "tbRapor2", QStringLiteral("Excel"), 39, button);
    tbDizayn = framework::addFormButton(ToolBar1, session, "tbDizayn", QStringLiteral("Liste Dizaynı"), 39, button);
    tbGAc = framework::addFormButton(ToolBar1, session, "tbGAc", QStringLiteral("Grup Aç"), 10, button);
    tbGKapat = framework::addFormButton(ToolBar1, session, "tbGKapat", QStringLiteral("Grup Kapat"), 10, button);
    ToolBar1->addSeparator();
    tbCikis = framework::addFormButton(ToolBar1, session, "tbCikis", QStringLiteral("Çı&kış"), 0, button);
    framework::onTriggered(tbListe, this, &Tfcari_tah_sor_norm::tbListeClick);
    framework::onTriggered(tbRapor2, this, &Tfcari_tah_sor_norm::tbRapor2Click);
    framework::onTriggered(tbDizayn, this, &Tfcari_tah_sor_norm::tbDizaynClick);
    framework::onTriggered(tbGAc, this, &Tfcari_tah_sor_norm::tbGAcClick);
    framework::onTriggered(tbGKapat, this, &Tfcari_tah_sor_norm::tbGKapatClick);
    framework::onTriggered(tbCikis, this, &Tfcari_tah_sor_norm::tbCikisClick);
    layout->addWidget(ToolBar1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Sorgu"));
    auto *grid = new QGridLayout(TabSheet1);
    edtRaporTar = new framework::TaDateEdit(TabSheet1);
    edtRaporTar->setObjectName(QStringLiteral("edtRaporTar"));
    const QString okod = QStringLiteral("OKOD");
    Edit1 = codeLookupEdit(session, TabSheet1, "Edit1", QStringLiteral("KART"), QStringLiteral("KODU"));
    edtcokod1 = codeLookupEdit(session, TabSheet1, "edtcokod1", okod, okod, QStringLiteral("FALAN='MOZELKOD1'"));
    edtcokod2 = codeLookupEdit(session, TabSheet1, "edtcokod2", QStringLiteral("PERS"), QStringLiteral("PKODU"),
                               QStringLiteral("SATELEMAN='E'"));
    edtFOK1 = codeLookupEdit(session, TabSheet1, "edtFOK1", okod, okod, QStringLiteral("FALAN='MOKOD1'"));
    edtFOK2 = codeLookupEdit(session, TabSheet1, "edtFOK2", okod, okod, QStringLiteral("FALAN='MOKOD2'"));
    edtFOK3 = codeLookupEdit(session, TabSheet1, "edtFOK3", okod, okod, QStringLiteral("FALAN='MOKOD3'"));
    aCalcEdit1 = new framework::TaCalcEdit(TabSheet1);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    const int row = addConditionRows(*grid, TabSheet1, {
        {"Rapor Tarihi", edtRaporTar, nullptr},
        {"Cari Kodu", Edit1, nullptr},
        {"C.Kart Özel Kod", edtcokod1, nullptr},
        {"Müş.Temsilcisi", edtcokod2, nullptr},
        {"Fat.Özel Kod1", edtFOK1, nullptr},
        {"Fat.Özel Kod2", edtFOK2, nullptr},
        {"Fat.Özel Kod3", edtFOK3, nullptr},
        {"Min.Tutar TL", aCalcEdit1, nullptr},
    });
    grid->setRowStretch(row, 1);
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
    d->pages->setListActions({tbRapor2, tbDizayn, tbGAc, tbGKapat});
}

Tfcari_tah_sor_norm::~Tfcari_tah_sor_norm()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

DueReceivables &Tfcari_tah_sor_norm::receivables() const
{
    return d->receivables;
}

framework::GridLevel &Tfcari_tah_sor_norm::cxGrid1DBTableView1() const
{
    return d->level;
}

void Tfcari_tah_sor_norm::mastershow()
{
    framework::paintInContentColour(d->session, *this);
    edtRaporTar->setDate(d->session.Bugun);
    Edit1->setText(cFirma_Kodu);
    d->receivables.makeFields(d->session);
    framework::GridLevel &level = d->level;
    framework::CxGridListeAyarla(d->session, &level, nullptr, QStringLiteral("L_CARITAH"));
    // A list to read: no editing.
    level.options() = framework::GridViewOptions{};
    int group = framework::CxGridKolonBul(level, QStringLiteral("XKODUFIRMA"));
    if (group < 0)
        group = framework::CxGridKolonBul(level, QStringLiteral("KODU"));
    if (group < 0) {
        level.addColumn(QStringLiteral("KODU"));
        group = level.columnCount() - 1;
    }
    level.column(group).visible = false;
    level.setGroupColumn(group);
    cxGrid1->setLevel(&level);
    d->pages->showQuery();
}

DueReceivablesOptions Tfcari_tah_sor_norm::options() const
{
    DueReceivablesOptions o;
    o.reportDate = edtRaporTar->date();
    o.code = Edit1->text();
    o.specialCode = edtcokod1->text();
    o.representative = edtcokod2->text();
    o.invoiceCode1 = edtFOK1->text();
    o.invoiceCode2 = edtFOK2->text();
    o.invoiceCode3 = edtFOK3->text();
    o.minimum = aCalcEdit1->value();
    return o;
}

void Tfcari_tah_sor_norm::tbListeClick()
{
    d->pages->showList();
    Sorguac();
    expandGroups(true);
}

void Tfcari_tah_sor_norm::Sorguac()
{
    aCalcEdit1->setValue(MinimumBalance::amountOf(aCalcEdit1->value()));
    d->receivables.run(d->session, options());
}

void Tfcari_tah_sor_norm::tbRapor2Click()
{
    framework::ExportCxGridToXls(d->session, d->level);
}

void Tfcari_tah_sor_norm::tbDizaynClick()
{
    if (!core::MenuYetkisi(d->session, QStringLiteral("M_TNM_LISTDIZ"), core::Notify::Show))
        return;
    core::notYetAvailable();
}

void Tfcari_tah_sor_norm::tbGAcClick()
{
    expandGroups(true);
}

void Tfcari_tah_sor_norm::tbGKapatClick()
{
    expandGroups(false);
}

void Tfcari_tah_sor_norm::expandGroups(bool expanded)
{
    d->level.setGroupsExpanded(expanded);
    cxGrid1->rebuild();
}

void Tfcari_tah_sor_norm::tbCikisClick()
{
    if (d->pages->showsQuery()) {
        close();
        return;
    }
    d->pages->showQuery();
}

void Tfcari_tah_sor_norm::keyPressEvent(QKeyEvent *event)
{
    if (!d->pages->keyPressed(*event))
        QWidget::keyPressEvent(event);
}

} // namespace vexa::accounts
