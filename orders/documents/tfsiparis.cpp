/*
 * Runs the order window: an OrderDocument holds the datasets, and the form lays its pages, menu,
 * line buttons and grids over them. The constructor attaches the datasets and builds the controls;
 * MasterShow later applies the kind, the rights and the colours. Saving, deleting and loading pass
 * through overrides that join the base form's steps with those of the order binding. Menu clicks
 * check that there is a record and then call the document or open another window, which reports
 * back through a callback or the slipForm methods. The document's NoChange flag quiets reactions
 * while stored data is read.
 */
#include "orders/documents/tfsiparis.h"

#include "framework/forms/menuitems.h"
#include "orders/activities/orderactivities.h"
#include "orders/approval/orderapprovalrequest.h"
#include "orders/approval/siparisonaymail.h"
#include "orders/delivery/deliverytarget.h"
#include "orders/delivery/orderdelivery.h"
#include "orders/documents/ordercallbacks.h"
#include "orders/documents/ordercodecolumns.h"
#include "orders/documents/orderdocument.h"
#include "orders/documents/orderlinesink.h"
#include "orders/documents/satireklesiparis.h"
#include "orders/kinds/orderkinds.h"
#include "orders/ordersmessages.h"
#include "orders/ordersparameters.h"
#include "orders/outputs/orderoutputs.h"
#include "orders/save/orderbinding.h"
#include "orders/save/orderdeletion.h"

#include "accounts/card/accountcardrefresh.h"
#include "accounts/card/contactcode.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/notes/notes.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/unavailable/notyetavailable.h"
#include "documents/orders/orderdraft.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/linepanelbutton.h"
#include "framework/forms/recordeditor.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/screens/screenbuilder.h"
#include "framework/skin/skin.h"
#include "framework/skin/windowscolor.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbrichedit.h"
#include "invoicing/dialogs/tftekliftutar2.h"
#include "invoicing/documents/nochangescope.h"
#include "invoicing/slipform/tools/currentcell.h"
#include "invoicing/slipform/tools/focusleft.h"
#include "invoicing/slipform/tools/linedescription.h"
#include "invoicing/slipform/tools/linemove.h"
#include "invoicing/slipform/tools/notepages.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/engine/formbasim.h"
#include "quotations/texts/headertexts.h"
#include "quotations/texts/tfteklif_richedit.h"
#include "stock/lines/tfsiparis_teslimat.h"
#include "stock/lines/tfteklifstoksecim.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using platform::Dataset;
using platform::SqlCondition;

namespace {

/// The line columns with a "..." list, where the line list shows them.
const QStringList ButtonColumns{u"STOKKOD"_s,  u"BIRIM"_s,  u"DOVKOD"_s, u"ISLEMKOD"_s, u"RENKKOD"_s, u"MARKA"_s,
                                u"MODEL"_s,    u"URUN"_s,   u"KULLANICI"_s, u"RAFKODU"_s, u"DONEM"_s,  u"OZELKOD"_s,
                                u"LOTNO"_s,    u"ADRESKOD"_s, u"PRJNO"_s,   u"ITHKODU"_s};
/// The line columns that take no typing: computed, looked up or kept by
/// the deliveries.
const QStringList ReadOnlyColumns{u"AFIS"_s,    u"TUTAR"_s,        u"TUTARTL"_s, u"SIPHNO"_s, u"STOKADI"_s,
                                  u"STOKACIK"_s, u"TESLIMEDILEN"_s, u"KAPALI"_s,  u"KALAN"_s,  u"FIYATTL"_s};

/// A cell whose stored letter is picked from a list of words: the word
/// shows, the letter is written.
class PickListCell final : public QStyledItemDelegate
{
public:
    PickListCell(QList<std::pair<QString, QString>> items, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_items(std::move(items))
    {
    }

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // A letter that is not in the list falls through to the default text, so an unexpected
        // stored value shows as it is and not as a blank.
        for (const auto &[word, letter] : m_items)
            if (letter == value.toString())
                return word;
        return QStyledItemDelegate::displayText(value, locale);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        // The word is the visible text and the letter the item's data; setEditorData and
        // setModelData work with the data.
        for (const auto &[word, letter] : m_items)
            box->addItem(word, letter);
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findData gives -1 for a letter that is not in the list, and qMax turns that into 0. An
        // empty REZERVE cell therefore opens on its first item, H.
        box->setCurrentIndex(qMax(0, box->findData(index.data(Qt::EditRole).toString())));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Writes the item's data, so picking \"Yolda\" stores Y.
        model->setData(index, static_cast<QComboBox *>(editor)->currentData(), Qt::EditRole);
    }

private:
    QList<std::pair<QString, QString>> m_items;
};

// True when there is a current record to read. Most handlers ask it first, because a closed or
// empty dataset has no row behind its fields.
bool holds(const Dataset &d)
{
    return d.isActive() && !d.isEmpty();
}

} // namespace

// Keeps the document and what works on it. Members are built from top to bottom and destroyed from
// bottom to top, so `document` must stay first: the binding, the line sink, the outputs and the
// activity page are all given a reference to it.
struct Tfsiparis::Private
{
    Private(core::Session &session, const OrderOpening &opening)
        : document(session, opening)
        , binding(session, document)
        , activities(session.DBConn)
        , lineSink(document)
    {
    }

    OrderDocument document;
    OrderBinding binding;
    platform::QueryDataset activities;
    std::unique_ptr<framework::GridLevel> activityLevel;
    invoicing::LineDescriptionEditor *description = nullptr;
    QMenu *descriptionMenu = nullptr;
    // Becomes null by itself when the editor window is destroyed, which is how sbAciklamaClick
    // knows whether one is still open.
    QPointer<quotations::Tfteklif_RichEdit> richEdit;
    // Declared below the document so that the subscription ends before the dataset it watches.
    platform::Dataset::Subscription headerState;
    OrderLineSink lineSink;
    /// The conversion whose new document is still open: it holds the
    /// order's lock until that document is saved or closed.
    std::unique_ptr<OrderDelivery> delivery;
    std::unique_ptr<OrderOutputs> outputs;
    std::unique_ptr<OrderActivities> activityPage;
};

