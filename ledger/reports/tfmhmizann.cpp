/*
 * Connects the trial balance calculation to the shared list report window. options() reads the
 * condition page, SorguAc() runs the calculation with it, and tbRaporClick() prints the rows and
 * totals the last run left. One TrialBalance serves the window for its whole life and is refilled
 * by each run, so the grid keeps the dataset it was given at construction.
 */
#include "ledger/reports/tfmhmizann.h"

#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "ledger/reports/trialbalance.h"
#include "ledger/reports/trialbalancereport.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

const framework::ListReportDeclaration TrialBalanceWindow{
    .name = "fmhmizann",
    .query = "MHMIZAN",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor", "Rapor", 10, &Tfmhmizann::tbRaporClick},
                ListReportButton::excel("tbExcel"),
                {"tbListeDizayni", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, ButtonRole::Query}, {},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_MHMIZAN",
};

} // namespace

Tfmhmizann::Tfmhmizann(core::Session &session, QWidget *parent)
    : ListReportWindow(session, TrialBalanceWindow, parent)
    , m_balance(std::make_shared<TrialBalance>())
{
    // The fields must exist before the rows are handed to the window. run() calls makeFields()
    // again, which then returns at once.
    m_balance->makeFields(session);
    setRows(m_balance->rows(), m_balance);
}

Tfmhmizann::~Tfmhmizann() = default;

TrialBalanceOptions Tfmhmizann::options() const
{
    const framework::ConditionPage &page = conditionPage();
    TrialBalanceOptions o;
    o.fromCode = page.text(u"Edit1"_s).trimmed();
    o.toCode = page.text(u"Edit2"_s).trimmed();
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    // Text that is not a number, including an empty field, becomes 0, which limits the list to
    // codes without a dot.
    o.level = page.text(u"cbSeviye"_s).toInt();
    // Only index 1 leaves these accounts out; another index, including -1 for no choice, keeps
    // them. The zero balance choice below works the same way.
    o.listWithoutMovement = page.index(u"cbHareket"_s) != 1;
    o.listZeroBalance = page.index(u"cbBakiye"_s) != 1;
    return o;
}

const TrialBalance &Tfmhmizann::trialBalance() const
{
    return *m_balance;
}

void Tfmhmizann::SorguAc()
{
    m_balance->run(session(), options());
}

void Tfmhmizann::tbRaporClick()
{
    const TrialBalanceOptions o = options();
    framework::showReportPreview(trialBalancePages(m_balance->rows(), m_balance->totals(), o.from, o.to,
                                                   QDateTime::currentDateTime()),
                                 framework::PreviewMode::NonModal);
}

Tfmhmizann *mhMizannAc(core::Session &session)
{
    auto *form = new Tfmhmizann(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::ledger
