/*
 * Shows the stored requests in a filtered grid and starts everything done with them: approval,
 * cancelled quantities, printing and conversion. The form passes its conditions and the chosen
 * filter to a RequestList, whose query fills the dataset behind the grid. SorguAc is the centre of
 * the flow: it reruns the query, adapts captions and menu items to filter and rights, and rebinds
 * the view, and the actions that change a request end in it. Approval and quantity commands act on
 * the current row, whereas outputs and conversions need ticked rows, collected by ticked() first.
 * mastershow must set the conditions and the design before the first query.
 */
#include "orders/requests/tftalepyonetim.h"

#include "framework/forms/menuitems.h"
#include "orders/requests/requestactions.h"
#include "orders/requests/requestlist.h"
#include "orders/requests/requestoutputs.h"
#include "orders/requests/requestsmessages.h"
#include "orders/requests/requestwindows.h"

#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/dialogservice.h"
#include "framework/export/gridexcelexport.h"
#include "framework/forms/formtoolbar.h"
#include "framework/grid/columnorder.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/listdesigneditor.h"
#include "framework/report/gridreport.h"
#include "framework/skin/skin.h"
#include "framework/widgets/actiontrigger.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QPointer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::orders::requests {

namespace {

// The module under which all the IslemYetkisi rights of this form are asked.
const QString Module = u"M_TALEPYONETIM"_s;
// Used for laying out the grid and for the design editor alike, so an edited design is the one
// read back.
const QString ListDesign = u"L_TALEPYONETIM"_s;
const QString Title = u"Talep Yönetim"_s;
/// The approval states' images in the session's 24-pixel set.
constexpr int ApprovedIcon = 85;
constexpr int ProposalIcon = 87;
constexpr int RejectedIcon = 86;

} // namespace

// Keeps the list with its datasets, the grid level over them and the account query together, so
// they live exactly as long as the form.
struct Tftalepyonetim::Private
{
    explicit Private(core::Session &session)
        : list(session)
        , level(u"cxGrid1DBTableView1"_s, list.taleplist())
        , kart(session.DBConn)
    {
        // Stays closed until the first output sets a real account.
        kart.setSql(u"SELECT * FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, QString()}});
    }

    // Must be declared before level: members are built in declaration order, and level is
    // constructed from this list's dataset.
    RequestList list;
    framework::GridLevel level;
    platform::QueryDataset kart;
    QMenu *popup = nullptr;
    QAction *filterItems[4] = {};
    QAction *cariKart = nullptr;
    QAction *stokBilgi = nullptr;
    // Remembers which view already has the handlers. As a QPointer it turns null when the grid
    // deletes that view, so a new view at the same address is not taken for the old one.
    QPointer<QTableView> boundView;
};

// Builds the window without querying anything; data and grid columns come with mastershow. The
// form deletes itself when closed, so a pointer to it must not be kept beyond that.
Tftalepyonetim::Tftalepyonetim(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"ftalepyonetim"_s);
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1200, 640);
    // Has to exist before buildToolbar, which adds the bar through layout() and thereby puts it
    // above the pages.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    buildToolbar();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *page = new QWidget(PageControl1);
    auto *pageColumn = new QVBoxLayout(page);
    cxGrid1 = new framework::DataGrid(page);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    groupBox = new framework::GroupByBox(*cxGrid1, page);
    pageColumn->addWidget(groupBox);
    pageColumn->addWidget(cxGrid1, 1);
    lblKayitSayisi = new QLabel(page);
    lblKayitSayisi->setObjectName(u"lblKayitSayisi"_s);
    pageColumn->addWidget(lblKayitSayisi);
    PageControl1->addTab(page, QString());
    column->addWidget(PageControl1, 1);
    buildPopup();
}

// Defined here because the unique_ptr needs the complete Private to destroy it.
Tftalepyonetim::~Tftalepyonetim() = default;

RequestList &Tftalepyonetim::list() const
{
    return d->list;
}