// The datasets are attached first, then the outputs and activity helpers are made, then the
// controls. The callbacks given to the helpers use controls such as DokYonet1 that buildPages
// creates later; they read the pointer when they run, so they must not be called before the
// constructor is done.
Tfsiparis::Tfsiparis(core::Session &session, const OrderOpening &opening, QWidget *parent)
    : Tfmastdet2(session, parent)
    , d(std::make_unique<Private>(session, opening))
{
    setObjectName(u"fsiparis"_s);
    setWindowTitle(u"Sipariş"_s);
    OrderDocument &doc = d->document;
    FnPrjNo = opening.project;
    setMaster(doc.sipm, u"sipm"_s);
    setDetail(doc.siph, u"siph"_s, OrderDocument::lineTable());
    d->outputs = std::make_unique<OrderOutputs>(session, doc, this);
    d->outputs->documentsChanged = [this] { DokYonet1->Dokuman_Refresh(); };
    // A new order counts as unsaved even before anything is typed, because it has no stored record
    // yet.
    d->outputs->unsaved = [this] { return d->document.sipm.state() == Dataset::State::Insert || hasChanges(); };
    d->activityPage = std::make_unique<OrderActivities>(session, doc, d->activities, this);
    d->activityPage->refresh = [this] { Aktivite_Refresh(); };
    buildPages();
    buildMenu();
    buildLinePanel();
}

// The long description editor is a window of its own over siph, so it is closed separately, before
// the pages are taken down.
Tfsiparis::~Tfsiparis()
{
    // The pages' controls show the document's datasets, which go first.
    if (d->richEdit)
        d->richEdit->close();
    destroyPages();
}

OrderDocument &Tfsiparis::document() const
{
    return d->document;
}

// Creates the header pages and the controls that are fixed in code. Fields that come from screen
// definitions are added to these same pages later, in MasterShow, so the pages must exist by then.
void Tfsiparis::buildPages()
{
    core::Session &s = session();
    OrderDocument &doc = d->document;
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Bilgi"_s);
    const auto page = [this](const QString &caption, const QString &name) {
        return invoicing::addHeaderPage(*PageGiris, caption, name);
    };
    TabIndirim = page(u"İndirimler"_s, u"TabIndirim"_s);
    TabAciklama = page(u"Açıklama"_s, u"TabAciklama"_s);
    TabSevkiyat = page(u"Sevkiyat"_s, u"TabSevkiyat"_s);
    TabAktivite = page(u"Aktivite"_s, u"TabAktivite"_s);
    TabBelge = page(u"Doküman Yönetimi"_s, u"TabBelge"_s);
    TabDiger = page(u"Diğer"_s, u"TabDiger"_s);
    // One call makes both the note editor bound to SIPACIK and the document panel keyed by SIPNO;
    // the form keeps the two pointers for its later refreshes.
    const invoicing::NotePages pages =
        invoicing::buildNotePages(s, doc.sipm, *TabAciklama, *TabBelge, u"SIPNO"_s, u"SIPNO"_s, u"SIPACIK"_s);
    SipAcik = pages.note;
    SipAcik->setObjectName(u"SipAcik"_s);
    DokYonet1 = pages.documents;
    sbNotSec = new QToolButton(TabAciklama);
    sbNotSec->setObjectName(u"sbNotSec"_s);
    sbNotSec->setText(u"..."_s);
    sbNotSec->setToolTip(u"Açıklama Listesi"_s);
    // The button goes above the note only when the page has a box layout; otherwise it stays a
    // plain child of the page.
    if (auto *layout = qobject_cast<QBoxLayout *>(TabAciklama->layout()))
        layout->insertWidget(0, sbNotSec, 0, Qt::AlignLeft);
    connect(sbNotSec, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbNotSecClick(); }); });

    auto *activities = new QVBoxLayout(TabAktivite);
    activities->setContentsMargins(0, 0, 0, 0);
    // The level is owned by Private and only lent to the grid by setLevel in MasterShow, once its
    // columns have been laid out.
    d->activityLevel = std::make_unique<framework::GridLevel>(u"cxGridAktiviteDBTableView1"_s, d->activities);
    cxGridAktivite = new framework::DataGrid(TabAktivite);
    cxGridAktivite->setObjectName(u"cxGridAktivite"_s);
    activities->addWidget(cxGridAktivite);

    imgNotYaz = new QLabel(TabGiris1);
    imgNotYaz->setObjectName(u"imgNotYaz"_s);
    imgNotYaz->setToolTip(u"Not"_s);
    imgNotYaz->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
    // Hidden until refreshNoteMarker finds a note for the order.
    imgNotYaz->hide();
}

