/*
 * Shows consignment balances and the lines behind them on two pages fed from one set of
 * conditions. The base window holds the balance list; the second query, its level and its grid
 * live in Private and are set up in the constructor on a page that starts hidden. KonsinyeSorgu
 * reads both lists and is reached from FormShow and SorguAc. The list button reveals the second
 * page, and going back hides it again. The opening function must store the presets before
 * FormShow, which reads the data at once.
 */
#include "stock/depots/tfstokkonsinye.h"

#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/listquery.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/depots/depotbalances.h"

#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// The list and exit buttons name this class's own handlers instead of the ready-made ones, since
// both also have to show or hide the second page.
const framework::ListReportDeclaration ConsignmentWindow{
    .name = "fStokKonsinye",
    .query = "STOKKONSINYE",
    .pageControl = "cxPageControl1",
    .listPage = "cxTabSheet2",
    .listCaption = "Konsinye Bakiye",
    .buttons = {{"tbListe", "Liste", 10, &TfStokKonsinye::tbListeClick, ButtonRole::List},
                {},
                ListReportButton::gridReport("tbrapor1", " Konsinye Liste "),
                {},
                {"tbcikis", "Çıkış", 0, &TfStokKonsinye::tbcikisClick, ButtonRole::Exit}},
    .columns = {{"STOKKOD", "Stok Kodu", 100},
                {"CINSI", "Stok Adı", 200},
                {"KODU", "C.H.Kodu", 90},
                {"FIRMA", "Firma Adı", 200},
                {"CMIKTAR", "Verilen", 85, true},
                {"GMIKTAR", "Alınan", 85, true},
                {"BAKIYE", "Bakiye", 85, true}},
};

const struct
{
    const char *field;
    const char *caption;
    int width;
} LineColumns[] = {{"STOKKOD", "Stok Kodu", 100}, {"CINSI", "Stok Adı", 200}, {"KODU", "C.H.Kodu", 90},
                   {"FIRMA", "Firma Adı", 200},   {"TARIH", "Tarih", 80},     {"FISTURU", "Fiş Türü", 110},
                   {"MIKTAR", "Miktar", 85}};

/// The quantities of `rows` in the session's quantity decimals.
void formatQuantities(platform::Dataset &rows, const QString &format, std::initializer_list<const char *> fields)
{
    for (const char *name : fields)
        rows.fieldByName(QLatin1String(name)).setDisplayFormat(format);
}

} // namespace

// Declaration order matters: lines comes first because linesLevel is constructed on it, and
// destruction runs in reverse, so the level goes before its dataset. linesGrid is a plain pointer
// to a widget under cxTabSheet3, which the window's destructor deletes by hand.
struct TfStokKonsinye::Private
{
    explicit Private(core::Session &session)
        : lines(session.DBConn)
        , linesLevel(u"cxGrid2DBTableView1"_s, lines)
    {
    }

    platform::QueryDataset lines;
    framework::GridLevel linesLevel;
    framework::DataGrid *linesGrid = nullptr;
};

ConsignmentOpening ConsignmentOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ConsignmentOpening{.cKodu = a.text(u"cKodu"_s), .cStokKod = a.text(u"cStokKod"_s)});
}

TfStokKonsinye::TfStokKonsinye(core::Session &session, QWidget *parent)
    : ListReportWindow(session, ConsignmentWindow, parent)
    , d(std::make_unique<Private>(session))
{
    for (const auto &c : LineColumns)
        d->linesLevel.addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    cxTabSheet3 = new QWidget(pageControl());
    cxTabSheet3->setObjectName(u"cxTabSheet3"_s);
    auto *layout = new QVBoxLayout(cxTabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    d->linesGrid = new framework::DataGrid(cxTabSheet3);
    d->linesGrid->setObjectName(u"cxGrid2"_s);
    layout->addWidget(d->linesGrid);
    d->linesGrid->setLevel(&d->linesLevel);
    // addTab returns the new page's index, which is used at once to hide the page until
    // tbListeClick shows it.
    pageControl()->setTabVisible(pageControl()->addTab(cxTabSheet3, u"Konsinye Liste"_s), false);

    // The sums take their format from the level's columns, separately from the row values, whose
    // format KonsinyeSorgu sets on the fields after each read.
    const QString quantity = framework::numberFormat(session.slot<core::Formats>().StkMikDec);
    for (const char *name : {"CMIKTAR", "GMIKTAR", "BAKIYE"})
        level().column(level().findColumn(QLatin1String(name))).summaryFormat = quantity;
}

TfStokKonsinye::~TfStokKonsinye()
{
    // The grid goes before the level and the lines it shows.
    delete d->linesGrid;
}

platform::QueryDataset &TfStokKonsinye::lines() const
{
    return d->lines;
}

framework::GridLevel &TfStokKonsinye::linesLevel() const
{
    return d->linesLevel;
}

void TfStokKonsinye::FormShow()
{
    ListReportWindow::FormShow();
    if (!cKodu.isEmpty())
        conditionPage().setText(u"cbKodu"_s, cKodu);
    if (!cStokKod.isEmpty())
        conditionPage().setText(u"cbStokKod"_s, cStokKod);
    // Comes last because the query reads the condition page: run any earlier, the first lists
    // would ignore the presets.
    KonsinyeSorgu();
}

ConsignmentOptions TfStokKonsinye::options() const
{
    const framework::ConditionPage &page = conditionPage();
    const auto text = [&page](const char *name) { return page.text(QLatin1String(name)).trimmed(); };
    return {.account = text("cbKodu"), .stock = text("cbStokKod"), .group = text("cbsGrupKod")};
}

void TfStokKonsinye::KonsinyeSorgu()
{
    // One snapshot of the conditions serves both statements, so the balances and the single lines
    // answer to the same filter.
    const ConsignmentOptions o = options();
    const QString quantity = framework::numberFormat(session().slot<core::Formats>().StkMikDec);
    const framework::SqlStatement balances = consignmentBalanceStatement(o);
    openQuery(balances.sql, balances.params);
    formatQuantities(query(), quantity, {"CMIKTAR", "GMIKTAR", "BAKIYE"});
    const framework::SqlStatement lines = consignmentLinesStatement(o);
    // From the second read on, the dataset still holds the previous result, so it is closed before
    // its statement is replaced.
    d->lines.close();
    d->lines.setSql(lines.sql, lines.params);
    framework::openListQuery(d->lines);
    formatQuantities(d->lines, quantity, {"MIKTAR"});
}

void TfStokKonsinye::SorguAc()
{
    KonsinyeSorgu();
}

void TfStokKonsinye::tbListeClick()
{
    listClick();
    pageControl()->setTabVisible(pageControl()->indexOf(cxTabSheet3), true);
    pageControl()->setCurrentWidget(listPage());
}

void TfStokKonsinye::tbcikisClick()
{
    // Taken before exitClick, which may change what showsQuery answers. When showsQuery is true at
    // this point, nothing of the window is touched after exitClick.
    const bool back = !showsQuery();
    exitClick();
    if (back)
        pageControl()->setTabVisible(pageControl()->indexOf(cxTabSheet3), false);
}

TfStokKonsinye *StokKonsinyeAc(core::Session &session, const ConsignmentOpening &opening)
{
    auto *form = new TfStokKonsinye(session);
    form->cKodu = opening.cKodu.trimmed();
    form->cStokKod = opening.cStokKod.trimmed();
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

} // namespace vexa::stock
