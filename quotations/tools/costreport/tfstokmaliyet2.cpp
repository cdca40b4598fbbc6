/*
 * Runs the quotation cost report window, from its opener to the double click that opens a listed
 * quotation. FormShow fills the condition page, options() reads it back, and SorguAc turns it into
 * a statement, opens the query and names the method and currency in the caption. showListDesign
 * adds the footers to the grid. The state combo box and quotationCostStates() share one order,
 * which is how a chosen index becomes a flag. The opener must set cBaslik before FormShow, since
 * the title is taken from it there and again on the way back from the list.
 */
#include "quotations/tools/costreport/tfstokmaliyet2.h"

#include "quotations/form/teklifac.h"
#include "quotations/tools/costreport/costreportmessages.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/columnfooter.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/costcalculator/costcalculation.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;
using framework::SummaryKind;

// Handed to the base class by the constructor, this ties button names and the row double click to
// the member functions below.
const framework::ListReportDeclaration CostReportWindow{
    .name = "fstokmaliyet2",
    .query = "STOKMALIYET2",
    .buttons = {{"tbListe", "Liste", 10, &Tfstokmaliyet2::tbListeClick, ButtonRole::List},
                {},
                ListReportButton::gridReport("tbRapor1", "&Rapor"),
                ListReportButton::excel("tbRapor2"),
                ListReportButton::listDesign("tbDizayn", "Liste &Dizaynı"),
                {},
                {"tbCikis", "Çıkış", 0, &Tfstokmaliyet2::tbCikisClick, ButtonRole::Exit}},
    .listDesign = "L_STOKMALIYET2",
    .indicator = true,
    .rowDoubleClick = &Tfstokmaliyet2::cxGrid1DBTableView1DblClick,
};

const QString Fisno = u"FISNO"_s;

/// The one costing method the report offers.
const QString CardPrice = u"Stok Kart Alış Fiyatı"_s;

} // namespace

Tfstokmaliyet2::Tfstokmaliyet2(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CostReportWindow, parent)
{
}

// Reads the page afresh on each call and keeps no copy, so a change to a control counts from the
// next call on.
QuotationCostOptions Tfstokmaliyet2::options() const
{
    const framework::ConditionPage &page = conditionPage();
    QuotationCostOptions o;
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.account = page.text(u"edtKodu"_s).trimmed();
    const int state = page.index(u"cbDurum"_s);
    // A combo box without a selection gives -1. Any index outside the list leaves stateFlag empty,
    // which means every quotation; index 1 gives "TAKIPTE".
    if (state >= 0 && state < quotationCostStates().size())
        o.stateFlag = quotationCostStates().at(state).flag;
    o.currency = page.text(u"cbDoviz"_s).trimmed();
    return o;
}

void Tfstokmaliyet2::FormShow()
{
    ListReportWindow::FormShow();
    setWindowTitle(cBaslik);
    framework::ConditionPage &page = conditionPage();
    auto &states = page.control<QComboBox>(u"cbDurum"_s);
    // Emptied before filling, so that running FormShow again doesn't double the entries. They must
    // go in exactly in the order of quotationCostStates(), because options() looks the flag up by
    // index.
    states.clear();
    for (const QuotationCostState &state : quotationCostStates())
        states.addItem(state.text);
    states.setCurrentIndex(0);
    auto &methods = page.control<QComboBox>(u"cmbMaliyet"_s);
    methods.clear();
    methods.addItems(stock::calculatorMethodTexts());
    methods.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Selected by text, so the position of the method in the calculator's list doesn't matter.
    // Were the text not in that list, findText would give -1 and the box would show no method.
    methods.setCurrentIndex(methods.findText(CardPrice));
    // The statement always costs from the stock card's price, so the choice is locked. The box
    // still supplies the method name for the caption.
    methods.setEnabled(false);
    page.setText(u"cbDoviz"_s, session().slot<core::Formats>().DovKod1);
}

// The currency is written to the page before listing starts, so that options() and the caption
// both see it. A currency of blanks counts as empty.
void Tfstokmaliyet2::tbListeClick()
{
    framework::ConditionPage &page = conditionPage();
    if (page.text(u"cbDoviz"_s).trimmed().isEmpty())
        page.setText(u"cbDoviz"_s, session().slot<core::Formats>().DovKod1);
    listClick();
}

