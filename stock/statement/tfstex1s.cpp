/*
 * Runs the stock statement window: the conditions on the page become StatementOptions,
 * runStockStatement computes from them under a progress window, and the resulting pages open in a
 * preview. stex1sAc copies the opening values into the window's public fields and opens it before
 * calling MasterShow, which reads those fields to preset the page. SorguAc replaces the kept
 * statement only once a run has returned, so statement() answers with the previous result until
 * then.
 */
#include "stock/statement/tfstex1s.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/progress/progresswindow.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/report/pagemodel.h"
#include "stock/statement/statementpages.h"
#include "stock/statement/stockstatement.h"

#include <QGridLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

// No list page is declared, since SorguAc shows its result in a preview window.
const framework::ListReportDeclaration StatementWindow{
    .name = "fstex1s",
    .query = "STEX1S",
    .pageControl = nullptr,
    .queryPage = "Panel1",
    .listPage = nullptr,
    .buttons = {ListReportButton::list("ToolButton3", "     &Liste    "), ListReportButton::exit("ToolButton4", "Çı&kış")},
};

} // namespace

struct Tfstex1s::Private
{
    std::unique_ptr<StockStatement> statement;
};

Tfstex1s::Tfstex1s(core::Session &session, QWidget *parent)
    : ListReportWindow(session, StatementWindow, parent)
    , d(std::make_unique<Private>())
{
    // The button stands after the account's edit.
    cxButton1 = new QPushButton(&queryPage());
    cxButton1->setObjectName(u"cxButton1"_s);
    QWidget &account = conditionPage().control<QWidget>(u"edKodu"_s);
    // The cast is unchecked, so the query page must keep a QGridLayout that holds edKodu directly.
    auto *grid = static_cast<QGridLayout *>(queryPage().layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(&account), &row, &column, &rows, &columns);
    grid->addWidget(cxButton1, row, column + 1);
    connect(cxButton1, &QPushButton::clicked, this, &Tfstex1s::cxButton1Click);
}

Tfstex1s::~Tfstex1s() = default;

void Tfstex1s::MasterShow()
{
    FormShow();
    const framework::ConditionPage &page = conditionPage();
    page.setText(u"Edit5"_s, session().slot<core::Formats>().DovKod1);
    setWindowTitle(lFinansal ? u"Stok Ekstre (Finansal)"_s : u"Stok Ekstre"_s);
    page.setLineVisible(u"rdg1"_s, lFinansal);
    // Both ends get the same code, so the range covers just that stock; a blank code leaves the
    // two edits alone.
    if (!cStokKod.trimmed().isEmpty()) {
        page.setText(u"Edit1"_s, cStokKod);
        page.setText(u"Edit2"_s, cStokKod);
    }
    // The caption doubles as the value: cxButton1Click copies it into edKodu, so any text added
    // here would end up in the condition.
    cxButton1->setText(cKodu);
    cxButton1->setVisible(!cKodu.trimmed().isEmpty());
}

void Tfstex1s::cxButton1Click()
{
    conditionPage().setText(u"edKodu"_s, cxButton1->text());
}

StatementOptions Tfstex1s::options() const
{
    const framework::ConditionPage &page = conditionPage();
    StatementOptions o;
    o.stockFrom = page.text(u"Edit1"_s);
    o.stockTo = page.text(u"Edit2"_s);
    o.depot = page.text(u"Edit3"_s);
    o.shelf = page.text(u"edtRafKodu"_s);
    o.group = page.text(u"Edit11"_s);
    o.account = page.text(u"edKodu"_s);
    o.cardType = page.text(u"Edit10"_s);
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.currency = page.text(u"Edit5"_s);
    o.financial = lFinansal;
    // Index 1 is Fifo; every other index gives Average.
    o.costing = page.index(u"rdg1"_s) == 1 ? StatementCosting::Fifo : StatementCosting::Average;
    return o;
}

const StockStatement *Tfstex1s::statement() const
{
    return d->statement.get();
}

void Tfstex1s::SorguAc()
{
    StatementOptions o = options();
    // The lambda limits the life of the progress handle, which is released when the run returns or
    // throws, before the preview opens.
    StockStatement statement = [&] {
        const auto progress = framework::ShowProgress(this, windowTitle());
        return runStockStatement(session(), std::move(o), *progress);
    }();
    // The options were moved into the run, so the currency shown is taken back from the statement
    // itself.
    conditionPage().setText(u"Edit5"_s, statement.options().currency);
    // An exception from the run never reaches this line, which is what keeps the earlier
    // statement.
    d->statement = std::make_unique<StockStatement>(std::move(statement));
    const core::Formats &formats = session().slot<core::Formats>();
    framework::showReportPreview(statementPages(*d->statement, formats.StkMikDec, formats.CarDec),
                                 framework::PreviewMode::NonModal);
}

StatementOpening StatementOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The three reads are evaluated before checked is entered, so it runs after every argument has
    // been asked for.
    return a.checked(StatementOpening{.cStokKod = a.text(u"cStokKod"_s), .cKodu = a.text(u"cKodu"_s), .lFinansal = a.flag(u"lFinansal"_s)});
}

Tfstex1s *stex1sAc(core::Session &session, const StatementOpening &opening)
{
    auto *window = new Tfstex1s(session);
    window->cStokKod = opening.cStokKod;
    window->cKodu = opening.cKodu;
    window->lFinansal = opening.lFinansal;
    framework::openChildWindow(window);
    window->MasterShow();
    return window;
}

} // namespace vexa::stock
