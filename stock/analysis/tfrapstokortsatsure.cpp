/*
 * Shows the average selling time per item in a list window driven by a page of conditions. SorguAc
 * turns the conditions into options, checks the period and has the list object reload its dataset.
 * That dataset is handed to the window once, at construction, so a new listing needs no new
 * binding. The registered factory builds the window and then calls FormShow to preset the
 * conditions.
 */
#include "stock/analysis/tfrapstokortsatsure.h"

#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/formclasses.h"
#include "framework/progress/progresswindow.h"
#include "framework/screens/conditionpage.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/analysis/salesduration.h"
#include "stock/analysis/salesdurationmessages.h"
#include "stock/status/tfstokbilgi.h"
#include "stock/stockconditions.h"

namespace vexa::stock {

namespace {

using namespace Qt::Literals::StringLiterals;
using framework::ListReportButton;

// The column names have to match the field names of the SalesDurationList dataset, since these are
// the rows the window is given.
const framework::ListReportDeclaration SalesDurationWindow{
    .name = "frapstokortsatsure",
    .query = "STOK_ORTSATSURE",
    .pageControl = "cxPageControl1",
    .buttons = {ListReportButton::list("tbListe"), {}, {"tbRapor1", "Rapor", 10, &Tfrapstokortsatsure::tbRapor1Click},
                ListReportButton::excel("tbRapor2", "Excel Dökümü"), ListReportButton::exit("tbCikis", "Çıkış")},
    .columns = {{"STOKKOD", "Stok Kod", 100},
                {"CINSI", "Stok Adı", 180},
                {"XSTOKBAKIYE", "Stok Bakiye", 80},
                {"BASTAR", "Baş. Tar.", 90},
                {"BITTAR", "Bit.Tar.", 90},
                {"FTC", "Toplam Satış", 80},
                {"FGUN", "Dönem Gün", 70},
                {"FSURE", "Satış Süresi", 75},
                {"FARAGUN", "Stoksuz Günler", 85}},
    .indicator = true,
    .rowDoubleClick = &Tfrapstokortsatsure::cxGrid1DBTableView1DblClick,
};

} // namespace

Tfrapstokortsatsure::Tfrapstokortsatsure(core::Session &session, QWidget *parent)
    : ListReportWindow(session, SalesDurationWindow, parent)
    , m_list(std::make_shared<SalesDurationList>(session))
{
    // The shared pointer goes along with the reference, so the holder of the rows can keep their
    // owner alive too.
    setRows(m_list->rows(), m_list);
}

Tfrapstokortsatsure::~Tfrapstokortsatsure() = default;

SalesDurationOptions Tfrapstokortsatsure::options() const
{
    const framework::ConditionPage &page = conditionPage();
    SalesDurationOptions o;
    readPeriodCardConditions(page, o);
    // Only an exact "E" includes items with zero balance; any other text, empty included, leaves
    // them out.
    o.withZeroBalance = page.text(u"ComboBox2"_s) == u"E"_s;
    return o;
}

SalesDurationList &Tfrapstokortsatsure::list() const
{
    return *m_list;
}

void Tfrapstokortsatsure::FormShow()
{
    ListReportWindow::FormShow();
    // Set after the base has run, so the working date is what stays in the field.
    conditionPage().setDate(u"aDateEdit2"_s, session().Bugun);
}

void Tfrapstokortsatsure::SorguAc()
{
    const SalesDurationOptions o = options();
    // The day count needs both ends of the period. Abort leaves before load is reached, so the
    // last list is untouched.
    if (!o.from.isValid() || !o.to.isValid()) {
        core::UyariGoster(messages::SalesDurationPeriodMissing);
        throw platform::Abort();
    }
    const auto progress = framework::ShowProgress(this, windowTitle());
    m_list->load(o, *progress);
}

void Tfrapstokortsatsure::tbRapor1Click()
{
    titledGridReportClick();
}

void Tfrapstokortsatsure::cxGrid1DBTableView1DblClick()
{
    platform::MemoryDataset &rows = m_list->rows();
    // The empty test comes first because the stock code below is read from the current row, which
    // an empty dataset does not have.
    if (rows.isEmpty() || !core::MenuYetkisi(session(), u"M_STOK_KARTLARI"_s, core::Notify::Silent))
        return;
    stokbilgiAc(session(), {.cStokKod = rows.fieldByName(u"STOKKOD"_s).asString()});
}

void registerSalesDuration(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(u"Tfrapstokortsatsure"_s, [](core::Session &session) {
        auto *form = new Tfrapstokortsatsure(session);
        form->FormShow();
        return form;
    });
}

} // namespace vexa::stock