// Creates the buttons and their drop-down menus. Rights are not considered here; mastershow and
// SorguAc show, hide or enable the items afterwards.
void Tftalepyonetim::buildToolbar()
{
    core::Session &s = session();
    QToolBar *bar = framework::newFormToolBar(this, 50);
    layout()->addWidget(bar);
    const QSize size(90, 47);
    // The name is the object name as well as the key of the button; a null handler leaves the
    // action unconnected for the caller to wire.
    const auto button = [&](const char *name, const QString &caption, int image, void (Tftalepyonetim::*handler)()) {
        QAction *a = framework::addFormButton(bar, s, name, caption, image, size);
        if (handler)
            framework::onTriggered(a, this, handler);
        return a;
    };
    const auto dropDown = [&](const char *name, const QString &caption, int image) {
        QAction *a = framework::addFormButton(bar, s, name, caption, image, size);
        auto *menu = new QMenu(this);
        a->setMenu(menu);
        // The bar may give no tool button for the action, so the pointer returned can be null and
        // users of Gecis and Filtre test it.
        auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (b)
            b->setPopupMode(QToolButton::InstantPopup);
        return std::pair{menu, b};
    };
    TalepGirisi = button("TalepGirisi", u"Talep Girişi"_s, 0, &Tftalepyonetim::TalepGirisiClick);
    auto [outputs, outputButton] = dropDown("Dokum", u"Döküm"_s, 10);
    framework::addMenuItem(*this, *outputs, u"Talep Yazdır"_s, u"TalepYazdir1"_s, {},
                           &Tftalepyonetim::TalepYazdir1Click, framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *outputs, u"Excel Dökümü"_s, u"ExcelDokumu1"_s, {},
                           &Tftalepyonetim::ExcelDokumu1Click, framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *outputs, u"Word Dökümü"_s, u"WordDokumu1"_s, {}, &Tftalepyonetim::WordDokumu1Click,
                           framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *outputs, u"Pdf Dökümü"_s, u"PdfDokumu1"_s, {}, &Tftalepyonetim::PdfDokumu1Click,
                           framework::ItemKey::InMenu);
    auto [conversions, conversionButton] = dropDown("Gecis", u"Geçiş"_s, 2);
    Gecis = conversionButton;
    framework::addMenuItem(*this, *conversions, u"Teklif Oluştur"_s, u"TeklifOlustur1"_s, {},
                           &Tftalepyonetim::TeklifOlustur1Click, framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *conversions, u"Sipariş Oluştur"_s, u"SiparisOlustur1"_s, {},
                           &Tftalepyonetim::SiparisOlustur1Click, framework::ItemKey::InMenu);
    IsEmriOlustur1 = conversions->addAction(u"İş Emri Oluştur"_s);
    IsEmriOlustur1->setObjectName(u"IsEmriOlustur1"_s);
    IsEmriOlustur1->setVisible(false);
    framework::addMenuItem(*this, *conversions, u"Depo Transfer Fişi Oluştur"_s, u"DepoTransferFisiOlustur1"_s, {},
                           &Tftalepyonetim::DepoTransferFisiOlustur1Click, framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *conversions, u"Depo Teslim (İrsaliye)"_s, u"DepoTeslimIrsaliye1"_s, {},
                           &Tftalepyonetim::DepoTeslimIrsaliye1Click, framework::ItemKey::InMenu);
    framework::addMenuItem(*this, *conversions, u"Depo Teslim (Fatura)"_s, u"DepoTeslimFatura1"_s, {},
                           &Tftalepyonetim::DepoTeslimFatura1Click, framework::ItemKey::InMenu);
    auto [filters, filterButton] = dropDown("Filtre", filterCaption(RequestFilter::AwaitingApproval), 6);
    Filtre = filterButton;
    // The loop number is the filter's own value, captured by value for the handler; SorguAc
    // compares the same numbers when it decides on the menu items.
    for (int f = 0; f < 4; ++f) {
        QAction *a = filters->addAction(filterCaption(RequestFilter(f)));
        a->setObjectName(u"Filtre%1"_s.arg(f));
        connect(a, &QAction::triggered, this,
                [this, f] { framework::runControlEvent([this, f] { setFilter(RequestFilter(f)); }); });
        d->filterItems[f] = a;
    }
    // Refreshing is simply the query again, with filter and conditions unchanged.
    button("Yenile", u"Yenile"_s, 8, &Tftalepyonetim::SorguAc);
    button("Rapor", u"Rapor"_s, 10, &Tftalepyonetim::RaporClick);
    Excel = button("Excel", u"Excel"_s, 11, &Tftalepyonetim::ExcelClick);
    ListeDizayni = button("ListeDizayni", u"Liste Dizaynı"_s, 12, &Tftalepyonetim::ListeDizayniClick);
    bar->addSeparator();
    // Connected by hand because close() is a QWidget member returning a value and doesn't fit the
    // handler type.
    QAction *exit = button("Cikis", u"Çıkış"_s, 5, nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

// The row commands of the grid. The actions for approval and quantities are kept as members, since
// SorguAc changes their visibility with each query.
void Tftalepyonetim::buildPopup()
{
    d->popup = new QMenu(this);
    TalepOnay1 = framework::addMenuItem(*this, *d->popup, u"Talep Onay"_s, u"TalepOnay1"_s, QKeySequence(Qt::Key_F3),
                                        &Tftalepyonetim::TalepOnay1Click);
    TalepRed1
        = framework::addMenuItem(*this, *d->popup, u"Talep Red"_s, u"TalepRed1"_s, {}, &Tftalepyonetim::TalepRed1Click);
    OnayGeriAl1 = framework::addMenuItem(*this, *d->popup, u"Onay İşlemini Geri Al"_s, u"OnayGeriAl1"_s, {},
                                         &Tftalepyonetim::OnayGeriAl1Click);
    IptalEdilenMiktarEkle1
        = framework::addMenuItem(*this, *d->popup, u"İptal Edilen Miktar Ekle"_s, u"IptalEdilenMiktarEkle1"_s, {},
                                 &Tftalepyonetim::IptalEdilenMiktarEkle1Click);
    IptalEdilenMiktariSifirla1
        = framework::addMenuItem(*this, *d->popup, u"İptal Edilen Miktarı Sıfırla"_s, u"IptalEdilenMiktariSifirla1"_s,
                                 {}, &Tftalepyonetim::IptalEdilenMiktariSifirla1Click);
    d->popup->addSeparator();
    d->cariKart = framework::addMenuItem(*this, *d->popup, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                         &Tftalepyonetim::CariKart1Click);
    d->stokBilgi = framework::addMenuItem(*this, *d->popup, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                          &Tftalepyonetim::StokBilgi1Click);
}

// Prepares and runs the first query. The design comes before SorguAc because it also settles which
// columns the statement computes.
void Tftalepyonetim::mastershow()
{
    core::Session &s = session();
    RequestList &l = d->list;
    // The caller's condition, record limit and query text have to reach the list before it builds
    // its statement.
    l.cWhere = cWhere;
    l.cMaxRec = cMaxRec;
    l.FcSorgu = FcSorgu;
    applyListDesign();
    move(x(), 10);
    // A missing INS right hides the button, while a missing TALEP_XLS right only greys out Excel.
    // All are asked silently, so opening the window raises no messages.
    TalepGirisi->setVisible(core::IslemYetkisi(s, Module, u"INS"_s, core::Notify::Silent));
    Excel->setEnabled(core::IslemYetkisi(s, Module, u"TALEP_XLS"_s, core::Notify::Silent));
    ListeDizayni->setVisible(core::MenuYetkisi(s, u"M_TNM_LISTDIZ"_s, core::Notify::Silent));
    if (Gecis)
        Gecis->setVisible(core::IslemYetkisi(s, Module, u"TALEP_GECIS"_s, core::Notify::Silent));
    // The list opens on the requests awaiting approval, whatever filter was set on it before.
    l.nxFilter = RequestFilter::AwaitingApproval;
    SorguAc();
    cxGrid1->setLevel(&d->level);
    // SorguAc already tried to bind, but the level is attached to the grid only now, so the view
    // may first exist here.
    bindView();
}

/// The grid's columns from the list design, the tick column first and the
/// state columns added where the design lacks them; only the ticks edit.
void Tftalepyonetim::applyListDesign()
{
    framework::GridLevel &level = d->level;
    framework::CxGridListeAyarla(session(), &level, nullptr, ListDesign);
    // The names are collected before the form adds its own columns, so the list learns what the
    // design asks for and not what is added below.
    QStringList designed;
    for (int c = 0; c < level.columnCount(); ++c)
        designed << level.column(c).fieldName;
    d->list.columns = RequestListColumns::ofDesign(designed);
    // A negative index means the design lacks the column. It is added at the end and then moved to
    // the front together with a designed one.
    if (level.findColumn(u"SEC"_s) < 0)
        level.addColumn(u"SEC"_s, u"Seç"_s, 40);
    framework::moveColumnFirst(level, level.findColumn(u"SEC"_s));
    if (level.findColumn(u"TALEPONAY"_s) < 0)
        level.addColumn(u"TALEPONAY"_s, u"Onay"_s, 80);
    // The approval state as its icon alone.
    const framework::Skin &skin = session().slot<framework::Skin>();
    // Keyed by the stored state text, so a value outside these three has no icon. The column is
    // looked up again because the move above can change its index.
    level.column(level.findColumn(u"TALEPONAY"_s)).icons = {
        {messages::Approved, skin.iconOrMark(ApprovedIcon, QColor(0x2e, 0x9d, 0x3a))},
        {messages::Proposal, skin.iconOrMark(ProposalIcon, QColor(0xf0, 0xa2, 0x02))},
        {messages::Rejected, skin.iconOrMark(RejectedIcon, QColor(0xc6, 0x28, 0x28))},
    };
    if (level.findColumn(u"KARSILAMATURU"_s) < 0)
        level.addColumn(u"KARSILAMATURU"_s, u"Önerilen Kar.Türü"_s, 130);
    // Runs after all columns are in place, so the added ones are locked as well: for SEC the
    // comparison gives 0 and read-only is false, for KODU it is true.
    for (int c = 0; c < level.columnCount(); ++c)
        level.column(c).readOnly = level.column(c).fieldName.compare(u"SEC"_s, Qt::CaseInsensitive) != 0;
    framework::GridViewOptions &options = level.options();
    // Editing is allowed for the tick column's sake; rows come from the query and can't be added
    // or removed in the grid.
    options.allowEdit = true;
    options.autoEdit = true;
    options.allowInsert = false;
    options.allowAppend = false;
    options.allowDelete = false;
}

// Attaches key filter, context menu and double click to the grid's present view. Called after each
// step that may replace the view.
void Tftalepyonetim::bindView()
{
    groupBox->sync();
    // The grid makes its view anew when the list's fields are read again.
    QTableView *view = cxGrid1->view(d->level);
    // Connecting the same view twice would run each handler twice: a double click on a tick would
    // set and clear it again, with no visible effect.
    if (!view || view == d->boundView)
        return;
    d->boundView = view;
    view->installEventFilter(this);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports this position relative to the viewport for scroll areas, hence the mapping
    // through the viewport and not the view.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { d->popup->popup(view->viewport()->mapToGlobal(at)); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        framework::runControlEvent([this, index] {
            // The clicked column decides: the tick column toggles, any other opens the request.
            // Its position in the view is used as the index into the level.
            const framework::GridColumn &column = d->level.column(index.column());
            if (column.fieldName.compare(u"SEC"_s, Qt::CaseInsensitive) == 0)
                toggleTick();
            else
                cxGrid1DblClick();
        });
    });
}

