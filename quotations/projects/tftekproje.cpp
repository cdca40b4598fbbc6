/*
 * Builds the project card: one TEKPROJE record edited through the TForm1 base, its TEKPROJEH steps
 * kept in memory, and queried lists of quotes, open orders and activities beside them. tekprojeAc
 * creates the form, gives it its condition and statement, and calls MasterShow last. DetayYenile
 * then reads the steps and lists again when the entry page is shown or the project's state changes
 * to something other than Edit. The detail queries hang on prjNo(), which is 0 without a project.
 * Steps can be changed while the project itself is being edited, and the base's save writes them
 * through the editor hooks set in the constructor.
 */
#include "quotations/projects/tftekproje.h"

#include "framework/forms/menuitems.h"
#include "quotations/projects/projectfigures.h"
#include "quotations/projects/projectmessages.h"
#include "quotations/projects/projectparameters.h"
#include "quotations/projects/projectrules.h"
#include "quotations/projects/projectsummary.h"
#include "quotations/projects/tftekprojegant.h"
#include "quotations/texts/tfteklif_richedit.h"

#include "core/dictionary/fielddictionary.h"
#include "core/messages/messageservice.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lineswriter.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/forms/windowhost.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/lookups/listedensec.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbrichedit.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/sqldialect.h"
#include "printing/text/rtfdocument.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Prjno = u"PRJNO"_s;
const QString Received = u"Alınan"_s;
const QString Given = u"Verilen"_s;
// A change to one of these days recomputes the project's day counts. The handlers are attached in
// MasterShow, once the project's fields exist.
const QStringList DayFields{u"TAHBASTAR"_s, u"TAHBITTAR"_s, u"BASTAR"_s, u"BITTAR"_s};
// The list serves twice: these step fields are checked by checkStepCode when they change, and they
// are the columns on which F6 opens a lookup. A field added here also needs its table chosen in
// adimlarLookup, where anything other than ILGILI is looked up in OKOD.
const QStringList StepCodeFields{u"DURUMKOD"_s, u"DURUMKOD2"_s, u"ILGILI"_s};

// COALESCE makes a row with no KAPALI count as 'H' and so as open; a plain comparison of NULL with
// 'E' would drop it from the list. The same text serves received and given orders, with FISTURU
// bound to one or the other.
const QString OpenOrders = u"SELECT SIPH.*, (SELECT CINSI FROM STOK WHERE STOK.STOKKOD = SIPH.STOKKOD) AS STOKADI "
                           "FROM SIPH WHERE PRJNO = :PRJNO AND COALESCE(KAPALI, 'H') <> 'E' AND FISTURU = :FISTURU "
                           "ORDER BY TARIH DESC, SIPHNO DESC"_s;

bool blank(const platform::Field &field)
{
    return field.asString().trimmed().isEmpty();
}

/// The note column of the steps: no text, a note icon while it has any.
class NoteDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell is drawn by the style with its text removed, so background and selection still look
    // like the neighbouring cells, and the icon goes on top. Whitespace alone does not count as a
    // note.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const bool note = !plain.text.trimmed().isEmpty();
        // The text must be tested before this, as clearing it removes the sole sign that the step
        // has a note.
        plain.text.clear();
        QStyle *style = plain.widget ? plain.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        if (note && style) {
            const QIcon icon = style->standardIcon(QStyle::SP_FileDialogDetailedView);
            // The icon leaves two pixels of the row height free and stops growing at 16: a row 14
            // high gives 12, a row 30 high gives 16.
            const int side = qMin(option.rect.height() - 2, 16);
            icon.paint(painter, QRect(option.rect.center() - QPoint(side / 2, side / 2), QSize(side, side)));
        }
    }
    // Returning no editor keeps the note from being typed in the grid cell; it is edited through
    // sbAciklamaEditorClick instead.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

} // namespace

// Members are destroyed in reverse order, so the subscriptions and grid levels go before the
// datasets they refer to. Keep the datasets declared first.
struct Tftekproje::Private
{
    explicit Private(core::Session &session)
        : proje(session.DBConn)
        , teklifler(session.DBConn)
        , alinan(session.DBConn)
        , verilen(session.DBConn)
        , aktiviteler(session.DBConn)
    {
    }

    platform::QueryDataset proje;
    platform::MemoryDataset adimlar;
    platform::QueryDataset teklifler;
    platform::QueryDataset alinan;
    platform::QueryDataset verilen;
    platform::QueryDataset aktiviteler;
    std::unique_ptr<framework::LinesWriter> stepsWriter;
    // Owns the grid levels in the order the constructor builds them: steps, quotes, received
    // orders, given orders, activities. teklif_refresh reaches the quotes as index 1, so adding or
    // moving a grid before them changes what it refreshes.
    std::vector<std::unique_ptr<framework::GridLevel>> levels;
    framework::GridLevel *stepsLevel = nullptr;
    // The pointer clears itself when the Gantt window is destroyed, which is how sbGanttClick
    // knows whether to open a new one.
    QPointer<Tftekprojegant> gantt;
    platform::Dataset::Subscription watchProject;
    platform::Dataset::Subscription watchSteps;
    // The project's state at the last dSourceStateChange, kept so that a repeated notice of the
    // same state does not read the details again.
    Dataset::State lastState = Dataset::State::Inactive;
    /// A step added, changed or deleted since the steps were read.
    bool stepsChanged = false;
    /// While the steps are read, their handlers stay quiet.
    bool loading = false;
    // Empty until Aktivite_Refresh has looked for the YETKIKODU column; the answer then holds for
    // the life of the form.
    std::optional<bool> activityRights;
};

