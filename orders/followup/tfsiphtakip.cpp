/*
 * Runs the order tracking window: the condition page is gathered into options, SorguAc loads the
 * TrackingList with them, and the grid, its menu and its buttons act on the rows of that list. The
 * list holds the rows, the current order and the chosen lines, so the handlers ask it rather than
 * the grid and pass what they get to other windows. The opener has to set the kind, order and
 * project before it calls FormShow, which fits the title, the menu and the project condition to
 * them. The end of the code registers the openers by name.
 */
#include "orders/followup/tfsiphtakip.h"

#include "framework/forms/menuitems.h"
#include "orders/approval/approvalmessages.h"
#include "orders/approval/siparisonaymail.h"
#include "orders/documents/siparisac.h"
#include "orders/followup/followupmessages.h"
#include "orders/followup/ordertransfer.h"
#include "orders/followup/tfsiphtakip2.h"
#include "orders/followup/tfsiphtakip3.h"
#include "orders/followup/tfsiphtakip4.h"
#include "orders/followup/tfsiphtakip5.h"
#include "orders/followup/trackinglist.h"

#include "accounts/card/tfcarikart2.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/export/cxgridexport.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/gridsearch.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/report/gridreport.h"
#include "framework/screens/conditionpage.h"
#include "framework/skin/skin.h"
#include "framework/widgets/controlevent.h"
#include "invoicing/kinds/slipkinds.h"
#include "invoicing/waybillform/irsaliyeac.h"
#include "invoicing/waybills/waybillkinds.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

using framework::ButtonRole;
using framework::ListReportButton;

// A value as well as a caption: cFisTuru is compared with it to choose rights and menu entries,
// and cFisTuru is also put into the window title. A kind that differs from it by a single letter
// is treated as a received order.
const QString Given = u"Verilen"_s;
const QString Received = u"Alınan"_s;
const QString ReportTitle = u"Sipariş Takibi"_s;

// A double click on a row runs TmpSec, as the space key does in eventFilter. The name in
// listDesign is also the one tbdizaynClick passes to the design editor, so the design edited is
// the design shown.
const framework::ListReportDeclaration TrackingWindow{
    .name = "fsiphtakip",
    .query = "SIPHTAKIP",
    .buttons = {ListReportButton::list("tbListe"),
                {},
                {"tbRapor1", "Rapor", 10, &Tfsiphtakip::tbRapor1Click, ButtonRole::Result},
                {"tbRapor3", "Excel", 39, &Tfsiphtakip::tbRapor3Click, ButtonRole::Result},
                {"tbSec", "T.Seç", 2, &Tfsiphtakip::TopluSecClick, ButtonRole::Result},
                {"tbKaldir", "T.Kaldır", 6, &Tfsiphtakip::TopluKaldirClick, ButtonRole::Result},
                {"tbdizayn", "Liste Dizaynı", 39, &Tfsiphtakip::tbdizaynClick, ButtonRole::Result},
                ListReportButton::exit("tbCikis")},
    .listDesign = "L_SIPDET3",
    .indicator = true,
    .groupByBox = true,
    .rowDoubleClick = &Tfsiphtakip::TmpSec,
};

/// Whether the list design of `level` shows `column`; else `missing` is told.
bool designShows(const framework::GridLevel &level, const QString &column, const QString &missing)
{
    // A negative index means that the design has no such column.
    if (framework::CxGridKolonBul(level, column) >= 0)
        return true;
    core::UyariGoster(missing);
    return false;
}

} // namespace

