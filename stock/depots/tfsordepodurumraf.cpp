/*
 * Runs the shelf balance list as a child window, with data passing from the condition page through
 * options() and shelfBalanceStatement into the window's query. A shelf code given on opening is
 * written into the conditions after their defaults.
 */
#include "stock/depots/tfsordepodurumraf.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "stock/depots/balanceconditions.h"
#include "stock/depots/depotbalances.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// The report button is declared without a handler and with the Hidden role, so this window offers
// the list and the Excel output but no printed report.
const framework::ListReportDeclaration ShelfBalanceWindow{
    .name = "fsordepodurumraf",
    .query = "SORDEPODURUMRAF",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, {}, ButtonRole::Hidden},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::listDesign("ToolButton1"), {},
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_DEPORAF",
};

} // namespace

ShelfBalanceOpening ShelfBalanceOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ShelfBalanceOpening{.cRafKod = a.text(u"cRafKod"_s)});
}

Tfsordepodurumraf::Tfsordepodurumraf(core::Session &session, QWidget *parent)
    : ListReportWindow(session, ShelfBalanceWindow, parent)
{
}

void Tfsordepodurumraf::FormShow()
{
    // Defaults first, then the preset, so that the given shelf wins. An empty code leaves the
    // default in place.
    ListReportWindow::FormShow();
    if (!cRafKod.isEmpty())
        conditionPage().setText(u"edit6"_s, cRafKod);
}

ShelfBalanceOptions Tfsordepodurumraf::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    ShelfBalanceOptions o;
    // The control names differ in meaning from those of the depot window: here edit6 is the shelf
    // and edit5 a single depot, while there the two are the ends of the depot range.
    o.shelf = text("edit6");
    o.depot = text("edit5");
    o.stock = text("Edit1");
    o.addressFrom = text("edSevkYer1");
    o.addressTo = text("edSevkYer2");
    o.accountFrom = text("edCari1");
    o.accountTo = text("edCari2");
    o.from = page.date(u"aDateEdit3"_s);
    o.to = page.date(u"aDateEdit4"_s);
    o.card = readBalanceCardConditions(page);
    o.withoutEmptyShelves = page.isChecked(u"chkBos"_s);
    return o;
}

void Tfsordepodurumraf::SorguAc()
{
    // The SQL text and its parameters come from the same options, so they must be passed on
    // together. The display formats follow once the query is open.
    const framework::SqlStatement statement = shelfBalanceStatement(options());
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
}

Tfsordepodurumraf *sordepodurumrafAc(core::Session &session, const ShelfBalanceOpening &opening)
{
    auto *form = new Tfsordepodurumraf(session);
    // Set before FormShow runs, which copies it into the shelf condition; trimming lets a code of
    // blanks count as none.
    form->cRafKod = opening.cRafKod.trimmed();
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
