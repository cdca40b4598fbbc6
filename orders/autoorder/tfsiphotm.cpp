/*
 * Runs the window that lists how much of each stock item to order and turns that list into a new
 * order form. A query ends in SorguAc(), which loads the AutoOrderNeeds object with the query
 * page's conditions, and showListDesign() lays out the grid over the rows of that same object.
 * Marking a row, counting the rows and building the order go through it too, so they work on the
 * same data. Siparis_Ekle() needs its order of calls: check the request, open the order form, add
 * the lines, then total them.
 */
#include "orders/autoorder/tfsiphotm.h"

#include "framework/forms/menuitems.h"
#include "orders/autoorder/autoorderneeds.h"
#include "orders/documents/siparisac.h"
#include "orders/documents/tfsiparis.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/codelookupedit.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/screens/conditionpage.h"
#include "framework/widgets/actiontrigger.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;
using framework::ListReportWindow;

// The double click is wired here while Space is caught by eventFilter(); both end in TmpSec(), so
// a change to how rows are marked belongs there.
const framework::ListReportDeclaration AutoOrderWindow{
    .name = "fSiphOtm",
    .query = "SIPHOTM",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                ListReportButton::gridReport("tbRapor", "Rapor (Liste)"),
                ListReportButton::excel("tbExcel"),
                {"tbDizayn", "Liste Dizaynı", 39, &ListReportWindow::listDesignClick, ButtonRole::Always},
                {},
                ListReportButton::exit("tbCikis", "     Çıkış     ")},
    .listDesign = "L_SIPOTM",
    .groupByBox = true,
    .rowDoubleClick = &TfSiphOtm::cxGrid1DBTableView1DblClick,
};

const QString Chosen = u"SEC"_s;
const QString Given = u"Verilen"_s;

} // namespace

TfSiphOtm::TfSiphOtm(core::Session &session, QWidget *parent)
    : ListReportWindow(session, AutoOrderWindow, parent)
    , m_needs(std::make_shared<AutoOrderNeeds>(session))
{
    // The rows are passed together with the shared pointer to the object they come from, so the
    // base can share its ownership instead of relying on a bare reference.
    setRows(m_needs->rows(), m_needs);

    QWidget *list = listPage();
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(new QLabel(u"C.H.Kodu"_s, list));
    edtBayi = framework::codeLookupEdit(session, list, "edtBayi", u"KART"_s, u"KODU"_s, u"CKP IN ('K','B')"_s);
    edtBayi->setMaximumWidth(160);
    bar->addWidget(edtBayi);
    bar->addWidget(new QLabel(u"Tarih"_s, list));
    aDateEdit1 = new framework::TaDateEdit(list);
    aDateEdit1->setObjectName(u"aDateEdit1"_s);
    aDateEdit1->setMaximumWidth(110);
    bar->addWidget(aDateEdit1);
    edtSec = new QCheckBox(u"İşaretli kayıtları aktar"_s, list);
    edtSec->setObjectName(u"edtSec"_s);
    bar->addWidget(edtSec);
    btnSiparis = new QPushButton(u"Verilen Sipariş Fişi Oluştur"_s, list);
    btnSiparis->setObjectName(u"btnSiparis"_s);
    // In a QDialog an auto-default button can be pressed by Enter from another field; with this
    // off, confirming the account or the date does not start an order.
    btnSiparis->setAutoDefault(false);
    framework::connectHandler(btnSiparis, &QPushButton::clicked, this, &TfSiphOtm::btnSiparisClick);
    bar->addWidget(btnSiparis);
    bar->addStretch(1);
    listLayout().insertLayout(0, bar);
    lblKayitSayisi = new QLabel(list);
    lblKayitSayisi->setObjectName(u"lblKayitSayisi"_s);
    listLayout().addWidget(lblKayitSayisi);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    StokBilgi1 = framework::addMenuItem(*list, *PopupMenu1, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                        [this] { StokBilgi1Click(); });
}

TfSiphOtm::~TfSiphOtm() = default;

// Index 1 selects the alternative in each of the three choices; any other index, including one for
// no selection, falls back to Optimum, Considered and CriticalLevel.
AutoOrderConditions TfSiphOtm::conditions() const
{
    const framework::ConditionPage &page = conditionPage();
    return {.stockFrom = page.text(u"Edit1"_s),
            .stockTo = page.text(u"Edit2"_s),
            .group = page.text(u"Edit5"_s),
            .specialCodes = {page.text(u"edok1"_s), page.text(u"edok2"_s), page.text(u"edok3"_s)},
            .level = page.index(u"StkOpt"_s) == 1 ? TargetLevel::Maximum : TargetLevel::Optimum,
            .waiting = page.index(u"bekleyenSip"_s) == 1 ? WaitingOrders::Ignored : WaitingOrders::Considered,
            .criterion = page.index(u"cbliste"_s) == 1 ? ListCriterion::ComputedQuantity : ListCriterion::CriticalLevel};
}