// Adds the entries to the popup menu with their shortcuts. Rights and kind are not looked at here:
// entries that depend on them are kept in members, and MasterShow shows or hides them.
void Tfsiparis::buildMenu()
{
    const auto later = [] { core::notYetAvailable(); };
    CariKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       [this] { CariKart1Click(); });
    StokKart1 = framework::addMenuItem(*this, *PpMenuMD, u"Stok Kart"_s, u"StokKart1"_s, QKeySequence(Qt::Key_F8),
                                       [this] { StokKart1Click(); });
    SiparisYazdir1 = framework::addMenuItem(*this, *PpMenuMD, u"Sipariş Yazdır"_s, u"SiparisYazdir1"_s,
                                            QKeySequence(Qt::Key_F4), [this] { SiparisYazdir1Click(); });
    SipDizayn1 = framework::addMenuItem(*this, *PpMenuMD, u"Sip.Dizayn"_s, u"SipDizayn1"_s,
                                        QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { SipDizayn1Click(); });
    HepsiniTeslimEt1 = framework::addMenuItem(*this, *PpMenuMD, u"Hepsini Teslim Et"_s, u"HepsiniTeslimEt1"_s, {},
                                              [this] { HepsiniTeslimEt1Click(); });
    HepsiniRezerveEt1 = framework::addMenuItem(*this, *PpMenuMD, u"Hepsini Rezerve Et"_s, u"HepsiniRezerveEt1"_s, {},
                                               [this] { HepsiniRezerveEt1Click(); });
    VerilenSiparisOlustur1
        = framework::addMenuItem(*this, *PpMenuMD, u"Verilen Sipariş Oluştur"_s, u"VerilenSiparisOlustur1"_s, {},
                                 [this] { VerilenSiparisOlustur1Click(); });
    AraToplamDegisim1 = framework::addMenuItem(*this, *PpMenuMD, u"Ara Toplam Değişim"_s, u"AraToplamDegisim1"_s, {},
                                               [this] { AraToplamDegisim1Click(); });
    // What the conversions, outputs, approval requests and tracking bring.
    framework::addMenuItem(*this, *PpMenuMD, u"İrsaliye Geçiş"_s, u"rsaliyeletir1"_s,
                           QKeySequence(Qt::SHIFT | Qt::Key_F7), [this] { rsaliyeletir1Click(); });
    framework::addMenuItem(*this, *PpMenuMD, u"Fatura Geçiş"_s, u"Faturalatr1"_s, QKeySequence(Qt::Key_F7),
                           [this] { Faturalatr1Click(); });
    framework::addMenuItem(*this, *PpMenuMD, u"Servis Fişi Geçiş"_s, u"ServisFisiGecis1"_s, {}, later);
    framework::addMenuItem(*this, *PpMenuMD, u"Kopyasını Oluştur"_s, u"KopyasiniOlustur1"_s, QKeySequence(Qt::Key_F3),
                           later);
    framework::addMenuItem(*this, *PpMenuMD, u"Kur Güncelle"_s, u"KurGuncelle1"_s, {},
                           [this] { d->activityPage->KurGncelle1Click(); });
    UrunTeslimKontrol1 = framework::addMenuItem(*this, *PpMenuMD, u"Ürün Teslim Kontrol"_s, u"UrunTeslimKontrol1"_s,
                                                QKeySequence(Qt::Key_F9), [this] { UrunTeslimKontrol1Click(); });
    UrunSecimi1 = framework::addMenuItem(*this, *PpMenuMD, u"Ürün Seçimi"_s, u"UrunSecimi1"_s, {},
                                         [this] { UrunSecimi1Click(); });
    framework::addMenuItem(*this, *PpMenuMD, u"Sipariş Takibi"_s, u"SiparisTakibi1"_s, {}, later);
    // The invoices and the quotation linked to the stored order.
    const auto linkedList = [this](const QString &opener) {
        // Returns a handler with only the opener's name fixed. The order number is read at the
        // click, so the list opens for the record shown then and not for the one present when the
        // menu was built.
        return [this, opener] {
            const Dataset &h = d->document.sipm;
            if (!holds(h))
                return;
            core::Session &s = session();
            s.registry().part<core::FormOpeners>().open(
                opener, {.session = s, .sender = this, .extras = {{u"nSipNo"_s, h.fieldByName(u"SIPNO"_s).asFloat()}}});
        };
    };
    framework::addMenuItem(*this, *PpMenuMD, u"Bağlı Teklifler"_s, u"BagliTeklifler1"_s, {},
                           linkedList(u"siparis_teklifAc"_s));
    BagliFaturalar1 = framework::addMenuItem(*this, *PpMenuMD, u"Bağlı Faturalar"_s, u"BagliFaturalar1"_s, {},
                                             linkedList(u"siphtakip5Ac"_s));
    MalTeslimGecis1 = framework::addMenuItem(*this, *PpMenuMD, u"Mal Teslim Geçiş"_s, u"MalTeslimGecis1"_s, {}, later);
    ExcelKodBirlestir1
        = framework::addMenuItem(*this, *PpMenuMD, u"Excel Dökümü (Kod Birleştir)"_s, u"ExcelKodBirlestir1"_s, {},
                                 [this] { d->outputs->ExcelDkmKodBirletir1Click(); });
    d->outputs->addMenuItems(*this);
    // Kept as a member so that followApprovalRequest can hide it with the entry below it;
    // otherwise a lone separator would end the menu.
    OnayTalebiSeparator = PpMenuMD->addSeparator();
    OnayTalebi1 = framework::addMenuItem(*this, *PpMenuMD, u"Onay Talebi "_s, u"OnayTalebi1"_s, {},
                                         [this] { OnayTalebi1Click(); });
}

// Puts the four line buttons on the panel and connects them. The arrow buttons share one move
// routine, which the Ctrl+arrow keys reach as well by clicking the buttons.
void Tfsiparis::buildLinePanel()
{
    OrderDocument &doc = d->document;
    QWidget &panel = *Panel2;
    sbUzunAcik = framework::addLinePanelButton(panel, u"sbUzunAcik"_s, u"A"_s, u"Uzun açıklama ekle"_s);
    sbAciklama = framework::addLinePanelButton(panel, u"sbAciklama"_s, u"E"_s, u"Açıklama editör"_s);
    sbYukari = framework::addLinePanelButton(panel, u"sbYukari"_s, u"▲"_s, u"Bir satır yukarı (Ctrl+Yukarı)"_s);
    sbAsagi = framework::addLinePanelButton(panel, u"sbAsagi"_s, u"▼"_s, u"Bir satır aşağı (Ctrl+Aşağı)"_s);
    // The menu passes the column that was chosen; the text itself is fetched by AciklamaEkle for
    // the current line's stock code. Without a line or outside editing the choice does nothing.
    d->descriptionMenu = invoicing::lineDescriptionMenu(*this, [this, &doc](const QString &column) {
        if (holds(doc.siph) && linesEditable())
            doc.AciklamaEkle(column, doc.siph.fieldByName(u"STOKKOD"_s).asString(), u"1"_s);
    });
    connect(sbUzunAcik, &QToolButton::clicked, this, [this] { framework::PopupGoster(sbUzunAcik, d->descriptionMenu); });
    connect(sbAciklama, &QToolButton::clicked, this, [this] { framework::runControlEvent([this] { sbAciklamaClick(); }); });
    const auto move = [this, &doc](invoicing::LineMove direction) {
        // KayitTasi is asked only when the lines may be edited, and a false answer, where nothing
        // was moved, leaves the selection alone.
        if (!linesEditable() || !invoicing::KayitTasi(doc.siph, doc.NoChange, direction))
            return;
        if (QTableView *view = detailView()) {
            const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
            // The grid follows the line to its new place in the same column. Records count from 1
            // and grid rows from 0, so record 3 is selected as row 2.
            view->setCurrentIndex(view->model()->index(doc.siph.recNo() - 1, column));
        }
    };
    connect(sbYukari, &QToolButton::clicked, this,
            [move] { framework::runControlEvent([&] { move(invoicing::LineMove::tyYukari); }); });
    connect(sbAsagi, &QToolButton::clicked, this,
            [move] { framework::runControlEvent([&] { move(invoicing::LineMove::tyAsagi); }); });
    d->description = new invoicing::LineDescriptionEditor(*this, doc.siph);
}