Tftekproje::Tftekproje(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"ftekproje"_s);
    setWindowTitle(u"Proje"_s);
    setTable(d->proje, u"tekproje"_s, u"dbo.TEKPROJE"_s);
    d->proje.events().onNewRecord = [this](Dataset &record) { projects::newProjectDefaults(this->session(), record); };

    // The steps live in a memory dataset with no statement to take fields from, so the dictionary
    // creates them. This has to come before the fieldByName calls below that attach the handlers.
    core::AlanlariOlustur(session, u"TEKPROJEH"_s, d->adimlar);
    d->adimlar.open();
    // PRJNO is the single key column here, so the read and write calls pass a list of one value,
    // the project's number.
    d->stepsWriter = std::make_unique<framework::LinesWriter>(
        session.DBConn, framework::LineTable{u"TEKPROJEH"_s, {Prjno}, u"REFNO"_s});
    auto &stepEvents = d->adimlar.events();
    // Aborts a change to a step unless the project is already being edited, which ties the steps
    // to the project's save or cancel. Reading is exempt, because DetayYenile also fills the
    // dataset while the project is merely browsed.
    const auto editable = [this](Dataset &) {
        if (!d->loading && !d->proje.isEditing())
            throw platform::Abort();
    };
    stepEvents.beforeEdit = editable;
    stepEvents.onNewRecord = [this, editable](Dataset &step) {
        editable(step);
        if (!d->loading)
            projects::newStepDefaults(this->session(), step, prjNo());
    };
    // Turns what was typed in BITTI into the mark stepDoneMark gives for it, and refuses text it
    // gives no mark for. The steps page is brought to the front before the refusal, because a post
    // can also be started by the project's save from another page.
    stepEvents.beforePost = [this](Dataset &step) {
        platform::Field &done = step.fieldByName(u"BITTI"_s);
        const std::optional<QString> mark = projects::stepDoneMark(done.asString());
        if (!mark) {
            showPage(TabSheet1);
            PageGiris->setCurrentWidget(TabBilgi);
            pcDetay->setCurrentWidget(TabAdimlar);
            DBGridAdimlar->setFocus();
            // This must not return: the lines after it read the mark, which is empty here.
            core::refuse(this->session(), messages::StepDoneMark);
        }
        if (done.asString() != *mark)
            done.setValue(*mark);
    };
    // Once set, the flag stays set until DetayYenile clears it, and posts made while reading leave
    // it as it was. hasChanges needs it because a posted step no longer counts as an unsaved
    // record.
    stepEvents.afterPost = [this](Dataset &) { d->stepsChanged = d->stepsChanged || !d->loading; };
    stepEvents.afterDelete = [this](Dataset &) { d->stepsChanged = d->stepsChanged || !d->loading; };
    d->adimlar.fieldByName(u"ISYUZDE"_s).setOnChange([this](platform::Field &f) {
        if (!d->loading)
            projects::checkPercentage(this->session(), f);
    });
    for (const QString &code : StepCodeFields)
        d->adimlar.fieldByName(code).setOnChange([this](platform::Field &f) {
            if (!d->loading)
                projects::checkStepCode(this->session(), f, this);
        });

    // The steps go with the project's save, its deletion takes what hangs on it.
    editor().beforeWrite = [this] {
        projects::requireFreeProjectCode(d->proje.database(), d->proje.fieldByName(u"PRJKOD"_s).asString(), prjNo());
    };
    // Runs as part of the project's save. A step still being edited is posted first, since
    // otherwise its last input would not be among the records handed to the writer.
    editor().writeDetails = [this] {
        if (d->adimlar.isEditing())
            d->adimlar.post();
        d->stepsWriter->write({prjNo()}, d->adimlar);
    };
    editor().beforeRemove = [this] { projects::removeProjectLinks(d->proje.database(), prjNo()); };

    // The pages of the entry page.
    const auto page = [](QTabWidget *tabs, const QString &name, const QString &caption) {
        auto *w = new QWidget(tabs);
        w->setObjectName(name);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(2, 2, 2, 2);
        tabs->addTab(w, caption);
        return w;
    };
    TabBilgi = page(PageGiris, u"TabBilgi"_s, u"Bilgi"_s);
    TabAciklama = page(PageGiris, u"TabAciklama"_s, u"Açıklama"_s);
    TabDiger = page(PageGiris, u"TabDiger"_s, u"Diğer"_s);
    pcDetay = new QTabWidget(TabBilgi);
    pcDetay->setObjectName(u"pcDetay"_s);
    pcDetay->setDocumentMode(true);
    TabBilgi->layout()->addWidget(pcDetay);
    TabAdimlar = page(pcDetay, u"TabAdimlar"_s, u"Proje Adımları"_s);
    TabTeklif = page(pcDetay, u"TabTeklif"_s, u"Teklif"_s);
    TabDokuman = page(pcDetay, u"TabDokuman"_s, u"Doküman Yönetimi"_s);
    TabAlinan = page(pcDetay, u"TabAlinan"_s, u"Alınan Açık Siparişler"_s);
    TabVerilen = page(pcDetay, u"TabVerilen"_s, u"Verilen Açık Siparişler"_s);
    TabAktivite = page(pcDetay, u"TabAktivite"_s, u"Aktivite"_s);

    auto *richEdit = new framework::DbRichEdit(printing::rtfCodec(), TabAciklama);
    richEdit->setObjectName(u"PROJEACIK"_s);
    richEdit->link().bind(&d->proje, u"PROJEACIK"_s);
    TabAciklama->layout()->addWidget(richEdit);

    DokYonet1 = new framework::TDokYonet(session, TabDokuman);
    DokYonet1->setObjectName(u"DokYonet1"_s);
    DokYonet1->DokMasterDataSet = &d->proje;
    DokYonet1->DokBelgeDataSetFields = {Prjno, u"KODU"_s};
    DokYonet1->DokMasterDataSetFields = {Prjno, u"KODU"_s};
    TabDokuman->layout()->addWidget(DokYonet1);

    imgNot = new QLabel(this);
    imgNot->setObjectName(u"imgNot"_s);
    imgNot->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    imgNot->setToolTip(u"Proje Açıklama"_s);
    imgNot->hide();
    // Keeps the note icon in step with PROJEACIK. A change to another field returns early, while a
    // move to another record or a reset places the icon anew and tests the note again.
    d->watchProject = d->proje.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        if (change.kind == Kind::FieldChanged && change.field) {
            if (change.field->name() == QLatin1String("PROJEACIK"))
                framework::runControlEvent([this] {
                    imgNot->setVisible(!blank(d->proje.fieldByName(u"PROJEACIK"_s)));
                });
            return;
        }
        if (change.kind == Kind::Scrolled || change.kind == Kind::Reset)
            framework::runControlEvent([this] {
                // The entry fields are looked up by name because the screen builder makes them;
                // without a PRJKOD field the icon stays where it was.
                if (QWidget *code = framework::EkranItemBul(*TabGiris1, u"PRJKOD"_s)) {
                    imgNot->setParent(code->parentWidget());
                    // For a field at x 100 with width 80, right() is 179, so the icon starts at
                    // 180, directly beside it.
                    imgNot->move(code->geometry().right() + 1, code->geometry().top());
                }
                // Visibility is set after the move because Qt hides a widget when its parent
                // changes.
                imgNot->setVisible(d->proje.isActive() && !d->proje.isEmpty()
                                   && !blank(d->proje.fieldByName(u"PROJEACIK"_s)));
            });
    });

    const auto button = [this](QWidget *onPage, QHBoxLayout *bar, const QString &name, const QString &caption,
                               std::function<void()> handler) {
        auto *b = new QToolButton(onPage);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, [handler] { framework::runControlEvent(handler); });
        bar->addWidget(b);
        return b;
    };
    const auto bar = [](QWidget *onPage) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        static_cast<QVBoxLayout *>(onPage->layout())->addLayout(row);
        return row;
    };
    // Creates a level for a dataset, lays out its columns from the named design and shows it in a
    // new grid on the page. The form owns the level through d->levels; the raw pointer stays valid
    // after the move because the object itself does not change its address.
    const auto grid = [this](QWidget *onPage, const QString &name, Dataset &data, const QString &design) {
        auto level = std::make_unique<framework::GridLevel>(name, data);
        framework::GridListeAyarla(this->session(), level.get(), design);
        auto *g = new framework::DataGrid(onPage);
        g->setObjectName(name);
        g->setLevel(level.get());
        onPage->layout()->addWidget(g);
        framework::GridLevel *raw = level.get();
        d->levels.push_back(std::move(level));
        return std::pair{g, raw};
    };
    const auto onDoubleClick = [this](framework::DataGrid *g, std::function<void()> handler) {
        if (QTableView *view = g->level() ? g->view(*g->level()) : nullptr)
            connect(view, &QTableView::doubleClicked, this, [handler] { framework::runControlEvent(handler); });
    };

    QHBoxLayout *steps = bar(TabAdimlar);
    sbSatirIptal = button(TabAdimlar, steps, u"sbSatirIptal"_s, u"Satır iptal"_s, [this] { sbSatirIptalClick(); });
    sbGantt = button(TabAdimlar, steps, u"sbGantt"_s, u"Gantt Grafik"_s, [this] { sbGanttClick(); });
    sbAciklamaEditor = button(TabAdimlar, steps, u"sbAciklamaEditor"_s, u"Açıklama editör"_s,
                              [this] { sbAciklamaEditorClick(); });
    steps->addStretch();
    auto [stepsGrid, stepsLevel] = grid(TabAdimlar, u"DBGridAdimlar"_s, d->adimlar, u"L_TEKPROJEH"_s);
    DBGridAdimlar = stepsGrid;
    d->stepsLevel = stepsLevel;
    stepsLevel->options().allowEdit = true;
    stepsLevel->options().allowAppend = true;
    stepsLevel->options().allowInsert = true;
    stepsLevel->options().indicator = true;
    // The editing options were changed after the grid had taken its level, so it is rebuilt before
    // its view is asked for and given the note delegate.
    DBGridAdimlar->rebuild();
    if (QTableView *view = DBGridAdimlar->view(*stepsLevel)) {
        const int note = stepsLevel->findColumn(u"ACIKLAMA2"_s);
        // A design may leave out ACIKLAMA2, in which case findColumn gives a negative index and no
        // delegate is set. The view is the delegate's parent because Qt does not take ownership of
        // delegates passed to it.
        if (note >= 0)
            view->setItemDelegateForColumn(note, new NoteDelegate(view));
    }
    // The shortcut context covers the grid and its children, so F6 works while the focus is in a
    // cell and does not take the key from the rest of the form.
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), DBGridAdimlar, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(f6, &QShortcut::activated, this, [this] {
        const QTableView *view = DBGridAdimlar->view(*d->stepsLevel);
        // Without a view or a current cell the column is -1, and F6 does nothing.
        const int column = view ? view->currentIndex().column() : -1;
        if (column >= 0 && column < d->stepsLevel->columnCount())
            framework::runControlEvent([this, column] { adimlarLookup(d->stepsLevel->column(column).fieldName); });
    });
    auto *ctrlDel = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGridAdimlar, nullptr, nullptr,
                                  Qt::WidgetWithChildrenShortcut);
    connect(ctrlDel, &QShortcut::activated, this, [this] { framework::runControlEvent([this] { sbSatirIptalClick(); }); });

    QHBoxLayout *quotes = bar(TabTeklif);
    button(TabTeklif, quotes, u"sbTeklifAc"_s, u"Teklif Aç"_s, [this] { sbTeklifAcClick(); });
    sbYeniTeklif = button(TabTeklif, quotes, u"sbYeniTeklif"_s, u"Yeni Teklif"_s, [this] { sbYeniTeklifClick(); });
    quotes->addStretch();
    onDoubleClick(grid(TabTeklif, u"DBGridTeklif"_s, d->teklifler, u"L_TEKLIF"_s).first, [this] { sbTeklifAcClick(); });

    // Builds both order pages with one body, told apart by kind. The handlers capture kind by
    // copy, because the loop's own pair is gone by the time a button is clicked. The suffix keeps
    // the object names of the two pages distinct.
    for (const auto &[tab, kind] : {std::pair{TabAlinan, Received}, std::pair{TabVerilen, Given}}) {
        const QString suffix = kind == Received ? u"Alinan"_s : u"Verilen"_s;
        QHBoxLayout *orders = bar(tab);
        button(tab, orders, u"sbSiparisAc"_s + suffix, u"Sipariş Aç"_s, [this, kind] { sbSiparisAcClick(kind); });
        QToolButton *added = button(tab, orders, u"sbYeniSiparis"_s + suffix, u"Yeni Sipariş"_s,
                                    [this, kind] { sbYeniSiparisClick(kind); });
        (kind == Received ? sbYeniSiparisAlinan : sbYeniSiparisVerilen) = added;
        button(tab, orders, u"sbSiparisTakip"_s + suffix, u"Sipariş Takip"_s, [this, kind] { sbSiparisTakipClick(kind); });
        orders->addStretch();
        Dataset &list = kind == Received ? static_cast<Dataset &>(d->alinan) : d->verilen;
        onDoubleClick(grid(tab, u"DBGridSiparis"_s + suffix, list, u"L_SIPDET"_s).first,
                      [this, kind] { sbSiparisAcClick(kind); });
    }

    QHBoxLayout *activities = bar(TabAktivite);
    button(TabAktivite, activities, u"sbYeniAktivite"_s, u"Yeni Aktivite"_s, [this] { sbYeniAktiviteClick(); });
    activities->addStretch();
    onDoubleClick(grid(TabAktivite, u"DBGridAktivite"_s, d->aktiviteler, u"L_GORUSMELER"_s).first,
                  [this] { DBGridAktiviteDblClick(); });

    CariKart1 = framework::addMenuItem(*this, *ppMenu, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                       [this] { CariKart1Click(); });
    ProjeGiderFaturasi1 = framework::addMenuItem(*this, *ppMenu, u"Proje Gider Faturası (Yeni Kayıt)"_s,
                                                 u"ProjeGiderFaturasi1"_s, {}, [this] { ProjeGiderFaturasi1Click(); });
    ProjeGiderListesi1
        = framework::addMenuItem(*this, *ppMenu, u"Proje Gider Faturası Listesi"_s, u"ProjeGiderListesi1"_s, {},
                                 [this] { ProjeMalzemeListesi(u"Gider Faturası"_s); });
    ProjeAlinanUrunler1
        = framework::addMenuItem(*this, *ppMenu, u"Proje Alınan Ürünler Listesi"_s, u"ProjeAlinanUrunler1"_s,
                                 QKeySequence(Qt::Key_F9), [this] { ProjeMalzemeListesi(u"Alış"_s); });
    ProjeVerilenUrunler1
        = framework::addMenuItem(*this, *ppMenu, u"Proje Verilen Ürünler Listesi"_s, u"ProjeVerilenUrunler1"_s,
                                 QKeySequence(Qt::Key_F10), [this] { ProjeMalzemeListesi(u"Satış"_s); });
    ProjeCariHareket1 = framework::addMenuItem(*this, *ppMenu, u"Proje Cari Hareket Listesi"_s, u"ProjeCariHareket1"_s,
                                               QKeySequence(Qt::Key_F7), [this] { ProjeCariHareket1Click(); });
    ProjeServis1 = framework::addMenuItem(*this, *ppMenu, u"Proje Servis Listesi"_s, u"ProjeServis1"_s,
                                          QKeySequence(Qt::Key_F8), [this] { ProjeServis1Click(); });
    ProjeCalismaSaatleri1
        = framework::addMenuItem(*this, *ppMenu, u"Proje Çalışma Saatleri"_s, u"ProjeCalismaSaatleri1"_s, {},
                                 [this] { ProjeCalismaSaatleri1Click(); });
    ProjeOzet1
        = framework::addMenuItem(*this, *ppMenu, u"Proje Özet"_s, u"ProjeOzet1"_s, {}, [this] { ProjeOzet1Click(); });
}

