/*
 * Fits the stock profit list into the general list report window. The declaration names the
 * window's parts and the handlers the base calls, and the constructor hands it the dataset of a
 * ProfitList as the rows to display. A listing runs through SorguAc, which reads the condition
 * page, checks the period and lets ProfitList::load fill that same dataset.
 */
#include "stock/profit/tfstok_karzarar.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/progress/progresswindow.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/cards/tfstok.h"
#include "stock/costing/averagecost.h"
#include "stock/profit/profitlist.h"
#include "stock/profit/profitmessages.h"
#include "stock/stockconditions.h"

namespace vexa::stock {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// Buttons go by position; the empty braces leave the second place without one.
const framework::ListReportDeclaration ProfitListWindow{
    .name = "fstok_karzarar",
    .query = "STOK_KARZARAR",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, &Tfstok_karzarar::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::exit("tbCikis", "Çıkış")},
    .listDesign = "L_STOKKARZARAR",
    .indicator = true,
    .rowDoubleClick = &Tfstok_karzarar::cxGrid1DBTableView1DblClick,
};

} // namespace

Tfstok_karzarar::Tfstok_karzarar(core::Session &session, QWidget *parent)
    : ListReportWindow(session, ProfitListWindow, parent)
    , m_list(std::make_shared<ProfitList>(session))
{
    // The list is passed along with its rows because m_list is destroyed before the base class;
    // sharing the ownership lets the base keep the dataset alive for as long as it uses it.
    setRows(m_list->rows(), m_list);
}

Tfstok_karzarar::~Tfstok_karzarar() = default;

ProfitListOptions Tfstok_karzarar::options() const
{
    const framework::ConditionPage &page = conditionPage();
    ProfitListOptions o;
    readPeriodCardConditions(page, o);
    o.invoiceCode = page.text(u"okod4"_s);
    // A text that matches no costing method falls back to AverageAll, the same default as in
    // ProfitListOptions.
    o.method = costMethodOf(page.text(u"cmbMaliyet"_s)).value_or(CostMethod::AverageAll);
    return o;
}

ProfitList &Tfstok_karzarar::list() const
{
    return *m_list;
}

void Tfstok_karzarar::FormShow()
{
    ListReportWindow::FormShow();
    // Set after the base's opening, so the working date stands whatever the base put there.
    conditionPage().setDate(u"aDateEdit2"_s, session().Bugun);
}

void Tfstok_karzarar::SorguAc()
{
    const ProfitListOptions o = options();
    // Checked before the progress window appears. Abort then leaves before load, so the rows
    // already listed stay.
    if (!o.from.isValid() || !o.to.isValid()) {
        core::UyariGoster(messages::ProfitPeriodMissing);
        throw platform::Abort();
    }
    // Lives to the end of the method, also when load leaves by an exception.
    const auto progress = framework::ShowProgress(this, windowTitle());
    m_list->load(o, *progress);
}

void Tfstok_karzarar::tbRapor1Click()
{
    titledGridReportClick();
}

void Tfstok_karzarar::cxGrid1DBTableView1DblClick()
{
    platform::MemoryDataset &rows = m_list->rows();
    // An empty list has no current row whose code could be read.
    if (rows.isEmpty())
        return;
    stokKartAc(session(), rows.fieldByName(u"STOKKOD"_s).asString());
}

Tfstok_karzarar *stok_karzararAc(core::Session &session)
{
    auto *form = new Tfstok_karzarar(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