// Sets the window up for its kind, in a fixed order: module and rights, then the line grid's
// columns, then the base form's own opening, then whatever needs the opened record or the built
// screen fields. The account, the re-total and the button states come last because they act on the
// record that is open by then.
void Tfsiparis::MasterShow()
{
    core::Session &s = session();
    OrderDocument &doc = d->document;
    const OrderKind *kind = doc.kind();
    cTblName = u"SIPM"_s;
    cPKey = QStringList{u"SIPNO"_s};
    // An unknown kind leaves cmodul empty. The checks below test that first, so such an order gets
    // a read-only price and neither the linked invoices nor the subtotal entry.
    cmodul = kind ? kind->module : QString();
    objkod = kind ? kind->screen : QString::fromLatin1(UnknownKindScreen);
    const auto colour = [&s](const core::IntParameter &parameter) {
        return framework::toQColor(framework::WindowsColor(parameter.read(s)));
    };
    rskapalirenk = colour(parameters::ClosedColour);
    rskismirenk = colour(parameters::PartlyDeliveredColour);
    rsiptalrenk = colour(parameters::CancelledColour);
    // Asked silently: lacking the right is no error at opening, it only closes the price column to
    // typing.
    lBirimFiyatDeg = !cmodul.isEmpty() && core::IslemYetkisi(s, cmodul, u"SIP_FIYATDEG"_s, core::Notify::Silent);

    framework::FormatAyarlaDxMem(doc.siph, s);
    const QString amounts = framework::numberFormat(s.slot<core::Formats>().CarDec);
    // Set after the general formatting of siph, so that the two computed columns end with the
    // amount format.
    for (const char *name : {"KALAN", "FIYATTL"})
        doc.siph.fieldByName(QLatin1String(name)).setDisplayFormat(amounts);
    framework::GridLevel &lines = layOutDetailGrid(u"L_SIPDET"_s, ButtonColumns);
    QStringList readOnly = ReadOnlyColumns;
    if (!lBirimFiyatDeg)
        readOnly << u"FIYAT"_s;
    // CxGridKolonBul gives a negative index for a column the grid's layout does not contain, and
    // such a column is simply passed over.
    for (const QString &name : std::as_const(readOnly))
        if (const int column = framework::CxGridKolonBul(lines, name); column >= 0)
            lines.column(column).readOnly = true;
    if (lines.columnCount() > 0)
        lines.column(0).background = framework::toQColor(s.slot<framework::Skin>().VurguRengi);

    Tfmastdet2::MasterShow();
    // Bound after the base form's opening, and before the account below is set and the form is
    // handed back to its opener.
    d->binding.bind(editor());
    setWindowTitle(kind ? kind->caption : u"Sipariş"_s);

    const struct
    {
        QWidget *page;
        const char *screen;
    } screens[] = {{TabIndirim, "0102"}, {TabSevkiyat, "0101"}, {TabDiger, "0104"}};
    // Adds the configured fields to the three pages, bound to sipm. The loops below look for
    // YETKIKODU and SIPVEREN by name, so they must run after this.
    for (const auto &screen : screens)
        framework::EkranItemleriOlustur(s, *this, QLatin1String(screen.screen), &doc.sipm, *screen.page,
                                        framework::FormRow::Ignore, framework::ScreenSource::Firm);
    quotations::addHeaderTextButtons(s, *TabDiger, doc.sipm);
    // All four pages are searched because the screen definitions decide where a field stands. A
    // page without the field gives null, the cast keeps it null, and the page is skipped.
    for (QWidget *page : {TabGiris1, TabIndirim, TabSevkiyat, TabDiger}) {
        if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*page, u"YETKIKODU"_s)))
            edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));
        if (auto *contact = dynamic_cast<framework::TQVLDBComEdit5 *>(framework::EkranItemBul(*page, u"SIPVEREN"_s))) {
            // Leaving the contact checks it among the account's contacts.
            auto *left = new invoicing::FocusLeft(this, [this, contact] {
                // Walking through a stored order that is not being edited checks nothing, and
                // neither does an edit without a bound field.
                if (!d->document.sipm.isEditing() || !contact->link().field())
                    return;
                // Read at the moment of leaving, so the check uses the table and filter the
                // control has then.
                const framework::LookupSettings &settings = contact->lookupSettings();
                accounts::YetkiliKodKontrol(session(), {settings.filterDesign, settings.table, settings.filter},
                                            &d->document.sipm, contact->link().field()->asString(), this);
            });
            contact->installEventFilter(left);
        }
    }
    if (QWidget *key = framework::EkranItemBul(*TabGiris1, u"SIPNO"_s)) {
        // Places the marker one pixel to the right of the order number at the same height: a key
        // at x 100 and 80 wide puts it at 181.
        imgNotYaz->setGeometry(key->x() + key->width() + 1, key->y(), 20, key->height());
        imgNotYaz->raise();
    }
    framework::GridListeAyarla(s, d->activityLevel.get(), u"L_GORUSMELER"_s);
    cxGridAktivite->setLevel(d->activityLevel.get());
    d->activityPage->build(*TabAktivite, *cxGridAktivite);

    // The list paints closed, partly delivered and cancelled orders.
    framework::GridLevel &list = listLevel();
    // Called for a row number of the list. The values are read by that number and not from the
    // current record, so colouring does not move the list.
    list.rowColours = [this, &rows = list.dataset()](int recNo) -> std::optional<framework::GridLevel::RowColours> {
        const auto value = [&](const char *name) {
            // A list layout may lack the column; its value then counts as empty and paints
            // nothing.
            const platform::Field *field = rows.findField(QLatin1String(name));
            return field ? rows.valueAt(recNo, field->index()).toString().trimmed() : QString();
        };
        // Tested first, so an order both cancelled and closed shows the cancelled colour.
        if (value("SIPIPTAL") == QLatin1String("E"))
            return framework::GridLevel::RowColours{rsiptalrenk, QColor(Qt::white)};
        if (value("KAPALI") == QLatin1String("E"))
            return framework::GridLevel::RowColours{rskapalirenk, QColor(Qt::black)};
        if (value("KAPALI") == QLatin1String("K"))
            return framework::GridLevel::RowColours{rskismirenk, QColor(Qt::black)};
        return std::nullopt;
    };

    if (QTableView *view = detailView()) {
        d->description->install();
        // Reports cell changes to the document, which runs the column's reaction. The quiet
        // function lets readings made under NoChange pass without them.
        invoicing::followLineCells(*this, *this, *view,
                                   {.quiet = [&doc] { return doc.NoChange; },
                                    .left = [&doc](const QString &field) { doc.columnLeft(field); },
                                    .entered = [&doc](const QString &field) { doc.columnEntered(field); }});
        const auto pick = [view, &lines](const char *field, QList<std::pair<QString, QString>> items) {
            // The view does not take ownership of a delegate, so the view is also given as its
            // parent and deletes it.
            if (const int column = framework::CxGridKolonBul(lines, QLatin1String(field)); column >= 0)
                view->setItemDelegateForColumn(column, new PickListCell(std::move(items), view));
        };
        pick("DURUM", {{u"Sipariş"_s, u"S"_s}, {u"Yolda"_s, u"Y"_s}, {u"Depo"_s, u"D"_s}});
        pick("REZERVE", {{u"H"_s, u"H"_s}, {u"E"_s, u"E"_s}});
    }
    // Lets the document move the user to a column without knowing the grid. The row stays as it
    // is; with no current cell or no such column nothing moves.
    doc.selectColumn = [this](const QString &field) {
        QTableView *view = detailView();
        const int column = framework::CxGridKolonBul(detailLevel(), field);
        if (view && column >= 0 && view->currentIndex().isValid())
            view->setCurrentIndex(view->model()->index(view->currentIndex().row(), column));
    };

    // Only an order of the kind Alınan without the import mark can be turned into orders to a
    // supplier, so the entry is shown for that alone.
    const bool received = kind && kind->fisTuru == u"Alınan"_s && !kind->isImport();
    VerilenSiparisOlustur1->setVisible(received);
    BagliFaturalar1->setVisible(!cmodul.isEmpty() && core::IslemYetkisi(s, cmodul, u"SIP_BAGLI_FAURA"_s, core::Notify::Silent));
    MalTeslimGecis1->setVisible(false);
    ExcelKodBirlestir1->setVisible(kind && kind->fisTuru == u"Verilen"_s);
    AraToplamDegisim1->setVisible(!cmodul.isEmpty() && core::IslemYetkisi(s, cmodul, u"ARATUTAR_DEG"_s, core::Notify::Silent));
    followApprovalRequest(entryPageActive());

    // From here each change of the header sets the line buttons again. Replacing the subscription
    // object ends the one it held before.
    d->headerState = doc.sipm.subscribe([this](const platform::DatasetChange &) { followState(); });
    // A window opened on a single order offers no new one.
    if (!lyeni && Fnwfisno > 0)
        btnyeni->setVisible(false);
    // The base opening may not have ended in a new record, hence the test for Insert. The account
    // is set through the field, as if typed, so that its reactions run.
    if (lyeni && doc.sipm.state() == Dataset::State::Insert && !FcDefKodu.trimmed().isEmpty())
        doc.sipm.fieldByName(u"KODU"_s).setValue(FcDefKodu);
    // Opened on its entry page, the page showed before the marker was placed.
    if (entryPageActive()) {
        refreshNoteMarker();
        Aktivite_Refresh();
    }
    // Runs after the account is in, so the totals take in what its reactions changed.
    if (lHesap)
        sipHesapla();
    // The subscription reports later changes only; this call sets the buttons for the state the
    // window opens in.
    followState();
}