// The Gantt window was given the steps dataset, which dies with d, so it is closed first. The
// project's watch is dropped before the pages go, as its handler uses widgets on them. All of this
// happens in the body, while d still exists.
Tftekproje::~Tftekproje()
{
    if (d->gantt)
        d->gantt->close();
    d->watchProject = {};
    destroyPages();
}

platform::QueryDataset &Tftekproje::proje() const
{
    return d->proje;
}

platform::MemoryDataset &Tftekproje::adimlar() const
{
    return d->adimlar;
}

platform::Dataset &Tftekproje::teklifler() const
{
    return d->teklifler;
}

platform::Dataset &Tftekproje::alinanSiparisler() const
{
    return d->alinan;
}

platform::Dataset &Tftekproje::verilenSiparisler() const
{
    return d->verilen;
}

platform::Dataset &Tftekproje::aktiviteler() const
{
    return d->aktiviteler;
}

// Gives 0 when the dataset is closed or has no record, so callers test for a value above 0 before
// opening something for the project, and the detail queries can run without a project.
double Tftekproje::prjNo() const
{
    const Dataset &p = d->proje;
    return p.isActive() && !p.isEmpty() ? p.fieldByName(Prjno).asFloat() : 0;
}

// Prepares the form for its opening: sets the object and module codes, hides what the user has no
// right to, lets the base show the record, then attaches the handlers that need the project's
// fields.
void Tftekproje::MasterShow()
{
    core::Session &s = session();
    objkod = u"0661"_s;
    cmodul = u"M_TEKLIF_PROJE"_s;
    // A dataset that is already open keeps its statement and its records; otherwise the statement
    // takes the condition set by the opener, with its values bound.
    if (!d->proje.isActive())
        d->proje.setSql(u"SELECT * FROM TEKPROJE"_s + csorgu.where(), csorgu.params());
    // Asked silently, since a missing right here hides a page or a menu item and is no reason for
    // a message.
    const auto allowed = [&](const char16_t *module) { return core::MenuYetkisi(s, QString::fromUtf16(module), core::Notify::Silent); };
    pcDetay->setTabVisible(pcDetay->indexOf(TabAlinan), allowed(u"M_SIP_ESKI"));
    pcDetay->setTabVisible(pcDetay->indexOf(TabVerilen), allowed(u"M_SIP_ESKI"));
    pcDetay->setTabVisible(pcDetay->indexOf(TabTeklif), allowed(u"M_TEKLIF"));
    pcDetay->setTabVisible(pcDetay->indexOf(TabAktivite), allowed(u"M_PZR_AKTBILGI"));
    ProjeGiderFaturasi1->setVisible(allowed(u"M_FAT_GIDER"));
    for (QAction *list : {ProjeGiderListesi1, ProjeAlinanUrunler1, ProjeVerilenUrunler1})
        list->setVisible(allowed(u"M_MALZEME_HAREKET_RAP"));
    ProjeCariHareket1->setVisible(allowed(u"M_CARI_HAREKET"));
    ProjeServis1->setVisible(allowed(u"M_SRV_ARIZALIS"));
    ProjeCalismaSaatleri1->setVisible(allowed(u"M_TEKPRJSM_LISTE"));
    // This right is asked under cmodul, so the module code has to be assigned before this point.
    ProjeOzet1->setVisible(core::IslemYetkisi(s, cmodul, u"PRJ_OZETRPR"_s, core::Notify::Silent));
    TForm1::MasterShow();
    framework::EkranItemleriOlustur(s, *this, u"0662"_s, &d->proje, *TabDiger, framework::FormRow::Ignore,
                                    framework::ScreenSource::Firm);
    // The project's fields come from its query, so these handlers are attached after the base's
    // MasterShow and not in the constructor, where the steps get theirs.
    for (const QString &day : DayFields)
        d->proje.fieldByName(day).setOnChange([](platform::Field &f) { projects::recomputeDayCounts(f.dataset()); });
    d->proje.fieldByName(u"ISYUZDE"_s).setOnChange([this](platform::Field &f) {
        projects::checkPercentage(session(), f);
    });
    // The screen may lack a YETKIKODU field, or have one that takes no lookup; the cast then gives
    // null and the lookup is skipped.
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(s));

    if (lyeni)
        DetayYenile();
    dSourceStateChange();
}