// A value of "E" counts as ticked, so "E" calls setTicked(false); an empty or any other value
// calls setTicked(true).
void Tftalepyonetim::toggleTick()
{
    if (hasRows())
        d->list.setTicked(d->list.taleplist().fieldByName(u"SEC"_s).asString() != u"E");
}

// Reruns the query and brings the whole window in line with the result. Anything that changes a
// request, the filter or the design has to call it, or the grid and the menu show the former
// state.
void Tftalepyonetim::SorguAc()
{
    core::Session &s = session();
    RequestList &l = d->list;
    l.SorguAc();
    // Applied after each query, because the fields it formats may have been read anew.
    framework::FormatAyarlaDxMem(l.taleplist(), s);
    const int filter = int(l.nxFilter);
    const QString caption = filterCaption(l.nxFilter);
    PageControl1->setTabText(0, caption);
    if (Filtre)
        Filtre->setText(caption);
    const bool approver = core::IslemYetkisi(s, Module, u"ONAY"_s, core::Notify::Silent);
    const bool quantities = core::IslemYetkisi(s, Module, u"MIKTAR_ISLEM"_s, core::Notify::Silent);
    // Filter 0 offers approve and reject, 1 and 2 offer the undo, 2 also the quantity items, and 3
    // none of them. With filter 2 and the ONAY right but no MIKTAR_ISLEM, only the undo remains.
    TalepOnay1->setVisible(filter == 0 && approver);
    TalepRed1->setVisible(filter == 0 && approver);
    OnayGeriAl1->setVisible((filter == 1 || filter == 2) && approver);
    IptalEdilenMiktarEkle1->setVisible(filter == 2 && quantities);
    IptalEdilenMiktariSifirla1->setVisible(filter == 2 && quantities);
    lblKayitSayisi->setText(u"Kayıt Sayısı : "_s + QString::number(l.taleplist().recordCount()));
    // Rebuilding can give the grid a new view without handlers, so the binding follows directly.
    cxGrid1->rebuild();
    bindView();
}