// Line buttons work only while the header is in edit and the form is not busy with its temporary
// work. Leaving edit also hides the description editor, which would otherwise stay open over a
// line that can no longer be changed.
void Tfsiparis::followState()
{
    const bool editing = d->document.sipm.isEditing() && !TempWorking();
    for (QToolButton *button : {sbUzunAcik, sbAciklama, sbYukari, sbAsagi})
        button->setEnabled(editing);
    if (!editing)
        d->description->hide();
}

void Tfsiparis::TabSheet1Show()
{
    // The base goes first: it brings the record onto the page, and the refreshes below read their
    // key from that record.
    Tfmastdet2::TabSheet1Show();
    refreshNoteMarker();
    DokYonet1->Dokuman_Refresh();
    Aktivite_Refresh();
    followApprovalRequest(true);
}

void Tfsiparis::TabSheet2Show()
{
    Tfmastdet2::TabSheet2Show();
    followApprovalRequest(false);
}

// The page is passed in because the two page handlers know which one is being shown, while
// MasterShow has to ask. The entry and its separator appear on the entry page for an order whose
// approval state is not yet the shippable one.
void Tfsiparis::followApprovalRequest(bool entryPage)
{
    const bool shown = entryPage && d->document.lpSipOnay() != messages::Shippable;
    OnayTalebiSeparator->setVisible(shown);
    OnayTalebi1->setVisible(shown);
}

void Tfsiparis::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    // The state can change before buildLinePanel has made the buttons, since the constructor
    // attaches the dataset earlier.
    if (sbUzunAcik)
        followState();
}

void Tfsiparis::dSourceDataChange(const platform::Field *field)
{
    Tfmastdet2::dSourceDataChange(field);
    // The note hangs on the order number, so changes of other fields do not cost a count.
    if (field && field->name() == QLatin1String("SIPNO"))
        refreshNoteMarker();
}

void Tfsiparis::refreshNoteMarker()
{
    const Dataset &h = d->document.sipm;
    const double sipno = holds(h) ? h.fieldByName(u"SIPNO"_s).asFloat() : 0;
    // The first test spares the database a count when there is no record or no number.
    imgNotYaz->setVisible(sipno > 0 && core::countNoteLines(session(), {orderNoteKey(sipno), {}}) > 0);
}

void Tfsiparis::dSetBeforeEdit()
{
    // The binding is told before the base form's step, while the save and delete checks below run
    // the base's first.
    d->binding.editStarted();
    Tfmastdet2::dSetBeforeEdit();
}