// The details are read before a page is chosen. The form then starts on the first entry page with
// the steps in front, or with the activities when the parameter asks for them and their tab is
// visible to this user.
void Tftekproje::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    DetayYenile();
    pcDetay->setCurrentWidget(TabAdimlar);
    PageGiris->setCurrentWidget(TabGiris1);
    if (parameters::ProjectFirstDetail.read(session()) == QLatin1String("Aktivite")
        && pcDetay->isTabVisible(pcDetay->indexOf(TabAktivite)))
        pcDetay->setCurrentWidget(TabAktivite);
}

void Tftekproje::PageGirisChange()
{
    TForm1::PageGirisChange();
}

// Enables the step controls while the project is edited or new, and the buttons for new documents
// when it is not new. The Gantt button is left out on purpose of viewing: it does not change
// steps.
void Tftekproje::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    const Dataset::State state = d->proje.state();
    const bool editing = state == Dataset::State::Edit || state == Dataset::State::Insert;
    DBGridAdimlar->setEnabled(editing);
    sbSatirIptal->setEnabled(editing);
    sbAciklamaEditor->setEnabled(editing);
    // A project must be saved before documents are made for it.
    const bool stored = state != Dataset::State::Insert;
    for (QToolButton *b : {sbYeniTeklif, sbYeniSiparisAlinan, sbYeniSiparisVerilen})
        b->setEnabled(stored);
    // Going back to browsing (saved, cancelled, deleted) or starting anew
    // reads the details again; starting to edit keeps the steps held.
    const Dataset::State last = std::exchange(d->lastState, state);
    // Edit to Browse, after a save or a cancel, reads the details again; Browse to Edit does not,
    // and neither does a repeated Browse. On another page nothing is read here, as TabSheet1Show
    // does so when the entry page is shown.
    if (state != last && state != Dataset::State::Edit && entryPageActive())
        DetayYenile();
}

