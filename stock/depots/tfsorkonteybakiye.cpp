/*
 * Lists container balances in a report window whose base class supplies the pages, buttons and
 * grid. An opener call is turned into presets, which the opening function trims and stores on the
 * form before showing it. FormShow copies them into the conditions, and from there on the query
 * reads the condition page alone, so a user's edits replace the presets.
 */
#include "stock/depots/tfsorkonteybakiye.h"

#include "core/openers/openerarguments.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "stock/depots/depotbalances.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration ContainerBalanceWindow{
    .name = "fsorkonteybakiye",
    .query = "SORKONTEYBAKIYE",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, ListReportButton::gridReport("tbRapor1"),
                ListReportButton::listDesign("ToolButton4"), {}, ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_KONTEYNER3",
};

} // namespace

ContainerBalanceOpening ContainerBalanceOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ContainerBalanceOpening{.cKonteyNo = a.text(u"cKonteyNo"_s), .cStokKod = a.text(u"cStokKod"_s)});
}

Tfsorkonteybakiye::Tfsorkonteybakiye(core::Session &session, QWidget *parent)
    : ListReportWindow(session, ContainerBalanceWindow, parent)
{
}

void Tfsorkonteybakiye::FormShow()
{
    // The base call fills in the defaults, so it runs before the presets, which it would otherwise
    // overwrite; an empty preset leaves the default standing.
    ListReportWindow::FormShow();
    if (!cStokKod.isEmpty())
        conditionPage().setText(u"Edit3"_s, cStokKod);
    if (!cKonteyNo.isEmpty())
        conditionPage().setText(u"Edit7"_s, cKonteyNo);
}

ContainerBalanceOptions Tfsorkonteybakiye::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    return {.stock = text("Edit3"), .depot = text("Edit5"), .container = text("Edit7")};
}

void Tfsorkonteybakiye::SorguAc()
{
    const framework::SqlStatement statement = containerBalanceStatement(options());
    openQuery(statement.sql, statement.params);
    // Follows openQuery on each read, because the formats are set on the query just opened.
    framework::MiktarFormatAyarla(query(), session());
}

Tfsorkonteybakiye *sorkonteybakiyeAc(core::Session &session, const ContainerBalanceOpening &opening)
{
    auto *form = new Tfsorkonteybakiye(session);
    // Both presets are stored before FormShow, which reads them.
    form->cKonteyNo = opening.cKonteyNo.trimmed();
    form->cStokKod = opening.cStokKod.trimmed();
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
