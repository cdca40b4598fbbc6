/*
 * Connects a list window, declared as data, to the registered history kinds. FormShow offers the
 * kinds in the "cb" combo, SorguAc turns the condition page into a HistoryListFilter and opens the
 * resulting statement, and a double click leads from the row's TBLNAME back to its kind and on to
 * the viewer. All three read the same registry part, so a kind registered there is offered, listed
 * and opened without a change here.
 */
#include "shell/history/tfloglist.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/logview/tflogviewm.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "shell/history/historykinds.h"
#include "shell/history/historylistquery.h"
#include "shell/shellmessages.h"

#include <QComboBox>

namespace vexa::shell {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ButtonRole;
using framework::ListReportButton;

// The constructor passes this to the base class and adds nothing; being a namespace constant, it
// outlives the windows built from it.
const framework::ListReportDeclaration HistoryListWindow{
    .name = "fLogList",
    .query = "LOGLIST",
    .grid = "cxGrid_N",
    .level = "cxGrid_NView1",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                ListReportButton::gridReport("tbRapor1", "    Rapor    ", 5),
                ListReportButton::excel("tbRapor3", "Excel", 7),
                {},
                {"tbListeDizayn", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_LOGLIST",
    .rowDoubleClick = &TfLogList::cxGrid_NView1CellDblClick,
};

} // namespace

TfLogList::TfLogList(core::Session &session, QWidget *parent)
    : ListReportWindow(session, HistoryListWindow, parent)
{
}

void TfLogList::FormShow()
{
    ListReportWindow::FormShow();
    auto &kinds = conditionPage().control<QComboBox>(u"cb"_s);
    // Emptied first, so that showing the form again does not list the kinds twice.
    kinds.clear();
    kinds.addItem(u"Tamamı"_s);
    for (const HistoryKind &kind : session().registry().part<HistoryKinds>().all())
        kinds.addItem(kind.choice);
    kinds.setCurrentIndex(0);
}

void TfLogList::SorguAc()
{
    const framework::ConditionPage &page = conditionPage();
    HistoryListFilter filter;
    filter.firstDay = page.date(u"aDateEdit1"_s);
    filter.lastDay = page.date(u"aDateEdit2"_s);
    // Thrown before the query is touched, so the rows of an earlier run stay in the list.
    if (!filter.firstDay.isValid() || !filter.lastDay.isValid()) {
        core::UyariGoster(messages::ReportDateMissing);
        throw platform::Abort();
    }
    // Taken by reference because the filter stores the addresses of its elements.
    const QList<HistoryKind> &kinds = session().registry().part<HistoryKinds>().all();
    // "Tamamı" holds index 0, so the kinds are shifted by one: index 3 means kinds.at(2). This
    // relies on FormShow having added them in the order of all().
    if (const int chosen = page.index(u"cb"_s); chosen > 0)
        filter.kinds << &kinds.at(chosen - 1);
    else
        for (const HistoryKind &kind : kinds)
            filter.kinds << &kind;
    filter.logTip = page.value(u"cb2"_s);
    filter.user = page.text(u"Edit1"_s);
    const std::optional<framework::SqlStatement> statement = historyListStatement(session().DBConn, filter);
    // None of the chosen kinds has a history table; closing the query removes the rows of an
    // earlier run, which would not fit the new conditions.
    if (!statement) {
        query().close();
        return;
    }
    openQuery(statement->sql, statement->params);
}

void TfLogList::cxGrid_NView1CellDblClick()
{
    const platform::QueryDataset &row = query();
    // A double click can come before the first listing or on an empty one.
    if (!row.isActive() || row.isEmpty())
        return;
    const HistoryKind *kind = session().registry().part<HistoryKinds>().of(row.fieldByName(u"TBLNAME"_s).asString());
    if (!kind)
        return;
    const auto value = [&row](const char *column) { return row.fieldByName(QLatin1String(column)).value(); };
    // The kind says which list column identifies its record; the value is then compared with
    // keyColumn, the name that column has in the history table itself. A kind with
    // HistoryKey::Kodu and a row whose KODU is "A1" gives keyColumn = "A1".
    const QVariant key = kind->key == HistoryKey::Kodu    ? value("KODU")
                         : kind->key == HistoryKey::Sisno ? value("SISNO")
                                                          : value("FISNO");
    // Leaves out the "R" rows as the list does, so the viewer shows no change the list would hide.
    const platform::SqlCondition condition = !platform::SqlCondition::equals(QStringLiteral("LOGTIP"), QStringLiteral("R"))
                                             && platform::SqlCondition::equals(kind->keyColumn, key);
    framework::LogViewMAc(session(), QStringLiteral("Kayıt Geçmişi (") + windowTitle() + QLatin1Char(')'), kind->historyTable(),
                          kind->detail, kind->viewerObjkod(), condition, this);
}

void registerHistoryList(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("LogListAc"), &LogListAc);
}

TfLogList *LogListAc(core::Session &session)
{
    auto *form = new TfLogList(session);
    framework::openChildWindow(form);
    // Called after the window was handed to openChildWindow, so the combo is filled on a form
    // already placed in its host.
    form->FormShow();
    return form;
}

} // namespace vexa::shell