void Tfsiparis::dSetBeforePostCheck()
{
    Tfmastdet2::dSetBeforePostCheck();
    // Reached only when the base form's own check has not thrown, so the order's rules see a
    // record that has passed the general ones.
    d->binding.checkSave();
}

void Tfsiparis::linesWritten()
{
    Tfmastdet2::linesWritten();
    d->binding.linesWritten();
}

void Tfsiparis::recordSaved()
{
    d->binding.saved();
    Tfmastdet2::recordSaved();
    // Kept for later: takeDraft hands this number to the draft's giver and FormClose passes it to
    // the calling board.
    FyeniSipNo = d->document.sipm.fieldByName(u"SIPNO"_s).asFloat();
}

void Tfsiparis::dSetBeforeDeleteCheck()
{
    Tfmastdet2::dSetBeforeDeleteCheck();
    d->binding.checkDeletion();
}

void Tfsiparis::loadEntryRecord()
{
    // The stored order comes in as it was saved: its fields are not edits.
    {
        // The inner block ends the quiet scope before the record is marked as saved; reactions are
        // held back just for the reading.
        const invoicing::NoChangeScope quiet(d->document.NoChange);
        Tfmastdet2::loadEntryRecord();
    }
    // Named in full to go past this class's own recordSaved. Loading must clear the change marks
    // without running binding.saved or setting FyeniSipNo, as nothing has been stored.
    TfBaseFormDBMD::recordSaved();
}

void Tfsiparis::readLines()
{
    OrderDocument &doc = d->document;
    // The lines come with what their deliveries have brought since.
    doc.refreshDeliveries();
    {
        const invoicing::NoChangeScope quiet(doc.NoChange);
        Tfmastdet2::readLines();
    }
    // Comes last because the stock query is built from the codes on the lines just read; run
    // earlier it would fetch the stocks of the previous order.
    doc.stokqryupd();
}

void Tfsiparis::startNewRecord()
{
    Tfmastdet2::startNewRecord();
    // A new order opens on its first line, which the next line or the save
    // drops while nothing is typed into it.
    Dataset &lines = d->document.siph;
    // Added only to an empty set, so lines the base form's start has already brought get no blank
    // one after them.
    if (lines.isActive() && lines.isEmpty() && linesEditable())
        lines.append();
}

// Reads the shown order's details again, but leaves a new or changed order alone.
void Tfsiparis::detail_refresh()
{
    OrderDocument &doc = d->document;
    // The reading again would drop changes not saved.
    if (doc.sipm.state() == Dataset::State::Insert || hasChanges())
        return;
    doc.detail_refresh();
    // Clears the change marks the reading has left, again past the own override, so that the
    // window does not ask to save afterwards.
    TfBaseFormDBMD::recordSaved();
    DokYonet1->Dokuman_Refresh();
    Aktivite_Refresh();
}

void Tfsiparis::slipFormClosed()
{
    // Dropping the conversion gives back the order's lock, which has to happen before
    // showDeliveries reads the header and may put it into edit again.
    d->delivery.reset();
    showDeliveries();
}

void Tfsiparis::slipFormSaved()
{
    // The delivering form stays open, and may still be running the
    // conversion: the lock goes, the conversion stays.
    if (d->delivery)
        d->delivery->release();
    showDeliveries();
}

void Tfsiparis::showDeliveries()
{
    if (!holds(d->document.sipm))
        return;
    // The lines are refreshed first and the header after them. Both steps leave an order with
    // unsaved changes as it is.
    detail_refresh();
    // The order's state as the waybill's or invoice's save left it.
    if (!hasChanges())
        rereadHeader(d->document.sipm.fieldByName(u"SIPNO"_s).asFloat());
}

void Tfsiparis::rsaliyeletir1Click()
{
    deliver(DeliveryTarget::Waybill);
}

void Tfsiparis::Faturalatr1Click()
{
    deliver(DeliveryTarget::Invoice);
}

// Checks the order, takes its lock if the form does not hold it, and runs the conversion into a
// new document. The conversion is kept after this returns, for as long as the document may still
// need the lock.
void Tfsiparis::deliver(DeliveryTarget target)
{
    if (!holds(d->document.sipm))
        return;
    auto delivery = std::make_unique<OrderDelivery>(session(), d->document, target);
    // A conversion whose document is still open holds the order's lock, so
    // a second one is refused by it.
    if (!delivery->check(hasChanges(), editor().holdsLock() ? OrderLock::HeldByCaller : OrderLock::Take))
        return;
    // The pointer is moved away on the next line, so the reference is taken first; the object
    // itself stays where it is.
    OrderDelivery &running = *delivery;
    // Stored before the document opens, because a save during the conversion calls slipFormSaved,
    // which looks for it here.
    d->delivery = std::move(delivery);
    // A document saved has told this form (slipFormSaved); one left open
    // tells it when it is saved or closed.
    try {
        deliverIntoNewDocument(session(), running, target, this, d->document.opening().fisTuru2);
    } catch (const platform::Abort &) {
        // No document was opened (its opener refused): nothing holds the
        // order's lock for it.
        d->delivery.reset();
        // The refusal still has to reach the caller, so it is passed on after the lock is let go.
        throw;
    }
}

void Tfsiparis::sipHesapla()
{
    d->document.sipHesapla();
}

void Tfsiparis::Aktivite_Refresh()
{
    const Dataset &h = d->document.sipm;
    // A new order's key is none of the database's yet.
    const bool stored = holds(h) && h.state() != Dataset::State::Insert;
    // Key 0 is asked for when no stored order is shown, so the previous order's activities do not
    // stay on the page.
    refreshOrderActivities(d->activities, stored ? h.fieldByName(u"SIPNO"_s).asFloat() : 0.0);
}

OrderOutputs &Tfsiparis::outputs() const
{
    return *d->outputs;
}

OrderActivities &Tfsiparis::activities() const
{
    return *d->activityPage;
}