Tfsiphtakip::Tfsiphtakip(core::Session &session, QWidget *parent)
    : ListReportWindow(session, TrackingWindow, parent)
    , m_list(std::make_shared<TrackingList>(session))
{
    // The rows belong to m_list, so the shared pointer is passed along with them.
    setRows(m_list->rows(), m_list);
    const AllColumnsSearch search = addAllColumnsSearch();
    aramatext = search.text;
    btnSonrakiniBul = search.next;
    lblKayitSay = new QLabel(listPage());
    lblKayitSay->setObjectName(u"lblKayitSay"_s);
    search.row->addWidget(lblKayitSay);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    // The shortcuts given in this menu are provisional: FormShow takes them away again from the
    // entries it hides.
    SipariOnay1 = framework::addMenuItem(*this, *PopupMenu1, u"Sipariş Onay"_s, u"SipariOnay1"_s, Qt::Key_F3,
                                         [this] { SipariOnay1Click(); });
    SipariRed1 = framework::addMenuItem(*this, *PopupMenu1, u"Sipariş Red"_s, u"SipariRed1"_s, {},
                                        [this] { SipariRed1Click(); });
    PopupMenu1->addSeparator();
    // The inner lambda holds copies of kind and caption, because the action is triggered long
    // after this constructor has returned. One helper thus serves the four transfers, which differ
    // only in name, caption and kind.
    const auto transferItem = [&](const char *name, const QString &caption, TransferKind kind) {
        return framework::addMenuItem(*this, *PopupMenu1, caption, QLatin1String(name), {},
                                      [this, kind, caption] { transfer(kind, caption); });
    };
    VerilenSiparisOlustur1 = transferItem("VerilenSiparisOlustur1", u"Verilen Sipariş Oluştur"_s, TransferKind::GivenOrder);
    VerilenIthalatSiparisiOlustur1 = transferItem("VerilenIthalatSiparisiOlustur1", u"Verilen İthalat Siparişi Oluştur"_s,
                                                  TransferKind::GivenImportOrder);
    SatisIrsaliyesiOlustur1 =
        transferItem("SatisIrsaliyesiOlustur1", u"Satış İrsaliyesi Oluştur"_s, TransferKind::SalesWaybill);
    AlisIrsaliyesiOlustur1 = transferItem("AlisIrsaliyesiOlustur1", u"Alış İrsaliyesi Oluştur"_s, TransferKind::PurchaseWaybill);
    KarsiSiparisListesi1 = framework::addMenuItem(*this, *PopupMenu1, u"Karşı Sipariş Listesi"_s,
                                                  u"KarsiSiparisListesi1"_s, {}, [this] { KarsilananSipClick(); });
    PopupMenu1->addSeparator();
    Sipari1 = framework::addMenuItem(*this, *PopupMenu1, u"Sipariş Fişi"_s, u"Sipari1"_s, Qt::Key_F9,
                                     [this] { Sipari1Click(); });
    lgiliFaturaveyarsaliye1
        = framework::addMenuItem(*this, *PopupMenu1, u"İlgili Fatura veya İrsaliye"_s, u"lgiliFaturaveyarsaliye1"_s, {},
                                 [this] { lgiliFaturaveyarsaliye1Click(); });
    CariKart2 = framework::addMenuItem(*this, *PopupMenu1, u"Cari Kart"_s, u"CariKart2"_s, Qt::Key_F5,
                                       [this] { CariKart2Click(); });
    StokKart1 = framework::addMenuItem(*this, *PopupMenu1, u"Stok Bilgi"_s, u"StokKart1"_s, Qt::Key_F8,
                                       [this] { StokKart1Click(); });
    SipariBilgileri1 = framework::addMenuItem(*this, *PopupMenu1, u"Sipariş İşlem Takibi"_s, u"SipariBilgileri1"_s, {},
                                              [this] { SipariBilgileri1Click(); });
}

Tfsiphtakip::~Tfsiphtakip() = default;

TrackingList &Tfsiphtakip::list() const
{
    return *m_list;
}

TrackingListOptions Tfsiphtakip::options() const
{
    const framework::ConditionPage &page = conditionPage();
    TrackingListOptions o{.fisTuru = cFisTuru};
    // An index of -1, no selection, is raised to 0, the first state. The index is cast directly,
    // so the values of TrackingState and the entries of the combo box have to keep the same order.
    o.state = TrackingState(std::max(page.index(u"cmb"_s), 0));
    o.account = page.text(u"edtBayi"_s).trimmed();
    o.from = page.date(u"aDateEdit1"_s);
    o.to = page.date(u"aDateEdit2"_s);
    o.depot = page.text(u"edtDepokod"_s).trimmed();
    o.stock = page.text(u"edtStok"_s).trimmed();
    o.documentNo = page.text(u"edtEvrakno"_s).trimmed();
    o.orderStatus = page.text(u"edtSipDurum"_s).trimmed();
    o.stockGroup = page.text(u"edtSgrup1"_s).trimmed();
    o.special1 = page.text(u"edok1"_s).trimmed();
    o.special2 = page.text(u"edok2"_s).trimmed();
    // Empty or non-numeric text becomes 0. FormShow likewise fills this condition only for a
    // project number above 0.
    o.project = page.text(u"edtPrjNo"_s).trimmed().toDouble();
    o.accountGroup = page.text(u"edtGrupKod"_s).trimmed();
    // The order comes from the opener and not from the page, so it goes into each query of this
    // window whatever the user enters.
    o.sipno = nSipNo;
    return o;
}