AutoOrderRequest TfSiphOtm::request() const
{
    return {.date = aDateEdit1->date(), .account = edtBayi->text(), .markedOnly = edtSec->isChecked()};
}

AutoOrderNeeds &TfSiphOtm::needs() const
{
    return *m_needs;
}

void TfSiphOtm::SorguAc()
{
    // Loading comes first because the label counts the rows this call leaves behind.
    m_needs->load(conditions());
    lblKayitSayisi->setText(u"Kayıt Sayısı : "_s
                            + platform::DisplayFormatter::formatNumber(qint64(m_needs->rows().recordCount()), u",0"_s));
}

void TfSiphOtm::showListDesign()
{
    applyListDesign();
    framework::GridLevel &shown = level();
    // The design's columns are copied out before clearColumns() drops them. The mark column is
    // skipped in any letter case, so a design that already holds it does not show it twice:
    // STOKKOD, SEC, XSIPMIKTAR becomes SEC, STOKKOD, XSIPMIKTAR.
    std::vector<framework::GridColumn> designed;
    for (int i = 0; i < shown.columnCount(); ++i)
        if (shown.column(i).fieldName.compare(Chosen, Qt::CaseInsensitive) != 0)
            designed.push_back(shown.column(i));
    shown.clearColumns();
    shown.addColumn(Chosen, u"Seçim"_s, 45);
    for (const framework::GridColumn &column : designed)
        shown.addColumn(column.fieldName) = column;
    const int quantity = shown.findColumn(u"XSIPMIKTAR"_s, framework::GridLevel::NameMatch::IgnoreCase);
    // A design may leave the quantity column out; the index is then negative and nothing is
    // highlighted.
    if (quantity >= 0) {
        framework::GridColumn &highlighted = shown.column(quantity);
        highlighted.background = QColor(Qt::red);
        highlighted.foreground = QColor(Qt::black);
        QFont bold;
        bold.setBold(true);
        highlighted.font = bold;
    }
    showLevel();
    if (QTableView *view = grid().view(shown)) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area Qt reports this position in viewport coordinates, so mapping it
        // through the view itself would shift the menu by the size of the headers.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
    }
}

void TfSiphOtm::btnSiparisClick()
{
    Siparis_Ekle(Given);
}

void TfSiphOtm::Siparis_Ekle(const QString &cSipFisTuru)
{
    const AutoOrderRequest order = request();
    // The check runs before the form is opened, so a refused request leaves no empty order behind.
    // Its result is not used, so it can stop this method only by throwing.
    m_needs->checkRequest(order, this);
    Tfsiparis *form = siparisAc(session(), {.lyeni = true, .SenderForm = this, .cFisTuru = cSipFisTuru});
    if (!form)
        return;
    m_needs->addLines(form->document(), order, cSipFisTuru);
    // The total has to follow addLines(), or it would miss the new lines; if addLines() throws,
    // this step is skipped and the form stays open.
    form->sipHesapla();
}

void TfSiphOtm::TmpSec()
{
    m_needs->toggle();
}

void TfSiphOtm::StokBilgi1Click()
{
    platform::MemoryDataset &rows = m_needs->rows();
    // Without rows there is no current record whose stock code could be read.
    if (rows.isEmpty())
        return;
    stock::stokbilgiAc(session(), {.cStokKod = rows.fieldByName(u"STOKKOD"_s).asString().trimmed()});
}

void TfSiphOtm::cxGrid1DBTableView1DblClick()
{
    TmpSec();
}

bool TfSiphOtm::eventFilter(QObject *watched, QEvent *event)
{
    // Space on a row marks it (cxGrid1DBTableView1KeyDown).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        framework::runControlEvent([this] { TmpSec(); });
        // Returning true keeps the key from the view, which would otherwise apply its own handling
        // of Space to the selection.
        return true;
    }
    return ListReportWindow::eventFilter(watched, event);
}

TfSiphOtm *SiphOtmAc(core::Session &session)
{
    auto *form = new TfSiphOtm(session);
    framework::openChildWindow(form);
    form->FormShow();
    return form;
}

void registerAutoOrderWindow(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"SiphOtmAc"_s, &SiphOtmAc);
}

} // namespace vexa::orders
