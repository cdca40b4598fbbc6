/*
 * Lists depot balances by customer under the window's conditions and prints them in a fixed page
 * layout. Listing turns the page fields into options, the options into a statement with
 * parameters, and opens that as the window's query. The report builds its pages from the same
 * query without running SorguAc again, so it depends on a listing made before.
 */
#include "stock/analysis/tfsordepodurum2.h"

#include "framework/forms/windowhost.h"
#include "framework/grid/displayformats.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "platform/report/pagemodel.h"
#include "stock/analysis/analysispages.h"
#include "stock/analysis/depotlists.h"


using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration CustomerDepotWindow{
    .name = "fSorDepoDurum2",
    .query = "SORDEPODURUM2",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, &TfSorDepoDurum2::tbRapor1Click},
                ListReportButton::excel("tbRapor2"), ListReportButton::exit("tbCikis", "Çıkış")},
    .listDesign = "L_DEPO3",
    .groupByBox = true,
};

} // namespace

TfSorDepoDurum2::TfSorDepoDurum2(core::Session &session, QWidget *parent)
    : ListReportWindow(session, CustomerDepotWindow, parent)
{
}

CustomerDepotOptions TfSorDepoDurum2::options() const
{
    const framework::ConditionPage &page = conditionPage();
    // Trimmed, so a field that holds only blanks counts as empty.
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    CustomerDepotOptions o;
    o.depotFrom = text("edit5");
    o.depotTo = text("edit6");
    o.stock = text("Edit1");
    o.addressFrom = text("edSevkYer1");
    o.addressTo = text("edSevkYer2");
    o.accountFrom = text("edCari1");
    o.accountTo = text("edCari2");
    o.group = text("Edit7");
    return o;
}

void TfSorDepoDurum2::SorguAc()
{
    const framework::SqlStatement statement = customerDepotStatement(options());
    openQuery(statement.sql, statement.params);
    // The formats are applied to the opened query, so this has to follow openQuery.
    framework::FormatAyarlaUni(query(), session());
}

void TfSorDepoDurum2::tbRapor1Click()
{
    // The preview is non-modal, so the window stays usable while it is open.
    framework::showReportPreview(customerDepotPages(query(), platform::civilNow()), framework::PreviewMode::NonModal,
                                 this);
}

TfSorDepoDurum2 *SorDepoDurum2Ac(core::Session &session)
{
    auto *form = new TfSorDepoDurum2(session);
    framework::openChildWindow(form);
    // Called explicitly, once the window has been handed to openChildWindow.
    form->FormShow();
    return form;
}

} // namespace vexa::stock