// Three places can hold unsaved work: the project record, steps already posted to memory, and a
// step still being typed.
bool Tftekproje::hasChanges() const
{
    return TForm1::hasChanges() || d->stepsChanged || d->adimlar.hasUnsavedRecord();
}

// The open step is posted first so that its own check on BITTI runs before the project's checks; a
// refusal there stops the save before anything is written.
void Tftekproje::dSetBeforePostCheck()
{
    if (d->adimlar.isEditing())
        d->adimlar.post();
    projects::checkProjectSave(session(), d->proje);
}

// An empty text from deletionRefusal means the project may go; any other text is shown as the
// reason for the refusal.
void Tftekproje::dSetBeforeDeleteCheck()
{
    if (const QString refusal = projects::deletionRefusal(d->proje.database(), prjNo()); !refusal.isEmpty())
        core::refuse(session(), refusal, u"Uyarı"_s);
}

// Reads the steps and the lists again for the current project, dropping step changes held in
// memory. Call it when those changes are saved or no longer wanted.
void Tftekproje::DetayYenile()
{
    const double prjno = prjNo();
    const platform::SqlParams project{{Prjno, prjno}};
    d->loading = true;
    try {
        d->adimlar.close();
        d->adimlar.open();
        // A project being inserted has no stored steps yet, so its list starts empty.
        if (d->proje.state() != Dataset::State::Insert)
            d->stepsWriter->read({prjno}, d->adimlar);
        d->adimlar.first();
    } catch (...) {
        // The flag must be lowered on failure too, or the step handlers would stay quiet and later
        // edits would go unchecked and unmarked.
        d->loading = false;
        throw;
    }
    d->loading = false;
    // Cleared after a completed read, so a failed one leaves the mark of unsaved changes in place.
    d->stepsChanged = false;
    teklif_refresh();
    siparis_refresh();
    Aktivite_Refresh();
    DokYonet1->Dokuman_Refresh();
    imgNot->setVisible(d->proje.isActive() && !d->proje.isEmpty() && !blank(d->proje.fieldByName(u"PROJEACIK"_s)));
}

