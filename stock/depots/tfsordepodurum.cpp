/*
 * Runs the depot balance list as a child window. options() collects the condition page into
 * DepotBalanceOptions, SorguAc turns them into a statement and opens the query, and the report
 * prints the rows of that query. An opening may carry a depot code, which FormShow writes into
 * both ends of the depot range.
 */
#include "stock/depots/tfsordepodurum.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "platform/report/pagemodel.h"
#include "stock/depots/balanceconditions.h"
#include "stock/depots/depotbalances.h"
#include "stock/depots/depotreport.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

// The report button is bound to this class's own tbRapor1Click; the others come from the
// ready-made button kinds.
const framework::ListReportDeclaration DepotBalanceWindow{
    .name = "fsordepodurum",
    .query = "SORDEPODURUM",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, &Tfsordepodurum::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::listDesign("ToolButton1"), {},
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_DEPO2",
};

} // namespace

DepotBalanceOpening DepotBalanceOpening::fromCall(const core::OpenerCall &call)
{
    // The argument is read while the opening is being built, so before checked() receives it.
    core::OpenerArguments a(call);
    return a.checked(DepotBalanceOpening{.FcDepoKod = a.text(u"FcDepoKod"_s)});
}

Tfsordepodurum::Tfsordepodurum(core::Session &session, QWidget *parent)
    : ListReportWindow(session, DepotBalanceWindow, parent)
{
}

void Tfsordepodurum::FormShow()
{
    // The base class goes first because it fills in the defaults; a preset written earlier could
    // be overwritten. With FcDepoKod "01" the range then runs from "01" to "01".
    ListReportWindow::FormShow();
    if (FcDepoKod.isEmpty())
        return;
    conditionPage().setText(u"edit5"_s, FcDepoKod);
    conditionPage().setText(u"edit6"_s, FcDepoKod);
}

DepotBalanceOptions Tfsordepodurum::options() const
{
    const framework::ConditionPage &page = conditionPage();
    // The texts are trimmed, so a field of blanks counts as empty and adds no condition.
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    DepotBalanceOptions o;
    o.depotFrom = text("edit5");
    o.depotTo = text("edit6");
    o.stock = text("Edit1");
    o.address = text("edSevkYer1");
    o.account = text("edCari1");
    o.from = page.date(u"aDateEdit3"_s);
    o.to = page.date(u"aDateEdit4"_s);
    o.card = readBalanceCardConditions(page);
    o.depotCode = text("edOk1");
    return o;
}

void Tfsordepodurum::SorguAc()
{
    const framework::SqlStatement statement = depotBalanceStatement(options());
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
}

void Tfsordepodurum::tbRapor1Click()
{
    // Prints the rows already in query() without reading the conditions again: a condition changed
    // since the last listing has no effect on the report.
    framework::showReportPreview(depotReportPages(session(), query(), QDateTime::currentDateTime()),
                                 framework::PreviewMode::NonModal);
}

Tfsordepodurum *sordepodurumAc(core::Session &session, const DepotBalanceOpening &opening)
{
    auto *form = new Tfsordepodurum(session);
    // Must be set before FormShow, which reads it to preset the range. It is trimmed here because
    // FormShow tests it for emptiness as it stands, and blanks would otherwise count as a depot.
    form->FcDepoKod = opening.FcDepoKod.trimmed();
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
