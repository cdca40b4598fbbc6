/*
 * Runs the window of the balance list by currency. The base window supplies the buttons'
 * behaviour, and this class adds two things: how the page's edits become conditions and which
 * statement a listing opens.
 */
#include "accounts/balances/tfsorcbakiye.h"

#include "accounts/balances/balanceconditionpage.h"
#include "accounts/balances/currencybalances.h"
#include "core/session/session.h"
#include "framework/grid/displayformats.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// No columns are given here, unlike in the turnover ranking; the declaration names a list design
// instead. All the buttons are stock ones, so the form needs no click handlers of its own.
const framework::ListReportDeclaration CurrencyBalancesWindow{
    .name = "fsorcbakiye",
    .query = "SORCBAKIYE",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe", "     &Liste     "), {}, ListReportButton::gridReport("tbRapor1"),
                ListReportButton::excel("tbRapor3"), ListReportButton::listDesign("tbdizayn"),
                ListReportButton::exit("tbCikis", "Çı&kış")},
    .listDesign = "L_CARIBAKIYE",
    .indicator = true,
};

} // namespace

Tfsorcbakiye::Tfsorcbakiye(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CurrencyBalancesWindow, parent)
{
}

BalanceConditions Tfsorcbakiye::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    // The shared reader builds the whole structure first; the three fields below are then set on
    // it, and an earlier assignment would be overwritten.
    BalanceConditions c = takeBalanceConditions(page);
    c.currency = page.text(u"Edit7"_s);
    c.groupFrom = page.text(u"edtGrupKod"_s);
    c.groupTo = page.text(u"edtGrupKod2"_s);
    return c;
}

void Tfsorcbakiye::SorguAc()
{
    // The statement takes the session's currency codes at each call, so a new listing follows the
    // codes set at that moment.
    const framework::SqlStatement statement = currencyBalanceStatement(session(), conditions());
    openQuery(statement.sql, statement.params);
    framework::FormatAyarlaUni(query(), session());
}

} // namespace vexa::accounts
