/*
 * Runs one listing window in three modes: the inventory, the summary balance list and the detailed
 * one. The opening flags fix the mode in the constructor, FormShow fits the condition page to it,
 * and options() turns that page into a StockBalanceOptions. SorguAc hands those to the
 * StockBalanceList, whose rows feed the grid, the record count and the report, so the report shows
 * the last listing and does not compute a new one. FormShow has to come before a listing, because
 * it fills the method combo that options() reads by index.
 */
#include "stock/balancelist/tfstokbakiyesor.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/progress/progresswindow.h"
#include "framework/report/reportpreview.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/displayformatter.h"
#include "platform/data/memorydataset.h"
#include "platform/report/pagemodel.h"
#include "stock/balancelist/balancelistreport.h"
#include "stock/balancelist/stockbalancelist.h"
#include "stock/stockconditions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

// The three modes differ only in their grid design, so a button or caption changed here changes in
// all of them.
framework::ListReportDeclaration declaration(const char *listDesign)
{
    return {
        .name = "fStokBakiyeSor",
        .query = "STOKBAKIYESOR",
        .queryCaption = " Sorgu ",
        .listCaption = " Liste ",
        .buttons = {ListReportButton::list("tbListe", "&Liste"),
                    {},
                    {"tbRapor1", "Rapor", 10, &TfStokBakiyeSor::tbRapor1Click},
                    ListReportButton::excel("tbRapor3"),
                    ListReportButton::listDesign("tbdizayn"),
                    {},
                    ListReportButton::exit("tbCikis")},
        .listDesign = listDesign,
        .indicator = true,
    };
}

// These live at namespace scope, so the reference declarationOf() returns stays valid while the
// program runs.
const framework::ListReportDeclaration InventoryWindow = declaration("L_STOKB1");
const framework::ListReportDeclaration SummaryWindow = declaration("L_STOKB2");
const framework::ListReportDeclaration DetailWindow = declaration("L_STOKB3");

// The inventory flag wins: with both flags set lDetay has no effect, and with neither the summary
// is chosen.
const framework::ListReportDeclaration &declarationOf(const StockBalanceOpening &o)
{
    return o.lEnvanter ? InventoryWindow : o.lDetay ? DetailWindow : SummaryWindow;
}

} // namespace

StockBalanceOpening StockBalanceOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(StockBalanceOpening{.lEnvanter = a.flag(u"lEnvanter"_s), .lDetay = a.flag(u"lDetay"_s)});
}

// lDetay is cleared for an inventory, in line with declarationOf(), so at most one of the window's
// two flags is true.
TfStokBakiyeSor::TfStokBakiyeSor(core::Session &session, const StockBalanceOpening &opening, QWidget *parent)
    : ListReportWindow(session, declarationOf(opening), parent)
    , lEnvanter(opening.lEnvanter)
    , lDetay(!opening.lEnvanter && opening.lDetay)
    , cListe(QLatin1String(declarationOf(opening).listDesign))
    , m_list(std::make_shared<StockBalanceList>(session, opening.lEnvanter))
{
    // The rows belong to the list, so the shared pointer goes along with the reference to them.
    setRows(m_list->rows(), m_list);
    lblKayitSay = new QLabel(listPage());
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    listLayout().addWidget(lblKayitSay);
}

TfStokBakiyeSor::~TfStokBakiyeSor() = default;

QString TfStokBakiyeSor::cDovAdi() const
{
    return m_list->currencyName();
}

StockBalanceList &TfStokBakiyeSor::list() const
{
    return *m_list;
}

// The order of the method entries is a contract with options(): entry 1 is the average in the
// inventory but the movements in a balance list, and entry 2, FIFO, exists only in the inventory.
// A new method has to be added in both places.
void TfStokBakiyeSor::FormShow()
{
    ListReportWindow::FormShow();
    setWindowTitle(lEnvanter ? u"Stok Envanter"_s : u"Stok Bakiye Listesi"_s);
    framework::ConditionPage &page = conditionPage();
    page.setText(u"Edit13"_s, session().slot<core::Formats>().DovKod1);
    auto &methods = page.control<QComboBox>(u"ComboBox4"_s);
    methods.clear();
    if (lEnvanter)
        methods.addItems({u"Stok Kart Alış/Satış"_s, u"Stok Hareket(Ortalama)"_s, u"Stok Hareket(FIFO)"_s});
    else
        methods.addItems({u"Stok Kart Alış/Satış"_s, u"Stok Hareket"_s});
    methods.setCurrentIndex(0);
    // Disabling and hiding only guide the user; options() and SorguAc check the mode again before
    // they use these controls.
    page.control<QComboBox>(u"ComboBox3"_s).setEnabled(!lEnvanter);
    page.control<QGroupBox>(u"RadioGroup1"_s).setEnabled(lEnvanter);
    page.setLineVisible(u"chkKDVHar"_s, lEnvanter);
    page.setLineVisible(u"CheckBox1"_s, lEnvanter);
}