void Tftalepyonetim::slipFormClosed()
{
    SorguAc();
}

void Tftalepyonetim::setFilter(RequestFilter filter)
{
    // Only the state filter changes; the conditions given at opening stay in the list.
    d->list.nxFilter = filter;
    SorguAc();
}

// Guard of the row commands: they read the current record, which exists only in an open dataset
// with rows. The open state is tested first.
bool Tftalepyonetim::hasRows() const
{
    const platform::Dataset &rows = d->list.taleplist();
    return rows.isActive() && !rows.isEmpty();
}

// Installed on the grid's view by bindView. Enter opens the request and Space toggles the tick;
// returning true keeps the view from handling the key as well. Space on an empty list goes on to
// the base.
bool Tftalepyonetim::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            framework::runControlEvent([this] { cxGrid1DblClick(); });
            return true;
        }
        if (key->key() == Qt::Key_Space && hasRows()) {
            framework::runControlEvent([this] { toggleTick(); });
            return true;
        }
    }
    return TfBaseForm::eventFilter(watched, event);
}

// Approve, reject and undo act on the grid's current row, not on the ticked ones. The right is
// asked again at the moment of action, so the hidden menu item is not the only barrier.
void Tftalepyonetim::runApprovalItem(int action)
{
    core::Session &s = session();
    if (!hasRows() || !core::IslemYetkisi(s, Module, u"ONAY"_s, core::Notify::Silent))
        return;
    // The row is read before the action, as SorguAc then replaces the data; its present state goes
    // along for runApproval to judge.
    const RequestRow row = RequestRow::of(d->list.taleplist());
    runApproval(s, ApprovalAction(action), row.REFNO, row.TALEPONAY);
    SorguAc();
}