void Tfstokmaliyet2::tbCikisClick()
{
    // Must come before the test: showsQuery() then tells whether the window is still on its query
    // page, where the caption SorguAc extended has to go back to the plain title.
    exitClick();
    if (showsQuery())
        setWindowTitle(cBaslik);
}

void Tfstokmaliyet2::SorguAc()
{
    // Read once, so the statement and the caption are sure to name the same report currency.
    const QuotationCostOptions o = options();
    // Both ends of the period are needed. Returning before openQuery leaves the open rows and the
    // caption untouched.
    if (!o.from.isValid() || !o.to.isValid()) {
        // The list page shows the rows it had.
        core::UyariGoster(messages::CostReportNoDate);
        return;
    }
    const framework::SqlStatement statement = quotationCostStatement(session(), o);
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
    setWindowTitle(cBaslik + u" - Maliyet hesabı: "_s + conditionPage().text(u"cmbMaliyet"_s) + u" - Rapor Döviz Cinsi: "_s
                   + o.currency);
}

// The base class runs first, so that the footers are set on the design's columns, and showLevel()
// comes last to show the finished level.
void Tfstokmaliyet2::showListDesign()
{
    ListReportWindow::showListDesign();
    framework::GridLevel &shown = level();
    const int decimals = session().slot<core::Formats>().CarDec;
    // Builds the footer pattern from the session's amount decimals: 2 gives ",0.##", and 0 gives
    // ",0" without a trailing point.
    const QString amounts = decimals > 0 ? u",0."_s + QString(decimals, u'#') : u",0"_s;
    for (const char *field : {"TOPTUTAR", "ISKTUTAR", "ARATUTAR", "GENTOP", "NETTUTAR", "GIRFIYAT", "ALISINDIRIM",
                              "ALISMASRAF", "ALISNET", "KAR"})
        framework::setColumnFooter(shown, QLatin1String(field), SummaryKind::Sum, amounts);
    framework::setColumnFooter(shown, u"ALISKATSAYI"_s, SummaryKind::Sum, u",0.####"_s);
    // These are ratios, so a sum would mean nothing. The average is taken over rows and not
    // weighted by amount: KARY values of 25 and 35 show 30 however large either quotation is.
    for (const char *field : {"KARY", "KARNORM"})
        framework::setColumnFooter(shown, QLatin1String(field), SummaryKind::Average, amounts);
    // The cells keep the session's decimals; the footers show their own.
    if (query().isActive())
        framework::FormatAyarlaUni(query(), session());
    showLevel();
}

void Tfstokmaliyet2::cxGrid1DBTableView1DblClick()
{
    platform::QueryDataset &rows = query();
    // Nothing opens without an open query, a row, or a FISNO column in the layout. The column's
    // name is matched without regard to case.
    if (!rows.isActive() || rows.isEmpty() || level().findColumn(Fisno, framework::GridLevel::NameMatch::IgnoreCase) < 0)
        return;
    const double fisno = rows.fieldByName(Fisno).asFloat();
    QuotationOpening opening;
    opening.csorgu = platform::SqlCondition::equals(Fisno, fisno);
    opening.cActivePage = u"1"_s;
    // The report's rows don't carry FISTURU, so it is looked up in TEKLIF by the same key that
    // selects the quotation.
    opening.cFisTuru = core::DegerAl(session(), u"TEKLIF"_s, u"FISTURU"_s, platform::SqlCondition::equals(Fisno, fisno));
    opening.SenderForm = this;
    teklifAc(session(), opening);
}

CostReportOpening CostReportOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(CostReportOpening{.cBaslik = a.text(u"cBaslik"_s)});
}

// The order matters: the title has to be in cBaslik before FormShow puts it on the window. An
// empty title in the opening falls back to the report's own.
Tfstokmaliyet2 *stokmaliyet2Ac(core::Session &session, const CostReportOpening &opening)
{
    auto *form = new Tfstokmaliyet2(session);
    framework::openChildWindow(form);
    form->cBaslik = opening.cBaslik.isEmpty() ? messages::CostReportTitle : opening.cBaslik;
    form->FormShow();
    return form;
}

// Makes the report reachable by its opener name, for callers that don't link to this class.
void registerCostReport(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"stokmaliyet2Ac"_s, &stokmaliyet2Ac);
}

} // namespace vexa::quotations