// Selects the columns the user's design shows, so the layout is read again before the statement is
// built. The subquery lists a quote once even when several of its lines belong to the project.
void Tftekproje::teklif_refresh()
{
    d->levels[1]->clearColumns();
    const QStringList columns = framework::GridListeAyarla(session(), d->levels[1].get(), u"L_TEKLIF"_s).columnList.split(
        QLatin1Char(','), Qt::SkipEmptyParts);
    // These two come first whatever the design holds, because sbTeklifAcClick reads them from the
    // row. A design of "TARIH,fisno,KODU" gives FISNO, FISTURU, TARIH, KODU: fisno is recognised
    // despite its case and not selected twice.
    QStringList selected{u"FISNO"_s, u"FISTURU"_s};
    for (const QString &column : columns)
        if (!selected.contains(column.trimmed(), Qt::CaseInsensitive))
            selected << column.trimmed();
    d->teklifler.close();
    d->teklifler.setSql(u"SELECT "_s + selected.join(u", "_s)
                            + u" FROM TEKLIF WHERE FISNO IN (SELECT FISNO FROM TEKHAR WHERE PRJNO = :PRJNO) "
                              "ORDER BY TARIH DESC, FISNO DESC"_s,
                        {{Prjno, prjNo()}});
    d->teklifler.open();
}

void Tftekproje::siparis_refresh()
{
    for (auto &[list, kind] : {std::pair{&d->alinan, Received}, std::pair{&d->verilen, Given}}) {
        list->close();
        list->setSql(OpenOrders, {{Prjno, prjNo()}, {u"FISTURU"_s, kind}});
        list->open();
    }
}

void Tftekproje::Aktivite_Refresh()
{
    // The activities are filtered by authorisation code once their table has one.
    if (!d->activityRights)
        d->activityRights = d->aktiviteler.database().dialect().columns(d->aktiviteler.database(), u"GORUSMELER"_s)
                                .contains(u"YETKIKODU"_s);
    SqlCondition where = SqlCondition::equals(Prjno, prjNo());
    // The authorisation filter names a column, so adding it for a table without YETKIKODU would
    // make the query fail.
    if (*d->activityRights)
        where = where && core::YetkiKoduFiltre(session(), QString());
    d->aktiviteler.close();
    d->aktiviteler.setSql(u"SELECT * FROM GORUSMELER"_s + where.where() + u" ORDER BY TARIH DESC, GORUSNO DESC"_s,
                          where.params());
    d->aktiviteler.open();
}