StockBalanceOptions TfStokBakiyeSor::options() const
{
    const framework::ConditionPage &page = conditionPage();
    // Trimming makes a field of spaces count as empty, which adds no condition.
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    StockBalanceOptions o;
    o.inventory = lEnvanter;
    // Runs before the assignments below, so where both set a field the later one stands.
    readStockConditions(page, o);
    o.code3From = text("Edit33");
    o.code3To = text("Edit34");
    o.code4From = text("Edit44");
    o.code4To = text("Edit45");
    o.movementCodeFrom = text("Edit11");
    o.movementCodeTo = text("Edit12");
    o.group = text("Edit9");
    o.supplier = text("tedarikci");
    // The text is trimmed before it is cut, so " Hxx" gives "H" and an empty field stays empty.
    o.cardKind = text("Edit10").left(1);
    o.brand = text("marka");
    o.warranty = text("ComboBox5");
    o.withZeroBalances = text("ComboBox2") == u"E"_s;
    o.criticalOnly = !lEnvanter && text("ComboBox3") == u"E"_s;
    o.order = page.index(u"ComboBox1"_s) == 1 ? BalanceOrder::Name : BalanceOrder::Code;
    o.currency = text("Edit13");
    o.rateDate = lEnvanter && page.index(u"RadioGroup1"_s) == 1 ? RateDate::Today : RateDate::Movement;
    // The same index means different methods in the two modes; an index not named here falls back
    // to CardPrice.
    const int method = page.index(u"ComboBox4"_s);
    if (lEnvanter)
        o.method = method == 2 ? BalanceMethod::Fifo : method == 1 ? BalanceMethod::Average : BalanceMethod::CardPrice;
    else
        o.method = method == 1 ? BalanceMethod::Movements : BalanceMethod::CardPrice;
    o.withoutVat = lEnvanter && page.isChecked(u"chkKDVHar"_s);
    return o;
}

void TfStokBakiyeSor::SorguAc()
{
    framework::ConditionPage &page = conditionPage();
    // Written back before options() reads the page, so " usd" is listed, and shown to the user, as
    // "USD".
    page.setText(u"Edit13"_s, page.text(u"Edit13"_s).trimmed().toUpper());
    const StockBalanceOptions o = options();
    // A grid design without this column gives a negative index and is left alone.
    if (const int column = level().findColumn(u"SMMALIYET"_s); column >= 0) {
        level().column(column).visible = lEnvanter && page.isChecked(u"CheckBox1"_s);
        showLevel();
    }
    const auto progress = framework::ShowProgress(this, windowTitle());
    // A blank or unknown currency throws here; the count below is then not touched and still
    // matches the rows kept from the last listing.
    m_list->load(o, *progress);
    lblKayitSay->setText(u"Kayıt Sayısı : "_s
                         + platform::DisplayFormatter::formatNumber(qint64(m_list->rows().recordCount()), u",0"_s));
}

void TfStokBakiyeSor::tbRapor1Click()
{
    // The name comes from the last listing, not from the currency field, so the title fits the
    // amounts even after the field was edited. The cost checkbox, however, is read at the click:
    // the report follows it at once, the grid column only at the next listing.
    const QString title = (lEnvanter ? u"Stok Envanter ("_s : u"Stok Bakiye Listesi ("_s) + cDovAdi() + u')';
    platform::MemoryDataset &rows = m_list->rows();
    const platform::report::PageModel pages =
        lEnvanter ? inventoryPages(rows, title, conditionPage().isChecked(u"CheckBox1"_s)) : balanceListPages(rows, title, lDetay);
    framework::showReportPreview(pages, framework::PreviewMode::NonModal);
}

TfStokBakiyeSor *StokBakiyeSorAc(core::Session &session, const StockBalanceOpening &opening)
{
    auto *form = new TfStokBakiyeSor(session, opening);
    framework::openChildWindow(form);
    // The constructor leaves the caption and the method combo unset, so this call is needed before
    // the window can be used.
    form->FormShow();
    return form;
}

} // namespace vexa::stock