// Opens the list behind a line cell's \"...\" button and writes the choice back. The lookup is
// chosen by the column, and is given the line's stock code and the order's account to narrow it.
void Tfsiparis::DBGrid2EditButtonClick()
{
    OrderDocument &doc = d->document;
    const platform::Field *field = currentDetailField();
    if (!field || !linesEditable())
        return;
    Dataset &lines = doc.siph;
    const bool line = holds(lines);
    const std::optional<core::CodeLookup> lookup =
        orderLineLookup(session(), field->name(), line ? lines.fieldByName(u"STOKKOD"_s).asString() : QString(),
                        doc.sipm.fieldByName(u"KODU"_s).asString());
    // A column without a list of its own ends here.
    if (!lookup)
        return;
    framework::LookupRequest request;
    request.table = lookup->table;
    request.condition = lookup->filter;
    request.order = lookup->order;
    request.keyField = lookup->key;
    // With no line yet the list opens unfiltered; otherwise the cell's text is the starting
    // search.
    request.searchText = line ? field->asString() : QString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    // A cancelled list and an empty first value both leave the cell as it was.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return;
    // Done after the choice, so opening the list and cancelling it does not put the line into
    // edit.
    if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(field->name()).setValue(chosen->first());
}

void Tfsiparis::DBGrid2KeyDown(QKeyEvent &key, bool &consumed)
{
    Tfmastdet2::DBGrid2KeyDown(key, consumed);
    if (consumed || !linesEditable())
        return;
    // The keypad flag is masked out because arrow keys can carry it on some platforms. What
    // remains must be Ctrl alone, so Ctrl+Shift+Up is left to others.
    if ((key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
        && (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)) {
        // Marked as taken even when the line cannot move, so the grid does not also act on the
        // key. A click on a disabled button has no effect, which keeps followState's rule for the
        // keys too.
        consumed = true;
        (key.key() == Qt::Key_Up ? sbYukari : sbAsagi)->click();
    }
}

// Brings the header into edit when it is not, and tells whether it got there. Callers must heed
// the answer: the edit can be refused, for example when another session has the order.
bool Tfsiparis::editing()
{
    Dataset &h = d->document.sipm;
    if (!holds(h))
        return false;
    if (!h.isEditing())
        btneditClick();
    return h.isEditing();
}

void Tfsiparis::CariKart1Click()
{
    const QString account = d->document.sipm.fieldByName(u"KODU"_s).asString().trimmed();
    // Without an account there is no card to open, and the condition would match on an empty code.
    if (account.isEmpty())
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, core::OpenerCall{.session = s,
                                                                                  .csorgu = SqlCondition::equals(u"KODU"_s, account),
                                                                                  .cActivePage = u"1"_s,
                                                                                  .sender = this,
                                                                                  .extras = {{u"cCKP"_s, u"K"_s}}});
}

void Tfsiparis::StokKart1Click()
{
    const OrderDocument &doc = d->document;
    if (!holds(doc.siph))
        return;
    stock::stokbilgiAc(session(), {.cStokKod = doc.siph.fieldByName(u"STOKKOD"_s).asString().trimmed(),
                                   .cCariKod = doc.sipm.fieldByName(u"KODU"_s).asString().trimmed()});
}