void Tftalepyonetim::TalepOnay1Click()
{
    runApprovalItem(int(ApprovalAction::Approve));
}

void Tftalepyonetim::TalepRed1Click()
{
    runApprovalItem(int(ApprovalAction::Reject));
}

void Tftalepyonetim::OnayGeriAl1Click()
{
    runApprovalItem(int(ApprovalAction::Undo));
}

// Asks for a quantity and records it as cancelled on the current request. The steps go from right
// to state to input, so the user types nothing that would be refused for those reasons.
void Tftalepyonetim::IptalEdilenMiktarEkle1Click()
{
    core::Session &s = session();
    if (!hasRows() || !core::IslemYetkisi(s, Module, u"MIKTAR_ISLEM"_s, core::Notify::Silent))
        return;
    const RequestRow row = RequestRow::of(d->list.taleplist());
    // A request still in the proposal state is turned away with a message before the quantity is
    // asked.
    if (row.TALEPONAY == messages::Proposal) {
        core::MesajGoster(messages::NotApproved, messages::Warning, core::MesajTipi::Tamam);
        return;
    }
    QString value;
    const std::optional<QString> typed =
        framework::dialogService().inputBox({.caption = messages::QuantityCaption,
                                             .prompt = messages::QuantityPrompt,
                                             .value = QString(),
                                             .editKind = u"E"_s,
                                             .xlTable = QString(),
                                             .xlFilter = QString(),
                                             .xlKey = QString()});
    // A cancelled box gives no value and ends here; an empty entry is a value and continues as 0.
    if (!typed)
        return;
    value = *typed;
    bool number = false;
    double quantity = value.trimmed().replace(u',', u'.').toDouble(&number);
    if (!number)
        quantity = 0;
    // The receiver is asked through a callback, so addCancelledQuantity decides whether and when
    // the dialog comes. The proposal is const and is copied for the input box to work on.
    addCancelledQuantity(s, row.REFNO, quantity, [](const QString &proposed) {
        QString who = proposed;
        return framework::u4InputBoxLookup(messages::ReceiverCaption, messages::ReceiverPrompt, who, u"L"_s, u"PERS"_s,
                                           QString(), u"PKODU"_s, framework::InputEntry::Required);
    });
    SorguAc();
}

// Clears the cancelled quantity of the current request, and only after an explicit yes; closing
// the question counts as no.
void Tftalepyonetim::IptalEdilenMiktariSifirla1Click()
{
    core::Session &s = session();
    if (!hasRows() || !core::IslemYetkisi(s, Module, u"MIKTAR_ISLEM"_s, core::Notify::Silent))
        return;
    const RequestRow row = RequestRow::of(d->list.taleplist());
    if (core::MesajGoster(messages::ResetCancelledQuestion, messages::Warning, core::MesajTipi::EvetHayir)
        != core::mesajSonucu::Evet)
        return;
    resetCancelledQuantity(s, row.REFNO);
    SorguAc();
}

