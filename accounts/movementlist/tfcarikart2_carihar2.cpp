/*
 * Lists the movements of one account and leads from a listed row to the document behind it. The
 * base window is built from the static declaration, which names the query block, the buttons and
 * the double-click handler. SorguAc turns the condition page and ckodu into a CARIHAR query. The
 * double-click handler later reads the current row of that same query and passes its keys to
 * openMovementSource.
 */
#include "accounts/movementlist/tfcarikart2_carihar2.h"

#include "accounts/movementlist/movementlistcondition.h"
#include "accounts/movementlist/movementsource.h"
#include "core/session/session.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QComboBox>

namespace vexa::accounts {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

const framework::ListReportDeclaration MovementListWindow{
    .name = "fcarikart2_carihar2",
    .query = "CARIKART2_CARIHAR2",
    .queryCaption = "Sorgu ",
    .listCaption = "Liste ",
    .buttons = {ListReportButton::list("tbListe", "      Liste      "),
                {},
                {"ToolButton2", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis", "Çıkış  ")},
    .listDesign = "L_CARIHAR2",
    .rowDoubleClick = &Tfcarikart2_carihar2::cxGrid1DBTableView1DblClick,
};

} // namespace

Tfcarikart2_carihar2::Tfcarikart2_carihar2(core::Session &session, QWidget *parent)
    : ListReportWindow(session, MovementListWindow, parent)
{
    // The sources are the movement kinds' own list; none is chosen.
    auto &sources = conditionPage().control<QComboBox>(u"ComboBox1"_s);
    sources.addItems(movementSourceItems());
    // Qt selects the first entry when items go into an empty combo box, so the reset has to follow
    // addItems.
    sources.setCurrentIndex(-1);
}

void Tfcarikart2_carihar2::SorguAc()
{
    const framework::ConditionPage &page = conditionPage();
    const QString ka = movementSourceLetter(page.index(u"ComboBox1"_s));
    cdovkod = page.text(u"Edit4"_s);
    const platform::SqlCondition where = movementListCondition(session(), ckodu, page.date(u"aDateEdit1"_s),
                                                               page.date(u"aDateEdit2"_s), cdovkod, ka);
    // The double-click reads KA and the link numbers from this result by name, so the select must
    // keep delivering them. CREFNO settles the order of movements with the same HTARIH.
    openQuery(u"SELECT * FROM CARIHAR"_s + where.where() + u" ORDER BY HTARIH, CREFNO"_s, where.params());
}

void Tfcarikart2_carihar2::cxGrid1DBTableView1DblClick()
{
    const platform::QueryDataset &rows = query();
    // A double-click before the first run, or on an empty result, has no current row to read.
    if (!rows.isActive() || rows.isEmpty())
        return;
    const auto number = [&rows](const char *field) { return rows.fieldByName(QLatin1String(field)).value().toDouble(); };
    // BFISNO keeps its 0 here, since only the row's own columns are copied.
    MovementSourceRow row;
    row.KA = rows.fieldByName(u"KA"_s).value().toString();
    row.CREFNO = number("CREFNO");
    row.CFISNO = number("CFISNO");
    row.BREFNO = number("BREFNO");
    row.KREFNO = number("KREFNO");
    row.FISNO = number("FISNO");
    openMovementSource(session(), row, this);
}

} // namespace vexa::accounts
