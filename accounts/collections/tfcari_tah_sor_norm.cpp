/*
 * Lists the due receivables in a grid grouped by account. The rows come from one DueReceivables
 * object: its fields are made first, the list design is then bound to them, and SorguAc fills them
 * from the conditions page. Grouping is added on top of the design each time showListDesign runs,
 * and the group buttons only change how the loaded rows are displayed.
 */
#include "accounts/collections/tfcari_tah_sor_norm.h"

#include "accounts/collections/duereceivables.h"
#include "accounts/collections/minimumbalance.h"
#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/memorydataset.h"

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

// No columns are declared here, since they come from the list design. tbRapor1 is hidden and has
// no handler.
const framework::ListReportDeclaration DueReceivablesWindow{
    .name = "fcari_tah_sor_norm",
    .query = "CARI_TAH_SOR_NORM",
    .buttons = {{"tbListe", "      Liste      ", 10, &Tfcari_tah_sor_norm::tbListeClick, ButtonRole::List},
                {},
                {"tbRapor1", "   Rapor   ", 10, {}, ButtonRole::Hidden},
                ListReportButton::excel("tbRapor2"),
                ListReportButton::listDesign("tbDizayn"),
                {"tbGAc", "Grup Aç", 10, &Tfcari_tah_sor_norm::tbGAcClick},
                {"tbGKapat", "Grup Kapat", 10, &Tfcari_tah_sor_norm::tbGKapatClick},
                {},
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_CARITAH",
};

} // namespace

Tfcari_tah_sor_norm::Tfcari_tah_sor_norm(core::Session &session, QWidget *parent)
    : ListReportWindow(session, DueReceivablesWindow, parent)
    , m_receivables(std::make_shared<DueReceivables>())
{
    setRows(m_receivables->rows(), m_receivables);
}

DueReceivables &Tfcari_tah_sor_norm::receivables() const
{
    return *m_receivables;
}

void Tfcari_tah_sor_norm::FormShow()
{
    // The design binds the fields of the rows.
    m_receivables->makeFields(session());
    // The base call comes after makeFields and before the account is entered, so the account is
    // written over whatever default the page brings.
    ListReportWindow::FormShow();
    conditionPage().setText(u"Edit1"_s, cFirma_Kodu);
}

void Tfcari_tah_sor_norm::showListDesign()
{
    ListReportWindow::showListDesign();
    framework::GridLevel &shown = level();
    int group = framework::CxGridKolonBul(shown, u"XKODUFIRMA"_s);
    if (group < 0)
        group = framework::CxGridKolonBul(shown, u"KODU"_s);
    // With neither column in the design, KODU is appended and its index is the last one: a design
    // of 5 columns then has 6, and group becomes 5.
    if (group < 0) {
        shown.addColumn(u"KODU"_s);
        group = shown.columnCount() - 1;
    }
    // The group column is hidden only as a column; it still supplies the grouping set on the next
    // line.
    shown.column(group).visible = false;
    shown.setGroupColumn(group);
    showLevel();
}

DueReceivablesOptions Tfcari_tah_sor_norm::options() const
{
    const framework::ConditionPage &page = conditionPage();
    DueReceivablesOptions o;
    o.reportDate = page.date(u"edtRaporTar"_s);
    o.code = page.text(u"Edit1"_s);
    o.specialCode = page.text(u"edtcokod1"_s);
    o.representative = page.text(u"edtcokod2"_s);
    o.invoiceCode1 = page.text(u"edtFOK1"_s);
    o.invoiceCode2 = page.text(u"edtFOK2"_s);
    o.invoiceCode3 = page.text(u"edtFOK3"_s);
    o.minimum = page.number(u"aCalcEdit1"_s);
    return o;
}

void Tfcari_tah_sor_norm::tbListeClick()
{
    listClick();
    // Expanding follows the run, so it applies to the groups of the new rows, even if the user had
    // collapsed the earlier ones.
    expandGroups(true);
}

void Tfcari_tah_sor_norm::SorguAc()
{
    // The minimum is normalised on the page first, because options() reads it back from there.
    conditionPage().setNumber(u"aCalcEdit1"_s, MinimumBalance::amountOf(conditionPage().number(u"aCalcEdit1"_s)));
    m_receivables->run(session(), options());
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
    // The state is set on the level first, and the rebuild then draws the grid from it without
    // running the list again.
    level().setGroupsExpanded(expanded);
    grid().rebuild();
}

} // namespace vexa::accounts