void Tftalepyonetim::TalepGirisiClick()
{
    // lsorgu keeps its default of false, so the entry opens directly without the filter dialog.
    // Passing this as sender lets the closing entry refresh the list.
    talepgirisAc(session(), {.lyeni = true, .cActivePage = u"1"_s, .SenderForm = this});
}

// Also reached by Enter from eventFilter. REFNO is read as a floating-point number because the
// opening and the editor's query carry it that way.
void Tftalepyonetim::cxGrid1DblClick()
{
    if (!hasRows())
        return;
    talepgiristekAc(session(), {.REFNO = d->list.taleplist().fieldByName(u"REFNO"_s).asFloat(), .SenderForm = this});
}

// Opens the account card of the current row by its opener's name. Unlike the entry form, it passes
// a fixed cCKP and doesn't read it from the account.
void Tftalepyonetim::CariKart1Click()
{
    core::Session &s = session();
    if (!hasRows())
        return;
    const QString kodu = d->list.taleplist().fieldByName(u"KODU"_s).asString().trimmed();
    if (kodu.isEmpty())
        return;
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s,
                                                core::OpenerCall{.session = s,
                                                                 .csorgu = platform::SqlCondition::equals(u"KODU"_s, kodu),
                                                                 .cActivePage = u"1"_s,
                                                                 .sender = this,
                                                                 .extras = {{u"cCKP"_s, u"K"_s}}});
}

// Passes the stock code alone, where the entry form adds the account.
void Tftalepyonetim::StokBilgi1Click()
{
    if (hasRows())
        stock::stokbilgiAc(session(), {.cStokKod = d->list.taleplist().fieldByName(u"STOKKOD"_s).asString().trimmed()});
}

void Tftalepyonetim::RaporClick()
{
    // The report and the Excel export take the grid level itself, so neither depends on ticked
    // rows as output() does.
    framework::PrintCxGridReport(d->level, Title, QString());
}

void Tftalepyonetim::ExcelClick()
{
    // Asked again here because mastershow sets the button's state only once.
    if (core::IslemYetkisi(session(), Module, u"TALEP_XLS"_s, core::Notify::Silent))
        framework::ExportGridToExcel(d->level, Title);
}

void Tftalepyonetim::ListeDizayniClick()
{
    // False from the editor means there is nothing to apply, so grid and query are left as they
    // are.
    if (!framework::ListeDizaynAc(session(), ListDesign, Title, this))
        return;
    // The design decides which of the costly columns the statement computes.
    applyListDesign();
    // The query has to follow the new design, and the level is then attached again so that the
    // grid takes up the changed columns.
    SorguAc();
    cxGrid1->setLevel(&d->level);
    bindView();
}

// Collects the ticked requests into the list's talep dataset. Outputs and conversions must call it
// before reading that dataset and stop on false.
bool Tftalepyonetim::ticked()
{
    return d->list.SeciliTalepAl();
}

// Prints the ticked requests: 0 is the text form, 1 Excel and 2 Word. The entry form's enum has
// Word before Excel, so the numbers are not shared.
void Tftalepyonetim::output(int kind)
{
    if (!ticked())
        return;
    core::Session &s = session();
    platform::MemoryDataset &rows = d->list.talep();
    // Account and document name come from the record the dataset stands on, so one output has a
    // single account card even when several requests are ticked.
    const QString account = rows.fieldByName(u"KODU"_s).asString().trimmed();
    d->kart.setParams({{u"KODU"_s, account}});
    // The new parameter takes effect through the refresh when the query is already open, or
    // through the opening on first use.
    d->kart.isActive() ? d->kart.refresh() : d->kart.open();
    // Each ticked record holds header and line values together, so the same dataset serves as
    // both; the entry form passes two.
    const RequestPrint print{.header = &rows,
                             .lines = &rows,
                             .kart = &d->kart,
                             .account = account,
                             .documentName = rows.fieldByName(u"TAKIPREFNO"_s).asString().trimmed(),
                             .senderKind = u"Tftalepyonetim"_s,
                             .sender = this};
    if (kind == 0)
        printRequests(s, print);
    else if (kind == 1)
        excelRequests(s, print);
    else
        wordRequests(s, print);
}

void Tftalepyonetim::TalepYazdir1Click()
{
    output(0);
}

void Tftalepyonetim::ExcelDokumu1Click()
{
    output(1);
}

void Tftalepyonetim::WordDokumu1Click()
{
    output(2);
}

} // namespace vexa::orders::requests