// Also reached by Ctrl+Del in the grid, hence the state is tested here as well as on the button.
// The step leaves the memory dataset now; the stored steps change when the project is saved.
void Tftekproje::sbSatirIptalClick()
{
    if (!d->proje.isEditing() || d->adimlar.isEmpty())
        return;
    if (core::MesajGoster(messages::AskDeleteStep, u"Dikkat"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    d->adimlar.deleteRecord();
}

// The window works on the same steps dataset as the grid, not on a copy. An open one is brought to
// the front and not opened twice.
void Tftekproje::sbGanttClick()
{
    if (!d->gantt)
        d->gantt = tekprojeGantAc(session(), d->adimlar);
    else
        d->gantt->activateWindow();
}

void Tftekproje::sbAciklamaEditorClick()
{
    if (d->adimlar.isEmpty())
        return;
    teklif_RichEditAc(session(), d->adimlar, u"ACIKLAMA2"_s, true);
}

// Fills a step's code from a chosen record. ILGILI is picked from PERS; the two state codes come
// from OKOD, narrowed by FALAN. A cancelled or empty choice leaves the step untouched.
void Tftekproje::adimlarLookup(const QString &field)
{
    if (!d->proje.isEditing() || !StepCodeFields.contains(field, Qt::CaseInsensitive))
        return;
    framework::LookupRequest request;
    if (field.compare(u"ILGILI"_s, Qt::CaseInsensitive) == 0) {
        request.table = u"PERS"_s;
        request.keyField = u"PKODU"_s;
    } else {
        request.table = u"OKOD"_s;
        request.keyField = u"OKOD"_s;
        // The comparison is for the whole name, so DURUMKOD is looked up under TEKPRJHDRM while
        // DURUMKOD2 falls to the group of its own name.
        request.condition = SqlCondition::equals(u"FALAN"_s, field.toUpper() == QLatin1String("DURUMKOD")
                                                                  ? u"TEKPRJHDRM"_s
                                                                  : u"DURUMKOD2"_s);
    }
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // The step must be in an editable state before the value is set; with no steps yet a first one
    // is started. It is not posted here, so it stays open until the user leaves it or the project
    // is saved.
    if (d->adimlar.isEmpty())
        d->adimlar.append();
    else if (!d->adimlar.isEditing())
        d->adimlar.edit();
    d->adimlar.fieldByName(field).setValue(chosen->first());
}

// Opens the quote of the current row by its FISNO; without a usable number there is nothing to
// open. The kind is taken from the row, since the list is not limited to one FISTURU.
void Tftekproje::sbTeklifAcClick()
{
    const Dataset &list = d->teklifler;
    if (!list.isActive() || list.isEmpty() || list.fieldByName(u"FISNO"_s).asFloat() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"teklifAc"_s, {.session = s,
                        .csorgu = SqlCondition::equals(u"FISNO"_s, list.fieldByName(u"FISNO"_s).asFloat()),
                        .cActivePage = u"1"_s,
                        .sender = this,
                        .extras = {{u"nPrjNo"_s, prjNo()},
                                   {u"dTarih"_s, s.Bugun},
                                   {u"cFisTuru"_s, list.fieldByName(u"FISTURU"_s).asString()}}});
}

// An unsaved project is turned away even if it already has a number, because the quote would refer
// to a project that is not stored.
void Tftekproje::sbYeniTeklifClick()
{
    if (d->proje.state() == Dataset::State::Insert || prjNo() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"teklifAc"_s, {.session = s,
                        .lyeni = true,
                        .sender = this,
                        .extras = {{u"nPrjNo"_s, prjNo()},
                                   {u"cKodu"_s, d->proje.fieldByName(u"KODU"_s).asString()},
                                   {u"dTarih"_s, s.Bugun},
                                   {u"cFisTuru"_s, Given},
                                   {u"cTakipRefno"_s, d->proje.fieldByName(u"TAKIPREFNO"_s).asString()}}});
}

// The kind picks the list whose current row is opened. The order's number is passed as an extra
// argument here, where the quotes use a condition.
void Tftekproje::sbSiparisAcClick(const QString &fisTuru)
{
    const Dataset &list = fisTuru == Received ? static_cast<const Dataset &>(d->alinan) : d->verilen;
    if (!list.isActive() || list.isEmpty() || list.fieldByName(u"SIPNO"_s).asFloat() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"siparisAc"_s, {.session = s,
                         .sender = this,
                         .extras = {{u"nFisNo"_s, list.fieldByName(u"SIPNO"_s).asFloat()}, {u"cFisTuru"_s, fisTuru}}});
}

// The project's KODU is passed for a received order alone; a given one opens without that default.
void Tftekproje::sbYeniSiparisClick(const QString &fisTuru)
{
    if (d->proje.state() == Dataset::State::Insert || prjNo() <= 0)
        return;
    core::Session &s = session();
    QVariantHash extras{{u"nPrjNo"_s, prjNo()}, {u"cFisTuru"_s, fisTuru}};
    if (fisTuru == Received)
        extras.insert(u"cDefKodu"_s, d->proje.fieldByName(u"KODU"_s).asString());
    s.registry().part<core::FormOpeners>().open(u"siparisAc"_s,
                                                {.session = s, .lyeni = true, .sender = this, .extras = extras});
}

void Tftekproje::sbSiparisTakipClick(const QString &fisTuru)
{
    if (prjNo() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"siphtakipAc"_s,
        {.session = s, .sender = this, .extras = {{u"cFisTuru"_s, fisTuru}, {u"nSipNo"_s, 0}, {u"nPrjNo"_s, prjNo()}}});
}

void Tftekproje::sbYeniAktiviteClick()
{
    if (prjNo() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"gorusmeler2Ac"_s, {.session = s,
                             .lyeni = true,
                             .sender = this,
                             .extras = {{u"cKodu"_s, d->proje.fieldByName(u"KODU"_s).asString()},
                                        {u"nPrjNo"_s, prjNo()},
                                        {u"cTakipRefno"_s, d->proje.fieldByName(u"TAKIPREFNO"_s).asString()}}});
}

void Tftekproje::DBGridAktiviteDblClick()
{
    const Dataset &list = d->aktiviteler;
    if (!list.isActive() || list.isEmpty())
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"gorusmeler2Ac"_s,
        {.session = s,
         .csorgu = SqlCondition::equals(u"GORUSNO"_s, list.fieldByName(u"GORUSNO"_s).asFloat()),
         .cActivePage = u"1"_s,
         .sender = this,
         .extras = {{u"cKodu"_s, d->proje.fieldByName(u"KODU"_s).asString()}, {u"nPrjNo"_s, prjNo()}}});
}

// The code is trimmed before the test, so a project whose KODU holds just spaces opens no account
// card.
void Tftekproje::CariKart1Click()
{
    const QString account = d->proje.isActive() && !d->proje.isEmpty() ? d->proje.fieldByName(u"KODU"_s).asString().trimmed()
                                                                       : QString();
    if (account.isEmpty())
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, {.session = s,
                                                                   .csorgu = SqlCondition::equals(u"KODU"_s, account),
                                                                   .cActivePage = u"1"_s,
                                                                   .sender = this,
                                                                   .extras = {{u"cCKP"_s, u"K"_s}}});
}