void Tfsiphtakip::FormShow()
{
    ListReportWindow::FormShow();
    core::Session &s = session();
    framework::ConditionPage &page = conditionPage();
    // Through qint64 the number appears as whole digits; a large double could otherwise be written
    // in exponent form, which the user would then see in the condition.
    if (nPrjNo > 0)
        page.setText(u"edtPrjNo"_s, QString::number(qint64(nPrjNo)));
    const bool given = cFisTuru == Given;
    // Hiding an entry also clears its shortcut, and showing it does not restore the key. A window
    // whose kind changed after FormShow would therefore need its shortcuts set again.
    const auto show = [](QAction *action, bool visible) {
        action->setVisible(visible);
        if (!visible)
            action->setShortcut({});
    };
    // Each kind has its own menu key for the approval right: M_SIPARIS_TAK22 for given orders,
    // M_SIPARIS_TAK21 for the others. The checks in this method are silent because a missing right
    // merely hides the entry.
    const bool approver = core::IslemYetkisi(s, given ? u"M_SIPARIS_TAK22"_s : u"M_SIPARIS_TAK21"_s, u"SIP_ONAY"_s,
                                             core::Notify::Silent);
    show(SipariOnay1, approver);
    show(SipariRed1, approver);
    // What a line can become depends on its kind: a received order leads to a given order, an
    // import order or a sales waybill, a given order to a purchase waybill. In each case the user
    // also needs the INS right on the menu of the target document.
    show(VerilenSiparisOlustur1, !given && core::IslemYetkisi(s, u"M_SIP_ESKIA"_s, u"INS"_s, core::Notify::Silent));
    show(VerilenIthalatSiparisiOlustur1, !given && core::IslemYetkisi(s, u"M_SIP_ITH"_s, u"INS"_s, core::Notify::Silent));
    show(SatisIrsaliyesiOlustur1, !given && core::IslemYetkisi(s, u"M_IRSALIYE"_s, u"INS"_s, core::Notify::Silent));
    show(AlisIrsaliyesiOlustur1, given && core::IslemYetkisi(s, u"M_IRSALIYE"_s, u"INS"_s, core::Notify::Silent));
    show(KarsiSiparisListesi1, !given);
    setWindowTitle(cFisTuru + u" Sipariş İşlemleri"_s);
    page.setIndex(u"cmb"_s, 0);
}

void Tfsiphtakip::SorguAc()
{
    // The options are read once and used twice, so the caption of the list's tab names the state
    // that was actually loaded.
    const TrackingListOptions o = options();
    m_list->load(o);
    showCount();
    if (QTabWidget *pages = pageControl())
        pages->setTabText(pages->indexOf(listPage()), trackingStateCaption(o.state));
}

void Tfsiphtakip::refreshList()
{
    // Before the first query there are no options to load with, so nothing is reloaded; the count
    // is brought up to date in both cases.
    if (m_list->rows().isActive())
        m_list->reload();
    showCount();
}

void Tfsiphtakip::showCount()
{
    lblKayitSay->setText(messages::RecordCount + QString::number(m_list->rows().recordCount()));
}

