/*
 * Collects the conditions for a waybill list in a window and shows the result as a print preview.
 * The opener puts the account into cKodu and calls FormShow, which writes it into the condition
 * page. A listing ends in SorguAc, which runs m_list with options() and lays its rows out as
 * pages. The same m_list object is filled again by each listing, so list() gives the result of the
 * latest one.
 */
#include "invoicing/reports/tfirsanaliz.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "framework/forms/windowhost.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "invoicing/reports/tffatanaliz.h"
#include "invoicing/reports/waybilllist.h"
#include "invoicing/reports/waybilllistreport.h"
#include "platform/report/pagemodel.h"

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// There is no page control and no list page, as the result goes to a preview.
const framework::ListReportDeclaration WaybillListWindow{
    .name = "fIrsAnaliz",
    .query = "IRSANALIZ",
    .pageControl = nullptr,
    .listPage = nullptr,
    .buttons = {ListReportButton::list("btnListe", "     &Liste     "), {}, ListReportButton::exit("btnCikis", "Çı&kış")},
};

} // namespace

WaybillListOpening WaybillListOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(WaybillListOpening{.cKodu = a.text(u"cKodu"_s)});
}

TfIrsAnaliz::TfIrsAnaliz(core::Session &session, QWidget *parent)
    : ListReportWindow(session, WaybillListWindow, parent)
    , m_list(std::make_shared<WaybillList>())
{
}

TfIrsAnaliz::~TfIrsAnaliz() = default;

void TfIrsAnaliz::FormShow()
{
    ListReportWindow::FormShow();
    // Comes after the base's FormShow, which sets the defaults, so that the preset account is not
    // overwritten by them.
    conditionPage().setText(u"Edit3"_s, cKodu);
}

WaybillListOptions TfIrsAnaliz::options() const
{
    const framework::ConditionPage &page = conditionPage();
    WaybillListOptions o;
    o.from = page.date(u"DateTimePicker1"_s);
    o.to = page.date(u"DateTimePicker2"_s);
    o.account = page.text(u"Edit3"_s).trimmed();
    o.kind = page.text(u"ComboBox1"_s);
    o.withLines = page.isChecked(u"ChkFatDetay"_s);
    o.uninvoicedOnly = page.isChecked(u"ChkFatIrs"_s);
    return o;
}

const WaybillList &TfIrsAnaliz::list() const
{
    return *m_list;
}

void TfIrsAnaliz::SorguAc()
{
    // run() has to finish first, since the pages are built from what it leaves in m_list.
    m_list->run(session(), options());
    framework::showReportPreview(waybillListPages(*m_list), framework::PreviewMode::NonModal);
}

TfIrsAnaliz *IrsAnalizAc(core::Session &session, const WaybillListOpening &opening)
{
    auto *form = new TfIrsAnaliz(session);
    framework::openChildWindow(form);
    // Set before FormShow, which is where it is read.
    form->cKodu = opening.cKodu;
    form->FormShow();
    return form;
}

void registerInvoiceReports(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    // The invoice window's opener is registered here as well, so this one call covers both report
    // windows.
    openers.registerOpener(u"FatAnalizAc"_s, &FatAnalizAc);
    openers.registerOpener(u"IrsAnalizAc"_s, &IrsAnalizAc);
}

} // namespace vexa::invoicing