void Tftekproje::ProjeGiderFaturasi1Click()
{
    if (prjNo() <= 0)
        return;
    core::Session &s = session();
    s.registry().part<core::FormOpeners>().open(
        u"furetimharAc"_s,
        {.session = s, .lyeni = true, .sender = this, .extras = {{u"cno"_s, u"16"_s}, {u"cObjKod"_s, u"0053"_s}, {u"nPrjNo"_s, prjNo()}}});
}

namespace {

/// A report of the report engine under a bound condition of the project.
void projectReport(core::Session &s, QObject *sender, const char16_t *report, const char16_t *module,
                   const SqlCondition &condition)
{
    s.registry().part<core::FormOpeners>().open(u"mrsAc"_s, {.session = s,
                                                             .csorgu = condition,
                                                             .sender = sender,
                                                             .extras = {{u"cRKodu"_s, QString::fromUtf16(report)},
                                                                        {u"cModul"_s, QString::fromUtf16(module)}}});
}

} // namespace

// The three goods lists of the menu share this report and differ in the FISTURU passed in. The
// column names carry the table STOKHAR, so the report's statement has to know it under that name.
void Tftekproje::ProjeMalzemeListesi(const QString &fisTuru)
{
    projectReport(session(), this, u"R_MALZEME_HAREKET_RAP", u"M_MALZEME_HAREKET_RAP",
                  SqlCondition::equals(u"STOKHAR.PRJNO"_s, prjNo()) && SqlCondition::equals(u"STOKHAR.FISTURU"_s, fisTuru));
}

void Tftekproje::ProjeCariHareket1Click()
{
    projectReport(session(), this, u"R_TEKPRJ_MASRAF", u"M_TEKPRJ_MASRAF",
                  SqlCondition::equals(u"TEKPROJEMASRAF.PRJNO"_s, prjNo()));
}

void Tftekproje::ProjeServis1Click()
{
    projectReport(session(), this, u"R_ARIZALIS", u"M_ARIZALIS", SqlCondition::equals(u"ARZ.PRJNO"_s, prjNo()));
}

void Tftekproje::ProjeCalismaSaatleri1Click()
{
    projectReport(session(), this, u"R_TEKPRJSM_LISTE", u"M_TEKPRJSM_LISTE",
                  SqlCondition::equals(u"TEKPRJSH.PRJNO"_s, prjNo()));
}

void Tftekproje::ProjeOzet1Click()
{
    if (prjNo() > 0)
        showProjectSummary(session(), prjNo());
}

ProjectCardOpening ProjectCardOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(ProjectCardOpening{.lsorgu = call.lsorgu,
                                        .lyeni = call.lyeni,
                                        .csorgu = call.csorgu,
                                        .cActivePage = call.cActivePage,
                                        .SenderForm = call.sender});
}

// Returns null when the user cancels the filter, so callers have to test the result. The question
// comes before the form is created, which leaves no window to clean up after a cancel.
Tftekproje *tekprojeAc(core::Session &session, const ProjectCardOpening &opening)
{
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, u"TEKPROJE"_s, u"Proje"_s);
    if (filter.cancelled())
        return nullptr;
    // The caller's condition is always narrowed by the user's authorisation codes, with or without
    // a filter chosen afterwards.
    const SqlCondition fixed = opening.csorgu && core::YetkiKoduFiltre(session, QString());
    auto *form = new Tftekproje(session);
    framework::openChildWindow(form);
    framework::prepareCard(*form, false, opening.lyeni, fixed, {});
    // The chosen filter narrows the list's statement but is not part of the condition given to
    // prepareCard. Without a filter result the list uses the fixed condition and no record limit.
    const SqlCondition listed = filter.result ? fixed && filter.result->where : fixed;
    form->cSelect = projects::projectFiguresStatement(
        session, listed, filter.result ? std::optional<int>(filter.result->maxRecords) : std::nullopt);
    form->cActivePage = opening.cActivePage;
    // Comes last because it reads what the lines above have set on the form, such as the condition
    // and whether a new record is wanted.
    form->MasterShow();
    return form;
}

} // namespace vexa::quotations