void Tfsiphtakip::showListDesign()
{
    // This method runs again after each accepted design change, so its steps have to bear
    // repetition. The icons are set between applying the design and showing the level, because the
    // column is looked up in the applied design.
    applyListDesign();
    // The order's approval state as a mark without text: green may be
    // shipped, red may not, amber awaits approval, grey is new.
    if (const int column = level().findColumn(u"SIPONAY"_s); column >= 0) {
        const framework::Skin &skin = session().slot<framework::Skin>();
        // The keys are the texts held in SIPONAY, so they must match the stored values exactly. A
        // text outside these four has no mark assigned here.
        level().column(column).icons = {
            {messages::Shippable, skin.iconOrMark(-1, QColor(0x2e, 0x9d, 0x3a))},
            {messages::NotShippable, skin.iconOrMark(-1, QColor(0xc6, 0x28, 0x28))},
            {messages::AwaitingApproval, skin.iconOrMark(-1, QColor(0xf0, 0xa2, 0x02))},
            {messages::NewRecord, skin.iconOrMark(-1, QColor(0x90, 0x90, 0x90))},
        };
    }
    showLevel();
    QTableView *view = grid().view(level());
    // Without a view for the level there is nothing to attach the key filter and the menu to.
    if (!view)
        return;
    // Qt keeps a single registration when the same filter is installed again on an object. A
    // repeated connect would instead add a second connection, which is why the menu's connection
    // below is kept in m_popup.
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The design may be shown again on the same view.
    disconnect(m_popup);
    // For a scroll area such as QTableView, Qt reports this position in viewport coordinates.
    // Mapping it from the view itself would shift the menu by the size of the headers.
    m_popup = connect(view, &QWidget::customContextMenuRequested, this,
                      [this, view](const QPoint &at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
}

bool Tfsiphtakip::eventFilter(QObject *watched, QEvent *event)
{
    // Space on a line chooses it (cxGrid1DBTableView1KeyDown).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        framework::runControlEvent([this] { TmpSec(); });
        // The key counts as handled, so the table view does not react to the space with its own
        // selection.
        return true;
    }
    return ListReportWindow::eventFilter(watched, event);
}

void Tfsiphtakip::TmpSec()
{
    // The choice is kept in m_list and not in the grid's selection; transfer later takes it from
    // there as chosenLines.
    m_list->toggle();
}

void Tfsiphtakip::TopluSec(bool chosen)
{
    m_list->chooseAll(chosen);
}

void Tfsiphtakip::TopluSecClick()
{
    TopluSec(true);
}

void Tfsiphtakip::TopluKaldirClick()
{
    TopluSec(false);
}

void Tfsiphtakip::SipariOnay1Click()
{
    // The key is read before decide, which may change the rows, so that the mail concerns the
    // order just approved. Without a current order nothing is decided, and without success of
    // decide no mail goes out.
    const double sipno = m_list->currentOrder();
    if (sipno > 0 && m_list->decide(true)) {
        showCount();
        SiparisOnayMail(session(), OrderApprovalNotice::Approved, sipno);
    }
}

void Tfsiphtakip::SipariRed1Click()
{
    // A rejection brings the count up to date but, unlike an approval, sends no mail from here.
    if (m_list->decide(false))
        showCount();
}

void Tfsiphtakip::transfer(TransferKind kind, const QString &caption)
{
    // QString::remove works in place, so the constant caption is copied first. Dropping the
    // ampersand turns a menu text such as "&Liste" into "Liste" for the transfer window.
    QString plain = caption;
    siphtakip2Ac(session(), kind, plain.remove(u'&'), m_list->chosenLines(), this);
}

void Tfsiphtakip::KarsilananSipClick()
{
    // Without a current order the click does nothing and tells nothing.
    if (m_list->currentOrder() > 0)
        siphtakip4Ac(session(), m_list->rows().fieldByName(u"SIPHNO"_s).asFloat());
}

void openInvoiceSlip(core::Session &session, double fisno, const QString &kind, const QString &kind2, QObject *sender)
{
    // A kind that is not an invoice kind, or has no slip form, ends here without a message; a
    // missing right is told by MenuYetkisi. The null test comes first because the right is read
    // from the form's description.
    const invoicing::SlipKind *form = invoicing::isInvoiceKind(kind) ? invoicing::slipKindNamed(kind) : nullptr;
    if (!form || !core::MenuYetkisi(session, form->right, core::Notify::Show))
        return;
    QVariantHash extras{{u"cno"_s, form->code}, {u"cObjKod"_s, form->objectCode}};
    // The second kind is handed on for this one combination; for other slips the form gets no
    // cFisturu2.
    if (kind == u"Alış"_s && kind2 == "T"_L1)
        extras.insert(u"cFisturu2"_s, u"T"_s);
    // The invoice form is reached by its registered name, so this code needs no header of that
    // form. The condition on FISNO limits it to the one slip.
    session.registry().part<core::FormOpeners>().open(u"furetimharAc"_s,
                                                      {.session = session,
                                                       .csorgu = platform::SqlCondition::equals(u"FISNO"_s, fisno),
                                                       .cActivePage = u"1"_s,
                                                       .sender = sender,
                                                       .extras = extras});
}

void openLineAccount(core::Session &session, const QString &code, QObject *sender)
{
    accounts::carikart2Ac(session, {.cCKP = u"K"_s,
                                    .csorgu = platform::SqlCondition::equals(u"KODU"_s, code),
                                    .cActivePage = u"1"_s,
                                    .SenderForm = sender});
}

void openLineStock(core::Session &session, const QString &code)
{
    stock::stokbilgiAc(session, {.cStokKod = code});
}

bool Tfsiphtakip::designHas(const QString &column, const QString &missing) const
{
    // The order of the two tests matters: without a current order the answer is false and silent,
    // and the missing column is told only when there is a line to act on.
    return m_list->currentOrder() > 0 && designShows(level(), column, missing);
}

void Tfsiphtakip::Sipari1Click()
{
    if (!designHas(u"SIPNO"_s, messages::AddSipnoColumn))
        return;
    // The order form has one right for given orders and another for the rest, and here a refusal
    // is told, since the user asked for the form.
    if (!core::MenuYetkisi(session(), cFisTuru == Given ? u"M_SIP_ESKIA"_s : u"M_SIP_ESKI"_s, core::Notify::Show))
        return;
    siparisAc(session(), {.SenderForm = this, .nFisNo = m_list->currentOrder(), .cFisTuru = cFisTuru});
}

void Tfsiphtakip::lgiliFaturaveyarsaliye1Click()
{
    if (!designHas(u"SIPHNO"_s, messages::AddSiphnoColumn))
        return;
    core::Session &s = session();
    // The line's first stock movement by REFNO decides which document opens; later movements are
    // not looked at. Its FISNO comes before its IFISNO, so a movement with FISNO 0 and IFISNO 812
    // opens waybill 812, while one with both opens the invoice.
    platform::Query first(s.DBConn, u"SELECT FISNO, IFISNO FROM STOKHAR WHERE COALESCE(SIPHNO, 0) = :SIPHNO ORDER BY REFNO"_s);
    first.exec({{u"SIPHNO"_s, m_list->rows().fieldByName(u"SIPHNO"_s).asFloat()}});
    const bool found = first.next();
    // Without a movement both keys stay 0, which leads past the two branches to the message at the
    // end.
    const double fisno = found ? first.value(0).toDouble() : 0;
    const double ifisno = found ? first.value(1).toDouble() : 0;
    if (fisno > 0) {
        platform::Query slip(s.DBConn, u"SELECT FISTURU, FISTURU2 FROM STKFIS WHERE FISNO = :FISNO"_s);
        slip.exec({{u"FISNO"_s, fisno}});
        const QString kind = slip.next() ? slip.value(0).toString().trimmed() : QString();
        const QString kind2 = slip.isActive() ? slip.value(1).toString().trimmed() : QString();
        if (!kind.isEmpty())
            openInvoiceSlip(s, fisno, kind, kind2, this);
        // Returns even when no slip was opened, so a movement that has a FISNO does not go on to
        // the waybill or to the final message.
        return;
    }
    if (ifisno > 0) {
        const QString kind =
            s.DBConn.scalar(u"SELECT FISTURU FROM IRSM WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, ifisno}}).toString().trimmed();
        // The right depends on the kind of waybill, so the kind has to be read from IRSM before
        // the check.
        if (!core::MenuYetkisi(s, invoicing::waybillRight(kind), core::Notify::Show))
            return;
        invoicing::irsaliyeAc(s, {.csorgu = platform::SqlCondition::equals(u"FISNO"_s, ifisno),
                                  .cActivePage = u"1"_s,
                                  .SenderForm = this,
                                  .cFisTuru = kind});
        return;
    }
    core::UyariGoster(messages::NoInvoiceOrWaybill);
}

void Tfsiphtakip::CariKart2Click()
{
    if (!designHas(u"KODU"_s, messages::AddKoduColumn))
        return;
    openLineAccount(session(), m_list->rows().fieldByName(u"KODU"_s).asString(), this);
}

void Tfsiphtakip::StokKart1Click()
{
    if (m_list->currentOrder() > 0)
        openLineStock(session(), m_list->rows().fieldByName(u"STOKKOD"_s).asString());
}

void Tfsiphtakip::SipariBilgileri1Click()
{
    if (!designHas(u"SIPHNO"_s, messages::AddSiphnoColumn))
        return;
    const platform::Dataset &row = m_list->rows();
    // Reference to the list's rows: the four values are those of the current line, and they are
    // copied into the FollowUpLine before the step window opens.
    siphtakip3Ac(session(),
                 {.cIslemTipi = row.fieldByName(u"ISLEMTIPI"_s).asString(),
                  .cStokkod = row.fieldByName(u"STOKKOD"_s).asString(),
                  .nSipNo = row.fieldByName(u"SIPNO"_s).asFloat(),
                  .nSipHNo = row.fieldByName(u"SIPHNO"_s).asFloat()},
                 this);
    // The list is read again after the call, as steps may have been recorded or removed there.
    refreshList();
}

void Tfsiphtakip::tbRapor1Click()
{
    framework::PrintCxGridReport(level(), ReportTitle, QString());
}

void Tfsiphtakip::tbRapor3Click()
{
    framework::ExportCxGridToXls(session(), level());
}

void Tfsiphtakip::tbdizaynClick()
{
    // The grid is set up anew only when the editor returns true; otherwise the present view stays
    // as it is.
    if (framework::ListeDizaynAc(session(), QLatin1String(TrackingWindow.listDesign), ReportTitle, this))
        showListDesign();
}

TrackingOpening TrackingOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // The struct is built before checked is entered, so by then all the arguments have been read
    // through a.
    return a.checked(TrackingOpening{.SenderForm = call.sender,
                                     .cFisTuru = a.text(u"cFisTuru"_s),
                                     .nSipNo = a.number<double>(u"nSipNo"_s),
                                     .nPrjNo = a.number<double>(u"nPrjNo"_s)});
}

Tfsiphtakip *siphtakipAc(core::Session &session, const TrackingOpening &opening)
{
    auto *form = new Tfsiphtakip(session);
    framework::openChildWindow(form);
    // A missing or blank kind opens the window for received orders. The kind is trimmed because
    // the comparisons with Given are exact.
    form->cFisTuru = opening.cFisTuru.trimmed().isEmpty() ? Received : opening.cFisTuru.trimmed();
    form->nSipNo = opening.nSipNo;
    form->nPrjNo = opening.nPrjNo;
    // Comes after the three assignments because FormShow reads the kind and the project; set
    // later, they would leave the title and the menu entries of the wrong kind.
    form->FormShow();
    return form;
}

void registerFollowUpWindows(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"siphtakipAc"_s, &siphtakipAc);
    // Wrapped by hand because siphtakip3Ac takes a line and a parent widget instead of one opening
    // struct. If the sender is not a widget, qobject_cast yields null and the window gets no
    // parent from it.
    openers.registerOpener(u"siphtakip3Ac"_s, core::FormOpeners::Opener([](const core::OpenerCall &call) {
                               core::OpenerArguments a(call);
                               const FollowUpLine line{.cIslemTipi = a.text(u"cIslemTipi"_s),
                                                       .cStokkod = a.text(u"cStokkod"_s),
                                                       .nSipNo = a.number<double>(u"nSipNo"_s),
                                                       .nSipHNo = a.number<double>(u"nSipHNo"_s)};
                               siphtakip3Ac(call.session, a.checked(line), qobject_cast<QWidget *>(call.sender));
                           }));
    // Adapts a function that takes the session and an order key to the opener's form. The function
    // pointer is captured by value, since the opener is called after ofOrder has gone out of
    // scope; what the function returns is dropped.
    const auto ofOrder = [](auto open) {
        return core::FormOpeners::Opener([open](const core::OpenerCall &call) {
            core::OpenerArguments a(call);
            const double sipno = a.number<double>(u"nSipNo"_s);
            open(call.session, a.checked(sipno));
        });
    };
    openers.registerOpener(u"siphtakip5Ac"_s, ofOrder(&siphtakip5Ac));
    openers.registerOpener(u"siparis_teklifAc"_s, ofOrder(&siparis_teklifAc));
}

} // namespace vexa::orders
