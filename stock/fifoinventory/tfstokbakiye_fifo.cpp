/*
 * Puts the FIFO inventory behind a report window: the conditions are read into options, the
 * inventory computes its rows, and the grid shows that same dataset. The constructor makes the
 * fields and hands the dataset to the base window together with a shared pointer to its owner.
 * SorguAc carries a run from start to finish and updates the count and the caption afterwards. A
 * double click leads from a row to the stock's status window, and the opening function is
 * registered by name.
 */
#include "stock/fifoinventory/tfstokbakiye_fifo.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/windowhost.h"
#include "framework/progress/progresswindow.h"
#include "framework/screens/conditionpage.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/turkishtext.h"
#include "stock/fifoinventory/fifoinventory.h"
#include "stock/status/tfstokbilgi.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::stock {

namespace {

using framework::ListReportButton;

const framework::ListReportDeclaration FifoInventoryWindow{
    .name = "fStokBakiye_Fifo",
    .query = "STOKBAKIYE_FIFO",
    .buttons = {ListReportButton::list("tbListe"), {}, ListReportButton::gridReport("tbRapor1"), ListReportButton::excel("tbExcel"),
                // The list design may be changed before a first run as well.
                {"ToolButton1", "Liste Dizaynı", 39, &framework::ListReportWindow::listDesignClick, framework::ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_STOKFIFO",
    .rowDoubleClick = &TfStokBakiye_Fifo::cxGrid1DBTableView1DblClick,
};

} // namespace

TfStokBakiye_Fifo::TfStokBakiye_Fifo(core::Session &session, QWidget *parent)
    : ListReportWindow(session, FifoInventoryWindow, parent)
    , m_inventory(std::make_shared<FifoInventory>())
{
    // The fields are made before the dataset is handed over, so the grid has columns even before a
    // first run. The shared pointer goes along because the dataset lives inside the inventory and
    // must not outlast it.
    m_inventory->makeFields(session);
    setRows(m_inventory->rows(), m_inventory);
    lblKayitSay = new QLabel(listPage());
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    listLayout().addWidget(lblKayitSay);
}

TfStokBakiye_Fifo::~TfStokBakiye_Fifo() = default;

void TfStokBakiye_Fifo::FormShow()
{
    ListReportWindow::FormShow();
    // Set after the base call, so that the defaults cannot overwrite it. A run without a currency
    // is refused, and this gives the user one to start with.
    conditionPage().setText(u"Edit13"_s, session().slot<core::Formats>().DovKod1);
    setWindowTitle(fifoInventoryCaption());
}

FifoInventoryOptions TfStokBakiye_Fifo::options() const
{
    const framework::ConditionPage &page = conditionPage();
    FifoInventoryOptions o;
    o.depot = page.text(u"edtDepoKod"_s).trimmed();
    o.shelf = page.text(u"edtRafKodu"_s).trimmed();
    o.stock = {page.text(u"Edit3"_s).trimmed(), page.text(u"Edit4"_s).trimmed()};
    o.from = page.date(u"aDateEdit3"_s);
    o.to = page.date(u"aDateEdit4"_s);
    // The control names follow no regular sequence, so each from and to pair is spelled out, in
    // the order OK1 to OK4.
    const char *const special[4][2] = {{"Edit5", "Edit6"}, {"Edit7", "Edit8"}, {"Edit33", "Edit34"}, {"Edit44", "Edit45"}};
    for (int i = 0; i < 4; ++i)
        o.special[i] = {page.text(QLatin1String(special[i][0])).trimmed(), page.text(QLatin1String(special[i][1])).trimmed()};
    o.movementSpecial = {page.text(u"Edit11"_s).trimmed(), page.text(u"Edit12"_s).trimmed()};
    o.group = page.text(u"Edit9"_s).trimmed();
    o.cardType = page.text(u"Edit10"_s).trimmed();
    o.supplier = page.text(u"tedarikci"_s).trimmed();
    o.byName = page.index(u"ComboBox1"_s) == 1;
    o.currency = page.text(u"Edit13"_s).trimmed();
    o.withoutVat = page.isChecked(u"chkKDVHar"_s);
    o.ratesToday = page.index(u"RadioGroup1"_s) == 1;
    return o;
}

const FifoInventory &TfStokBakiye_Fifo::inventory() const
{
    return *m_inventory;
}

void TfStokBakiye_Fifo::SorguAc()
{
    framework::ConditionPage &page = conditionPage();
    // Written back to the page before options() reads it, so the run uses the same upper-case code
    // that the user sees.
    page.setText(u"Edit13"_s, platform::turkish::toUpper(page.text(u"Edit13"_s).trimmed()));
    const FifoInventoryOptions o = options();
    {
        // The block ends the progress display before the label and title change. A run that ends
        // in an exception never reaches those lines, so the count and caption still describe the
        // rows on show.
        const auto progress = framework::ShowProgress(this, fifoInventoryCaption());
        m_inventory->run(session(), o, *progress);
    }
    lblKayitSay->setText(u"Kayıt Sayısı : "_s
                         + platform::DisplayFormatter::formatNumber(qint64(m_inventory->rows().recordCount()), u",0"_s));
    setWindowTitle(fifoInventoryCaption(o.from, o.to));
}

void TfStokBakiye_Fifo::cxGrid1DBTableView1DblClick()
{
    const platform::MemoryDataset &rows = m_inventory->rows();
    // An empty list has no current row to take a stock code from.
    if (rows.isEmpty())
        return;
    stokbilgiAc(session(), StockStatusOpening{.cStokKod = rows.fieldByName(u"STOKKOD"_s).asString()});
}

TfStokBakiye_Fifo *StokBakiye_FifoAc(core::Session &session)
{
    auto *form = new TfStokBakiye_Fifo(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

void registerFifoInventory(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"StokBakiye_FifoAc"_s, &StokBakiye_FifoAc);
}

} // namespace vexa::stock