void Tfsiparis::SiparisYazdir1Click()
{
    OrderDocument &doc = d->document;
    // The print is handed the live datasets, so values still in entry would be printed before they
    // are stored; the order has to be saved first.
    if (doc.sipm.isEditing()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (!holds(doc.sipm))
        return;
    printing::FormBasimRequest request;
    request.cRKodu = u"F_SIP1"_s;
    request.DSetDetail = &doc.siph;
    request.DSetMaster = &doc.sipm;
    // Has the print find the account's row in kart by the order's KODU.
    request.LocateDataSet = &doc.kart;
    request.LocateKeyField = u"KODU"_s;
    request.LocateKeyValue = doc.sipm.fieldByName(u"KODU"_s).asString();
    request.datasets = {{u"SIPM"_s, &doc.sipm}, {u"SIPH"_s, &doc.siph}, {u"KART"_s, &doc.kart}};
    request.sender = this;
    printing::FormBasim(session(), request);
}

void Tfsiparis::SipDizayn1Click()
{
    OrderDocument &doc = d->document;
    framework::PrintListRequest request;
    request.FRkodu = u"F_SIP1"_s;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &doc.siph;
    request.FDSetMaster = &doc.sipm;
    request.FLocateDataSetName = &doc.kart;
    request.FLocateDataSetKeyField = u"KODU"_s;
    // The design list also opens without an order; the account key is then empty, whereas printing
    // stops when there is none.
    request.FLocateDataSetKeyValue = holds(doc.sipm) ? doc.sipm.fieldByName(u"KODU"_s).asString() : QString();
    request.datasets = {{u"SIPM"_s, &doc.sipm}, {u"SIPH"_s, &doc.siph}, {u"KART"_s, &doc.kart}};
    request.FSenderForm = this;
    framework::RaporListesiAc(session(), request);
}

void Tfsiparis::VerilenSiparisOlustur1Click()
{
    const Dataset &h = d->document.sipm;
    if (h.isEditing()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // Tested after the edit state, so an order in entry gets the message to save, while an empty
    // window does nothing.
    if (!holds(h))
        return;
    if (h.fieldByName(u"SIPIPTAL"_s).asString() == QLatin1String("E")) {
        core::UyariGoster(messages::Cancelled);
        return;
    }
    core::Session &s = session();
    // Opens the order line list limited to this order's number; the supplier orders are made from
    // there.
    s.registry().part<core::FormOpeners>().open(u"siphtakipAc"_s,
                                                core::OpenerCall{.session = s,
                                                                 .sender = this,
                                                                 .extras = {{u"cFisTuru"_s, u"Alınan"_s},
                                                                            {u"nSipNo"_s, h.fieldByName(u"SIPNO"_s).asFloat()},
                                                                            {u"nPrjNo"_s, 0}}});
}

void Tfsiparis::AraToplamDegisim1Click()
{
    OrderDocument &doc = d->document;
    // editing() stands last on purpose: the order is put into edit only when there is a record and
    // an open line set to work on.
    if (holds(doc.sipm) && doc.siph.isActive() && editing())
        invoicing::araToplamDegistir(session(), doc.sipm, doc.siph, doc.defaultVat(), u"99"_s);
}

void Tfsiparis::UrunTeslimKontrol1Click()
{
    OrderDocument &doc = d->document;
    if (!holds(doc.sipm) || !doc.siph.isActive())
        return;
    // The check window works on its own and calls back with the quantities. The order goes into
    // edit only then, so merely looking at the window does not start an edit.
    stock::siparis_teslimatAc(session(), doc.siph, stock::DeliveryCaller::Order, this, [this, &doc](const Dataset &checked) {
        if (editing())
            doc.takeGivenQuantities(checked);
    });
}

void Tfsiparis::UrunSecimi1Click()
{
    if (!holds(d->document.sipm) || !d->document.siph.isActive())
        return;
    // Picked lines go through the sink kept in Private, so it lives as long as the form. The last
    // argument lets the picker ask for edit when it is about to add something.
    stock::TeklifStokSecimAc(session(), stock::PickSender::Order, d->lineSink, this, [this] { return editing(); });
}

void Tfsiparis::HepsiniTeslimEt1Click()
{
    // Approval is tested before edit: an order that may not be delivered is refused without being
    // put into edit.
    if (d->document.siponay_kont() && editing())
        d->document.HepsiniTeslimEt();
}

void Tfsiparis::HepsiniRezerveEt1Click()
{
    if (d->document.siponay_kont() && editing())
        d->document.HepsiniRezerveEt();
}

// Sends the stored order for approval. An unsaved one is turned back, since the request works from
// the order number and the database's record, not from what is on the screen.
void Tfsiparis::OnayTalebi1Click()
{
    OrderDocument &doc = d->document;
    if (!holds(doc.sipm))
        return;
    if (doc.sipm.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    const double sipno = doc.sipm.fieldByName(u"SIPNO"_s).asFloat();
    // Shown read-only, the order is not this window's to lock: the request takes the lock.
    if (!requestOrderApproval(session(), sipno, editor().holdsLock() ? OrderLock::HeldByCaller : OrderLock::Take))
        return;
    // The request has changed the stored header, so the form takes it in again before the notice
    // goes out.
    rereadHeader(sipno);
    SiparisOnayMail(session(), OrderApprovalNotice::Request, sipno);
}

// Takes the header in again from the database under the same number, without the reactions a typed
// change would run, and returns it to edit if it was in edit before.
void Tfsiparis::rereadHeader(double sipno)
{
    OrderDocument &doc = d->document;
    // Remembered before the reading, which replaces the record and its state.
    const bool editing = doc.sipm.isEditing();
    platform::QueryDataset row(session().DBConn);
    // Only the key is selected; it tells Data2Temp which record to load.
    row.setSql(u"SELECT SIPNO FROM SIPM WHERE SIPNO = :SIPNO"_s, {{u"SIPNO"_s, sipno}});
    row.open();
    const invoicing::NoChangeScope quiet(doc.NoChange);
    editor().Data2Temp(row);
    // An order that was shown read-only stays so and no lock is sought for it.
    if (!editing)
        return;
    try {
        doc.sipm.edit();
    } catch (const platform::Abort &) {
        // Taken by another session meanwhile: shown read-only, as on opening.
    }
}

void Tfsiparis::sbNotSecClick()
{
    framework::LookupRequest request;
    request.table = u"TEKLIFNOT"_s;
    request.order = u"YAZIKODU"_s;
    request.keyField = u"YAZIKODU"_s;
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    // The edit is asked for last, once there is a text to put in; a cancelled list changes
    // nothing.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty() || !editing())
        return;
    // The chosen code is exchanged for its YAZI text, which replaces the whole note and is not
    // added to it.
    d->document.sipm.fieldByName(u"SIPACIK"_s)
        .setValue(core::DegerAl(session(), u"TEKLIFNOT"_s, u"YAZI"_s, SqlCondition::equals(u"YAZIKODU"_s, chosen->first())));
}

void Tfsiparis::sbAciklamaClick()
{
    if (!holds(d->document.siph) || !linesEditable())
        return;
    // One editor per form: a second click brings the open window to the front.
    if (d->richEdit) {
        framework::PencereOneGetir(d->richEdit);
        return;
    }
    d->richEdit = quotations::teklif_RichEditAc(session(), d->document.siph, u"STOKACIK"_s, false);
}

// Fills the new order from a handed-over draft and reports the outcome to its giver. All lines go
// in first; the number and the totals follow once, and the save comes only when the draft asks for
// it.
void Tfsiparis::takeDraft(documents::OrderDraftHandoff &handoff)
{
    const documents::OrderDraft draft = handoff.take();
    OrderDocument &doc = d->document;
    try {
        // Converted once and passed with each line; after the first call the header mostly matches
        // already and little is written again.
        const OrderHeaderValues header = OrderHeaderValues::fromColumns(draft.header);
        for (const QVariantMap &line : draft.lines)
            SatirEkleSiparis(session(), doc, header, OrderLineValues::fromColumns(line));
        doc.proposeNumber();
        doc.sipHesapla();
        if (draft.ending == documents::OrderDraft::Ending::Save) {
            // A refused save throws and skips the next line, so the giver is told of a number only
            // after recordSaved has set FyeniSipNo.
            btnpostClick();
            handoff.saved(FyeniSipNo);
        }
    } catch (const platform::Abort &) {
        // Told already; the order stays on the screen as far as it came.
        handoff.failed();
    }
}

void Tfsiparis::FormClose(QCloseEvent &event)
{
    Tfmastdet2::FormClose(event);
    // The user or a check may have kept the window open; the caller is told only of a real close.
    if (!event.isAccepted())
        return;
    // The caller's refresh never stops the close.
    try {
        // The sender is asked in turn which of the known windows it is. A sender that is gone or
        // of another kind matches none of the tests and nothing is called.
        if (accounts::AccountCardRefresh *card = accounts::accountCardRefreshOf(SenderForm.data()))
            card->Siparis_Refresh();
        if (auto *board = dynamic_cast<OrderBoard *>(SenderForm.data())) {
            // A new order is reported by its new number alone; an existing one by the number it
            // was opened with and the one last saved, so the board can find its old entry.
            if (lyeni)
                board->SipYeniKayitIsle(FyeniSipNo);
            else
                board->SipEskiKayitDuzelt(Fnwfisno, FyeniSipNo);
        }
        if (auto *file = dynamic_cast<ImportFileDetails *>(SenderForm.data()))
            file->Detay_Refresh();
    } catch (...) {
    }
}

} // namespace vexa::orders
