/*
 * Runs the stock card window: a list of cards, and an entry page whose tabs edit one card and show
 * its lists. The list's row picks the card, loadEntryRecord reads it by its code into d->stok, and
 * the entry page's controls work on that dataset. PageDegisKont is the hub: it builds a tab's
 * controls when the tab is first shown and then reads the tab's data for the current card. A save
 * passes dSetBeforePostCheck first, then the beforeWrite hook, which writes the unit and package
 * rows. The openers at the end hand the form its kind, start code and first page.
 */
#include "stock/cards/tfstok.h"

#include "framework/forms/menuitems.h"
#include "stock/cards/stockcard.h"
#include "stock/cards/stockcardcopy.h"
#include "stock/cards/stockcarderase.h"
#include "stock/cards/stockcardlists.h"
#include "stock/cards/stockcardsave.h"
#include "stock/packages/packagepage.h"
#include "stock/stockmessages.h"
#include "stock/status/tfbakiyedurum.h"
#include "stock/status/tfstokbilgi.h"
#include "stock/subitems/bulkadd.h"
#include "stock/barcodes/tfbarkodbas.h"
#include "stock/barcodes/tfstokbarkod.h"
#include "stock/subitems/tfstokarzkod.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/cardopening.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/dbcombobox.h"
#include "framework/widgets/dbrichedit.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "framework/widgets/richtextbar.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "printing/text/rtfdocument.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace vexa::stock {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Stokkod = u"STOKKOD"_s;
const QStringList Alternatives{u"STOKKODA1"_s, u"STOKKODA2"_s, u"STOKKODA3"_s};

/// The field that holds the name of the alternative in `column`.
QString alternativeName(const QString &column)
{
    // STOKKODA1 gives STOKKODA1ADI. The aliases in the constructor's select must follow the same
    // pattern, or the name fields find no column.
    return column + u"ADI"_s;
}

} // namespace

struct Tfstok::Private
{
    explicit Private(core::Session &session)
        : stok(session.DBConn)
        , lists(session.DBConn)
    {
    }

    platform::QueryDataset stok;
    StockCardLists lists;
    // Declared after lists because each level is made over one of its datasets: members are
    // destroyed in reverse order, so the levels go first.
    std::map<CardList, std::unique_ptr<framework::GridLevel>> levels;
    // Plain pointers: the grids belong to their tabs as Qt children.
    std::map<CardList, framework::DataGrid *> grids;
    /// What makes the controls of a page not shown yet.
    std::map<QWidget *, std::function<void()>> builders;
    /// The package page once built; whether its rows are a new card's.
    PackagePage *package = nullptr;
    bool packageOfNewCard = false;
};

// Sets up what does not depend on the kind of card. The opener sets cStokTipi on the finished
// form, so titles, rights and tab visibility wait for MasterShow.
Tfstok::Tfstok(core::Session &session, QWidget *parent)
    : TForm1(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fstok"_s);
    setWindowTitle(u"Stok Kart Bilgileri"_s);
    setTable(d->stok, u"stok"_s, u"dbo.STOK"_s);
    // The table holds the card the entry page shows, read by its code, with
    // the names of its alternatives: read-only lookup fields, which the save
    // does not write and which follow the codes as they are typed.
    d->stok.setSql(u"SELECT STOK.*, "
                   "(SELECT A.CINSI FROM STOK A WHERE A.STOKKOD = STOK.STOKKODA1) AS STOKKODA1ADI, "
                   "(SELECT A.CINSI FROM STOK A WHERE A.STOKKOD = STOK.STOKKODA2) AS STOKKODA2ADI, "
                   "(SELECT A.CINSI FROM STOK A WHERE A.STOKKOD = STOK.STOKKODA3) AS STOKKODA3ADI "
                   "FROM STOK WHERE STOK.STOKKOD = :STOKKOD"_s,
                   {{Stokkod, QString()}});
    // The label given here is also the title the alternatives page draws beside the code:
    // STOKKODA1 gets number 1, since n counts from 0.
    for (qsizetype n = 0; n < Alternatives.size(); ++n) {
        platform::Field &name = d->stok.addField(alternativeName(Alternatives[n]), platform::FieldType::Text, 100);
        name.setLabel(u"Alternatif Stok Adı %1"_s.arg(n + 1));
        name.setReadOnly(true);
    }
    d->stok.events().onNewRecord = [this](Dataset &) { stokNewRecord(); };
    // Both steps read the code from the record at the moment of writing, so the rows of a new card
    // are stored under the code it is finally saved with.
    editor().beforeWrite = [this] {
        keepMainUnit(this->session().DBConn, d->stok.fieldByName(Stokkod).asString(), d->stok.fieldByName(u"BIRIM"_s).asString());
        writePackageComponents();
    };
    // The code and name are taken while the record is still there to be read.
    editor().beforeRemove = [this] {
        eraseStockCardRows(this->session(), d->stok.fieldByName(Stokkod).asString(), d->stok.fieldByName(u"CINSI"_s).asString());
    };

    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), u"Genel"_s);
    // The tabs start as empty widgets, and the order of the calls below is the order in which they
    // appear.
    const auto page = [this](const char *name, const QString &caption) {
        auto *tab = new QWidget(PageGiris);
        tab->setObjectName(QLatin1String(name));
        PageGiris->addTab(tab, caption);
        return tab;
    };
    TabBirim = page("TabBirim", u"Birim"_s);
    TabBarkod = page("TabBarkod", u"Barkod"_s);
    TabAlis = page("TabAlis", u"Alış Fiyatı"_s);
    TabSatis = page("TabSatis", u"Satış Fiyatı"_s);
    TabDiger = page("TabDiger", u"Diğer"_s);
    TabAciklama = page("TabAciklama", u"Açıklama"_s);
    TabAciklama2 = page("TabAciklama2", u"Açıklama 2"_s);
    TabAciklama3 = page("TabAciklama3", u"Açıklama 3"_s);
    TabBelge = page("TabBelge", u"Doküman Yönetimi"_s);
    TabAlternatif = page("TabAlternatif", u"Alternatif"_s);
    TabPaket = page("TabPaket", u"Paket Elemanları"_s);
    TabAltStok = page("TabAltStok", u"Alt Stoklar"_s);
    TabYedekParca = page("TabYedekParca", u"Yedek Parçalar"_s);
    TabIscilik = page("TabIscilik", u"İşçilik Kodları"_s);
    TabArizaKod1 = page("TabArizaKod1", u"Arıza Kodları 1"_s);
    TabArizaKod2 = page("TabArizaKod2", u"Arıza Kodları 2"_s);
    TabArizaKod3 = page("TabArizaKod3", u"Arıza Kodları 3"_s);

    // A page's controls are made when it is first shown: most cards are
    // opened for their main page alone.
    using Buttons = QList<std::pair<QString, std::function<void()>>>;
    // Registers a builder instead of making the page. It captures by value, because it runs long
    // after the constructor's locals are gone; the grid and screen names are string literals, so
    // their pointers stay valid.
    const auto listPage = [this](QWidget *tab, CardList which, const char *grid, const char *screen, Buttons buttons,
                                 std::function<void()> doubleClick = {}) {
        d->builders[tab] = [this, tab, which, grid, screen, buttons, doubleClick] {
            buildListPage(tab, which, grid, screen, buttons, doubleClick);
        };
    };
    listPage(TabBirim, CardList::Units, "gridBirim", nullptr, {{u"Birimler"_s, [this] { BirimlerClick(); }}});
    listPage(TabBarkod, CardList::Barcodes, "gridBarkod", nullptr, {{u"Barkod"_s, [this] { BarkodClick(); }}});
    listPage(TabAlis, CardList::PurchasePrices, "gridAlisFiyat", "0403", {{u"Alış Fiyatları"_s, [this] { AlisFiyati1Click(); }}});
    listPage(TabSatis, CardList::SalesPrices, "gridSatisFiyat", "0404", {{u"Satış Fiyatları"_s, [this] { SatisFiyati1Click(); }}});
    const struct
    {
        QWidget *tab;
        CardList list;
        const char *grid;
        QString add;
    } subItemPages[] = {
        {TabAltStok, CardList::SubItems, "gridAltStok", u"Alt Stok Ekle"_s},
        {TabYedekParca, CardList::SpareParts, "gridYedekParca", u"Yedek Parça Ekle"_s},
        {TabIscilik, CardList::Labour, "gridIscilik", u"İşçilik Kodu Ekle"_s},
    };
    // One row of the table gives a page with a button for a single entry, a button for several,
    // and a double click that opens the row. The list is copied into each handler, since the table
    // itself ends with the constructor.
    for (const auto &p : subItemPages)
        listPage(p.tab, p.list, p.grid, nullptr,
                 {{p.add, [this, list = p.list] { AltStokEkleClick(list); }},
                  {p.add + u" (Çoklu)"_s, [this, list = p.list] { AltStokTopluEkleClick(list); }}},
                 [this, list = p.list] { AltStokDblClick(list); });
    const struct
    {
        QWidget *tab;
        CardList list;
        const char *grid;
    } faultPages[] = {
        {TabArizaKod1, CardList::Faults1, "gridArizaKod1"},
        {TabArizaKod2, CardList::Faults2, "gridArizaKod2"},
        {TabArizaKod3, CardList::Faults3, "gridArizaKod3"},
    };
    // No double click is passed for the fault pages; the empty function makes buildListPage leave
    // the signal unconnected.
    for (const auto &p : faultPages)
        listPage(p.tab, p.list, p.grid, nullptr,
                 {{u"Arıza Kod Ekle"_s, [this, list = p.list] { ArizaKodEkleClick(list); }},
                  {u"Arıza Kod Ekle (Çoklu)"_s, [this, list = p.list] { ArizaKodTopluEkleClick(list); }}});
    d->builders[TabDiger] = [this] { buildScreen("0401", *TabDiger); };
    preparePackagePage();
    d->builders[TabAlternatif] = [this] {
        buildScreen("0402", *TabAlternatif);
        // Each alternative's name beside its code, under its field's title.
        const framework::EditorFactory factory(framework::EditorColors::fromSession(this->session()));
        for (const QString &column : Alternatives) {
            // Which codes stand on this page is up to the screen's design. An alternative that is
            // not on it gets no title and no name either.
            QWidget *code = framework::EkranItemBul(*TabAlternatif, column);
            if (!code)
                continue;
            const QString field = alternativeName(column);
            auto *title = new QLabel(d->stok.fieldByName(field).label(), TabAlternatif);
            title->setObjectName(u"lbl"_s + field);
            // The title starts 12 pixels right of the code and is as wide as its text plus 8; the
            // name follows directly. A code at x 100 and 120 wide puts the title at 232; with a
            // text of 90 pixels the title is 98 wide and the name starts at 330.
            const int titleWidth = title->fontMetrics().horizontalAdvance(title->text()) + 8;
            title->setGeometry(code->x() + code->width() + 12, code->y(), titleWidth, code->height());
            QWidget *name = factory.createFor(d->stok, field, TabAlternatif);
            name->setObjectName(field);
            name->setGeometry(title->x() + titleWidth, code->y(), 300, code->height());
            // Needed because the page is already on screen when its builder runs: Qt keeps a child
            // added to a visible parent hidden until it is shown.
            title->show();
            name->show();
        }
    };

    // The long descriptions are edited as rich text.
    const auto description = [this, &session](QWidget *tab, const char *name, const char *column,
                                              framework::DbRichEdit *&edit, framework::RichTextBar *&bar) {
        // edit and bar are references to the form's own pointers, so capturing them by reference
        // stays valid after the constructor. They are set only when the page is built, and code
        // that uses them must allow for a page not shown yet.
        d->builders[tab] = [this, &session, tab, name, column, &edit, &bar] {
            auto *layout = new QVBoxLayout(tab);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            edit = new framework::DbRichEdit(printing::rtfCodec(), tab);
            edit->setObjectName(QLatin1String(name));
            bar = new framework::RichTextBar(*edit, tab);
            layout->addWidget(bar);
            layout->addWidget(edit);
            edit->link().setColors(framework::EditorColors::fromSession(session));
            edit->link().bind(&d->stok, QLatin1String(column));
        };
    };
    description(TabAciklama, "StokDetay", "STOKDETAY", StokDetay, StokDetayBar);
    description(TabAciklama2, "StokDetay2", "STOKDETAY2", StokDetay2, StokDetay2Bar);
    description(TabAciklama3, "StokDetay3", "STOKDETAY3", StokDetay3, StokDetay3Bar);

    // Made at once, unlike the pages with a builder. Its rows are tied to the card by STOKKOD on
    // both sides and are read from PageDegisKont when the page is shown.
    auto *documents = new QVBoxLayout(TabBelge);
    documents->setContentsMargins(0, 0, 0, 0);
    DokYonet1 = new framework::TDokYonet(session, TabBelge);
    DokYonet1->setObjectName(u"DokYonet1"_s);
    DokYonet1->DokMasterDataSet = &d->stok;
    DokYonet1->DokBelgeDataSetFields = {Stokkod};
    DokYonet1->DokMasterDataSetFields = {Stokkod};
    documents->addWidget(DokYonet1);

    // The barcode labels come with their own window.
    StokDurum1 = framework::addMenuItem(
        *this, *ppMenu, u"Stok Durum"_s, u"StokDurum1"_s, QKeySequence(Qt::Key_F8), [this] { StokDurum1Click(); },
        framework::ItemKey::InMenu);
    KopyasnOlutur1 = framework::addMenuItem(
        *this, *ppMenu, u"Kopyasını Oluştur"_s, u"KopyasnOlutur1"_s, QKeySequence(Qt::Key_F3),
        [this] { KopyasnOlutur1Click(); }, framework::ItemKey::InMenu);
    MAa1 = framework::addMenuItem(
        *this, *ppMenu, u"Malzeme-Hizmet Geçiş"_s, u"MAa1"_s, {}, [this] { MAa1Click(); }, framework::ItemKey::InMenu);
    AlisFiyati1 = framework::addMenuItem(
        *this, *ppMenu, u"Alış Fiyatı"_s, u"AlisFiyati1"_s, {}, [this] { AlisFiyati1Click(); },
        framework::ItemKey::InMenu);
    SatisFiyati1 = framework::addMenuItem(
        *this, *ppMenu, u"Satış Fiyatı"_s, u"SatisFiyati1"_s, {}, [this] { SatisFiyati1Click(); },
        framework::ItemKey::InMenu);
    BarkodBas1 = framework::addMenuItem(
        *this, *ppMenu, u"Barkod Bas"_s, u"BarkodBas1"_s, {}, [this] { BarkodBas1Click(); },
        framework::ItemKey::InMenu);

    // A right click on the list floats the balance of the card under it: the
    // list's table is made later, and passes the click on to its grid.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list's query is asked for at the click, not when the signal is connected, so the balance
    // belongs to the row current at that moment.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this] { framework::runControlEvent([this] { BakiyeDurumAc(this->session(), QString(), &qry()); }); });
}

void Tfstok::StokDurum1Click()
{
    // On the entry page the card is the one in d->stok, elsewhere the row of the list. The cast
    // gives both branches one type, so the reference binds to the dataset itself.
    const Dataset &source = entryPageActive() ? static_cast<const Dataset &>(d->stok) : qry();
    if (!source.isActive() || source.isEmpty())
        return;
    stokbilgiAc(session(), {.cStokKod = source.fieldByName(Stokkod).asString(), .cCagiran = u"1"_s});
}

void Tfstok::FormKeyDown(QKeyEvent &key, bool &consumed)
{
    // The base offers the menu's keys on the entry page only; the card's
    // status belongs to the list's row as well.
    if (!entryPageActive() && key.key() == Qt::Key_F8 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Only F8 without modifiers gets here; the keypad flag is masked out of the test. Shift+F8
        // or Ctrl+F8 goes on to the base like every other key.
        consumed = true;
        StokDurum1Click();
        return;
    }
    TForm1::FormKeyDown(key, consumed);
}

// Without this call the child widgets would be deleted by Qt's base destructor, which runs after d
// and its datasets are gone.
Tfstok::~Tfstok()
{
    // The controls go before the tables they show.
    destroyPages();
}

platform::QueryDataset &Tfstok::stok() const
{
    return d->stok;
}

platform::Dataset &Tfstok::list(CardList which) const
{
    return d->lists.dataset(which);
}

void Tfstok::MasterShow()
{
    // The right and the object code are in place before the base class starts, and the title is
    // set after it so that the kind's title is the one that stays.
    const StockCardKind &kind = stockCardKind(cStokTipi);
    cmodul = kind.right;
    objkod = kind.objectCode;
    TForm1::MasterShow();
    setWindowTitle(kind.title);

    const bool package = kind.letter == u"P"_s;
    // Asked silently, as a missing right only hides things here. Both answers are kept in members
    // because the price handlers and the package page need them later.
    lAlisF = core::IslemYetkisi(session(), cmodul, u"STOK_AFIYAT"_s, core::Notify::Silent);
    lSatisF = core::IslemYetkisi(session(), cmodul, u"STOK_SFIYAT"_s, core::Notify::Silent);
    KopyasnOlutur1->setVisible(!package && core::IslemYetkisi(session(), cmodul, u"INS"_s, core::Notify::Silent));
    AlisFiyati1->setVisible(lAlisF);
    SatisFiyati1->setVisible(lSatisF);
    PageGiris->setTabVisible(PageGiris->indexOf(TabAlis), lAlisF);
    PageGiris->setTabVisible(PageGiris->indexOf(TabSatis), lSatisF);
    // The two tabs exclude each other: a card of kind P shows its components and no alternatives,
    // every other kind the reverse.
    PageGiris->setTabVisible(PageGiris->indexOf(TabAlternatif), !package);
    PageGiris->setTabVisible(PageGiris->indexOf(TabPaket), package);

    // The box offers a single entry, the window's own kind, with the same value
    // newStockCardDefaults writes. If the screen has no such editor the cast gives null and the
    // step is skipped; the same goes for the authorisation code below.
    if (auto *kinds = dynamic_cast<framework::DbComboBox *>(framework::EkranItemBul(*TabGiris1, u"STOKTIPI"_s)))
        kinds->setItems({kind.listEntry}, {newCardKind(kind.letter)});
    if (auto *edit = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"YETKIKODU"_s)))
        edit->setCodeLookup(core::YetkiKoduLookupAyarla(session()));
    d->stok.fieldByName(Stokkod).setOnChange([this](platform::Field &) { stokSTOKKODChange(); });

    // A start code handed over by the opener begins a new record with that code; without one the
    // window stays as the base class left it.
    if (FDefDeger.isEmpty())
        return;
    openNewRecordWith(Stokkod, FDefDeger);
}

void Tfstok::loadEntryRecord()
{
    const Dataset &cards = qry();
    if (cards.isActive() && !cards.isEmpty()) {
        const QString code = cards.fieldByName(Stokkod).asString();
        // The card is read only when the code differs from the one already held, so coming back to
        // the same card keeps changes not saved yet.
        if (!d->stok.isActive() || d->stok.isEmpty() || d->stok.fieldByName(Stokkod).asString() != code) {
            // An edit left over from the previous card is dropped first; the new parameter must
            // not be set under a record still being edited.
            if (d->stok.isEditing())
                d->stok.cancel();
            d->stok.setParams({{Stokkod, code}});
            // An open dataset is run again with the new code, a closed one is opened.
            d->stok.isActive() ? d->stok.refresh() : d->stok.open();
        }
    }
    TForm1::loadEntryRecord();
}

// Entering the entry page does not change its current tab, so PageGirisChange alone would leave
// that tab unbuilt or showing the previous card's rows.
void Tfstok::TabSheet1Show()
{
    TForm1::TabSheet1Show();
    PageDegisKont();
}

void Tfstok::PageGirisChange()
{
    TForm1::PageGirisChange();
    PageDegisKont();
}

void Tfstok::dSourceDataChange(const platform::Field *field)
{
    TForm1::dSourceDataChange(field);
    // While a new card is being typed, its components have to carry the code as it stands now,
    // whichever tab is in front.
    if (field && field->name() == Stokkod && d->package && d->packageOfNewCard)
        d->package->setPackage(field->asString());
    // A call without a field is treated like a new code: the tab in front is read again for the
    // record as a whole. A changed alternative touches only its own name, and other fields need
    // nothing.
    if (!field || field->name() == Stokkod)
        PageDegisKont();
    else if (Alternatives.contains(field->name()))
        showAlternativeName(field->name());
}

// Whether the components can be edited depends on the record's state, so each change of state has
// to reach the package page, even while another tab is in front.
void Tfstok::dSourceStateChange()
{
    TForm1::dSourceStateChange();
    PaketEleman_refresh();
}

void Tfstok::showAlternativeName(const QString &column)
{
    if (!d->stok.isActive() || d->stok.isEmpty())
        return;
    // The code is looked up as typed. A blank or unknown code gives an empty name, which is stored
    // below as null, so the name of the previous code does not stay beside the new one.
    const QString code = d->stok.fieldByName(column).asString().trimmed();
    const QString name =
        code.isEmpty()
            ? QString()
            : session().DBConn.scalar(u"SELECT CINSI FROM STOK WHERE STOKKOD = :STOKKOD"_s, {{Stokkod, code}}).toString();
    d->stok.setFollowingValue(d->stok.recNo(), d->stok.fieldByName(alternativeName(column)),
                              name.isEmpty() ? QVariant() : QVariant(name));
}

// Brings the package page in line with the saved card, since the save may have turned a new card
// into a stored one.
void Tfstok::recordSaved()
{
    TForm1::recordSaved();
    PaketEleman_refresh();
}

void Tfstok::buildScreen(const char *object, QWidget &parent)
{
    framework::EkranItemleriOlustur(session(), *this, QLatin1String(object), &d->stok, parent, framework::FormRow::Ignore,
                                    framework::ScreenSource::Firm);
}

// Stacks a page from top to bottom: the designed fields if a screen is given, a strip of buttons
// if there are some, and the grid, which takes the rest of the height.
void Tfstok::buildListPage(QWidget *tab, CardList which, const char *grid, const char *screen,
                           const QList<std::pair<QString, std::function<void()>>> &buttons,
                           const std::function<void()> &doubleClick)
{
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    if (screen) {
        auto *items = new QWidget(tab);
        items->setMinimumHeight(75);
        column->addWidget(items);
        buildScreen(screen, *items);
    }
    if (!buttons.isEmpty()) {
        auto *strip = new QHBoxLayout;
        for (const auto &[caption, handler] : buttons) {
            auto *button = new QToolButton(tab);
            button->setText(caption);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // The handler is copied into the connection, because the list of buttons belongs to
            // the builder, which is gone once the page is built.
            connect(button, &QToolButton::clicked, this, [handler] { framework::runControlEvent(handler); });
            strip->addWidget(button);
        }
        strip->addStretch();
        column->addLayout(strip);
    }
    // The level gets its columns from the list's design before the view is attached to it.
    auto level = std::make_unique<framework::GridLevel>(QLatin1String(grid), d->lists.dataset(which));
    framework::GridListeAyarla(session(), level.get(), cardListDesign(which));
    auto *view = new framework::DataGrid(tab);
    view->setObjectName(QLatin1String(grid));
    view->setLevel(level.get());
    // Row selection and the double click go to the level's table, and only if the view has one.
    if (QTableView *table = view->view(*level)) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        if (doubleClick)
            connect(table, &QAbstractItemView::doubleClicked, this, [doubleClick] { framework::runControlEvent(doubleClick); });
    }
    column->addWidget(view, 1);
    d->grids[which] = view;
    // Moving the pointer into the map does not move the level itself, so the address given to the
    // view above stays good. The map must hold it for as long as the grid lives.
    d->levels[which] = std::move(level);
}

// Brings the tab in front up to date. It is called when the entry page is entered, when the tab
// changes and when the record or its code changes, so it has to bear being called repeatedly for
// the same tab.
void Tfstok::PageDegisKont()
{
    if (!entryPageActive())
        return;
    QWidget *page = PageGiris->currentWidget();
    if (const auto builder = d->builders.find(page); builder != d->builders.end()) {
        // The function is moved out because erasing the entry destroys it. The entry goes before
        // the build, so a call of this method set off by the building finds no builder and cannot
        // make the controls twice.
        const std::function<void()> build = std::move(builder->second);
        d->builders.erase(builder);
        build();
    }
    // Lists are read on every call, even for the same card, so rows saved in another window show
    // up when the tab is shown again. The description pages are bound to the card's record and
    // need only the focus.
    if (page == TabBirim)
        TabBirimRefresh();
    else if (page == TabBarkod)
        StokBarkod_Refresh();
    else if (page == TabAlis || page == TabSatis)
        fiyat_refresh();
    else if (page == TabAltStok || page == TabYedekParca || page == TabIscilik)
        StokAlt_refresh();
    else if (page == TabArizaKod1)
        StokArzkod1_Refresh();
    else if (page == TabArizaKod2)
        StokArzkod2_Refresh();
    else if (page == TabArizaKod3)
        StokArzkod3_Refresh();
    else if (page == TabBelge)
        DokYonet1->Dokuman_Refresh();
    else if (page == TabPaket)
        PaketEleman_refresh();
    else if (page == TabAciklama || page == TabAciklama2 || page == TabAciklama3)
        page->findChild<framework::DbRichEdit *>()->setFocus();
}

// Tests the tab itself, so a call while another one is in front reads nothing; PageDegisKont reads
// the units when the tab is shown. With the card's dataset closed the code is blank, which closes
// the list.
void Tfstok::TabBirimRefresh()
{
    if (entryPageActive() && PageGiris->currentWidget() == TabBirim)
        d->lists.refresh(CardList::Units, d->stok.isActive() ? d->stok.fieldByName(Stokkod).asString() : QString());
}

void Tfstok::StokBarkod_Refresh()
{
    d->lists.refresh(CardList::Barcodes, d->stok.fieldByName(Stokkod).asString());
}

// Reads both sides whichever price tab is in front, so the two lists always belong to the same
// card.
void Tfstok::fiyat_refresh()
{
    const QString code = d->stok.fieldByName(Stokkod).asString();
    d->lists.refresh(CardList::PurchasePrices, code);
    d->lists.refresh(CardList::SalesPrices, code);
}

// Reads all three kinds together, so the bulk entry can call it without saying which kind it added
// to.
void Tfstok::StokAlt_refresh()
{
    const QString code = d->stok.fieldByName(Stokkod).asString();
    for (CardList list : {CardList::SubItems, CardList::SpareParts, CardList::Labour})
        d->lists.refresh(list, code);
}

void Tfstok::StokArzkod1_Refresh()
{
    d->lists.refresh(CardList::Faults1, d->stok.fieldByName(Stokkod).asString());
}

void Tfstok::StokArzkod2_Refresh()
{
    d->lists.refresh(CardList::Faults2, d->stok.fieldByName(Stokkod).asString());
}

void Tfstok::StokArzkod3_Refresh()
{
    d->lists.refresh(CardList::Faults3, d->stok.fieldByName(Stokkod).asString());
}

void Tfstok::stokNewRecord()
{
    newStockCardDefaults(session(), d->stok, cStokTipi);
}

void Tfstok::stokSTOKKODChange()
{
    // A code the table is filled with is the card's, not one typed.
    if (d->stok.state() != Dataset::State::Insert)
        return;
    // Tests the code as soon as it is entered rather than at the save. A code already in STOK ends
    // the change with Abort; any other result lets it stand.
    if (core::KodKontrol(session(), u"STOK"_s, Stokkod, {}, QString(), this, core::CodeCheck::MustBeNew,
                         d->stok.fieldByName(Stokkod).asString())
        == core::CodeCheckResult::Taken)
        throw platform::Abort();
}

// The card is checked before its components, so a message about a component comes only when the
// card itself passed. Either check stops the save by an exception.
void Tfstok::dSetBeforePostCheck()
{
    checkStockCardSave(session(), d->stok, this);
    checkPackageComponents();
}

void Tfstok::dSetBeforeDeleteCheck()
{
    checkStockCardErase(session(), d->stok.fieldByName(Stokkod).asString());
}

// Gives the code for handlers that add rows to the card. Such rows need a card already in STOK, so
// a new one gets a message and an empty code; with no card at all the code is empty without a
// message. Callers stop on an empty code. Unsaved changes to a stored card do not count.
QString Tfstok::savedCode()
{
    if (d->stok.state() == Dataset::State::Insert) {
        core::UyariGoster(messages::SaveFirst);
        return {};
    }
    return d->stok.isActive() && !d->stok.isEmpty() ? d->stok.fieldByName(Stokkod).asString() : QString();
}

void Tfstok::BirimlerClick()
{
    const QString code = savedCode();
    if (!code.isEmpty())
        stokbirimAc(session(), code, cmodul, this);
}

void Tfstok::AltStokEkleClick(CardList which)
{
    const QString code = savedCode();
    if (code.isEmpty())
        return;
    stokaltAc(session(), {.lyeni = true, .cStokkod = code, .cTipi = cardListChoice(which), .cModul = cmodul, .sender = this});
}

void Tfstok::AltStokTopluEkleClick(CardList which)
{
    const QString code = savedCode();
    if (code.isEmpty())
        return;
    stokaltTopluEkle(session(), code, cardListChoice(which));
    // The page is in front when its button is clicked, so it has to read its rows here; no change
    // of tab would do it.
    StokAlt_refresh();
}

void Tfstok::AltStokDblClick(CardList which)
{
    const Dataset &rows = d->lists.dataset(which);
    if (!rows.isActive() || rows.isEmpty())
        return;
    const QString code = rows.fieldByName(Stokkod).asString();
    const QString kind = rows.fieldByName(u"TIPI"_s).asString();
    // All three columns are needed to name one row: the same item may stand under the card once as
    // a sub-item and once as a spare part. The kind is taken from the row itself.
    const auto row = platform::SqlCondition::equals(Stokkod, code) &&
                     platform::SqlCondition::equals(u"ALTSTOKKOD"_s, rows.fieldByName(u"ALTSTOKKOD"_s).asString()) &&
                     platform::SqlCondition::equals(u"TIPI"_s, kind);
    stokaltAc(session(),
              {.csorgu = row, .cActivePage = u"1"_s, .cStokkod = code, .cTipi = kind, .cModul = cmodul, .sender = this});
}

void Tfstok::ArizaKodEkleClick(CardList which)
{
    const QString code = savedCode();
    if (code.isEmpty())
        return;
    const QString list = cardListChoice(which);
    // The condition names the card and one list, so the window opens on all the card's codes in
    // that list rather than on a single row.
    stokarzkodAc(session(), {.csorgu = platform::SqlCondition::equals(Stokkod, code) && platform::SqlCondition::equals(u"FALAN"_s, list),
                             .cStokKod = code,
                             .cfalan = list,
                             .cModul = cmodul});
}

// The connection made here has this form as its context, so Qt drops it if the card window is
// destroyed before the barcode window.
void Tfstok::BarkodClick()
{
    const QString code = savedCode();
    if (code.isEmpty())
        return;
    // The page shows what the window saved once it closes.
    if (Tfstokbarkod *form = stokbarkodAc(session(), {.cStokKod = code, .cModul = cmodul}))
        connect(form, &QObject::destroyed, this, [this] { StokBarkod_Refresh(); });
}

// Does not ask for a saved card: without an open one the label window simply starts with a blank
// code.
void Tfstok::BarkodBas1Click()
{
    barkodbasAc(session(), {.cStokKod = d->stok.isActive() ? d->stok.fieldByName(Stokkod).asString() : QString()});
}

void Tfstok::ArizaKodTopluEkleClick(CardList which)
{
    const QString code = savedCode();
    if (code.isEmpty())
        return;
    stokarzkodTopluEkle(session(), code, cardListChoice(which));
    // Only the list added to is read again; each fault list has its own tab.
    d->lists.refresh(which, code);
}

// Tests the right again by itself, so the rule does not rest on the menu item and the tab being
// hidden.
void Tfstok::AlisFiyati1Click()
{
    if (!lAlisF)
        return;
    stokfiyatgAc(session(), u"A"_s, d->stok.fieldByName(Stokkod).asString(), cmodul, this);
}

void Tfstok::SatisFiyati1Click()
{
    if (!lSatisF)
        return;
    stokfiyatgAc(session(), u"S"_s, d->stok.fieldByName(Stokkod).asString(), cmodul, this);
}

void Tfstok::KopyasnOlutur1Click()
{
    // The item's visibility carries what MasterShow decided, both the right to insert and the
    // exclusion of packages, so neither is worked out again here.
    if (!KopyasnOlutur1->isVisible())
        return;
    // The entry page edits its record from the start: only a change is unsaved.
    if (d->stok.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    // As in StokDurum1Click, the entry page's card is copied when that page is active, otherwise
    // the row of the list.
    const Dataset &source = entryPageActive() ? static_cast<const Dataset &>(d->stok) : qry();
    if (!source.isActive() || source.isEmpty())
        return;
    if (core::MesajGoster(messages::AskCopy, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    const QString code = source.fieldByName(Stokkod).asString();
    // The old code is put in the box as a starting point, and the answer comes back in the same
    // variable. An empty answer ends the copy without a message.
    QString newCode = code;
    framework::u4InputBox(u"Kopya Oluştur"_s, u"Yeni Stokkodunu yazınız."_s, newCode);
    if (newCode.isEmpty())
        return;
    // The copy's kind is returned so that the new card can be opened in the window of that kind.
    const QString kind = copyStockCard(session(), code, newCode);
    core::UyariGoster(messages::CopyDone);
    refreshList(false);
    // The copy is opened only if the list still has rows after it was read again.
    if (qry().isEmpty())
        return;
    stokAc(session(), {.csorgu = SqlCondition::equals(Stokkod, newCode), .cActivePage = u"1"_s, .cStokTipi = kind});
}

void Tfstok::MAa1Click()
{
    // Unsaved changes are turned away first, because the switch saves the record and would take
    // them along unasked.
    if (d->stok.state() == Dataset::State::Insert || hasChanges()) {
        core::UyariGoster(messages::SaveFirst);
        return;
    }
    if (qry().isEmpty())
        return;
    if (core::MesajGoster(messages::AskKindSwitch, u"Uyarı"_s, core::MesajTipi::EvetHayir) != core::mesajSonucu::Evet)
        return;
    // The change is made in d->stok, which belongs to the entry page. From the list the window
    // therefore goes there first, and loadEntryRecord brings in the chosen card; if the page
    // cannot be entered nothing is changed.
    if (!entryPageActive() && !SayfaGec(TabSheet1, false))
        return;
    // A card shown after a cancel is browsing; one locked elsewhere stays so.
    if (!d->stok.isEditing())
        d->stok.edit();
    platform::Field &kind = d->stok.fieldByName(u"STOKTIPI"_s);
    // M becomes H, and any other value becomes M, so running the command twice brings an M or H
    // card back to where it was.
    kind.setValue(kind.asString() == u"M"_s ? u"H"_s : u"M"_s);
    // Saved as every change of the card is: its checks, its transaction and its history.
    btnpostClick();
    // A window without its list tab has nothing to return to and closes. Otherwise the list is
    // read again, as its rows were chosen before the kind changed.
    if (!listTabVisible()) {
        closeForm();
        return;
    }
    showPage(TabSheet2);
    refreshList(false);
}

StockCardOpening StockCardOpening::fromCall(const core::OpenerCall &call)
{
    // The common arguments are taken from the call, the two named ones through the reader. The
    // braces are evaluated before checked runs, so both names have been read by then.
    core::OpenerArguments a(call);
    return a.checked(StockCardOpening{.lsorgu = call.lsorgu,
                                      .lyeni = call.lyeni,
                                      .csorgu = call.csorgu,
                                      .cActivePage = call.cActivePage,
                                      .cDefDeger = a.text(u"cDefDeger"_s),
                                      .cStokTipi = a.text(u"cStokTipi"_s)});
}

Tfstok *stokAc(core::Session &session, const StockCardOpening &opening)
{
    const StockCardKind &kind = stockCardKind(opening.cStokTipi);
    // These operators join SQL conditions rather than truth values. The caller's condition is
    // narrowed by the window's kind and by the user's authorisation codes, so no caller can list
    // more than these two allow.
    const SqlCondition csorgu =
        opening.csorgu && stockCardListCondition(opening.cStokTipi) && core::YetkiKoduFiltre(session, QString());
    return framework::openCard<Tfstok>(session, u"STOK"_s, kind.title, opening.lsorgu, opening.lyeni, csorgu,
                                       [&](Tfstok &form) {
                                           // The kind and the start code must be set before
                                           // MasterShow, which reads both.
                                           form.cStokTipi = opening.cStokTipi;
                                           form.FDefDeger = opening.cDefDeger;
                                           form.cActivePage = opening.cActivePage;
                                       });
}

Tfstok *stokKartAc(core::Session &session, const QString &code)
{
    // The kind is read from the card, so the window opens with a list condition that fits it. An
    // unknown code gives an empty kind, and the opening goes on with that.
    const QString kind =
        session.DBConn.scalar(u"SELECT STOKTIPI FROM STOK WHERE STOKKOD = :STOKKOD"_s, {{u"STOKKOD"_s, code}}).toString();
    return stokAc(session, {.csorgu = SqlCondition::equals(u"STOKKOD"_s, code), .cActivePage = u"1"_s, .cStokTipi = kind});
}

void Tfstok::preparePackagePage()
{
    d->builders[TabPaket] = [this] {
        auto *layout = new QVBoxLayout(TabPaket);
        layout->setContentsMargins(0, 0, 0, 0);
        // The currency is passed as a function because the page is built once while cards and
        // their currency change. The two price rights are plain values and must be settled by now;
        // MasterShow sets them before this builder can be of use.
        d->package = new PackagePage(
            session(), [this] { return d->stok.fieldByName(u"SATPCNS"_s).asString(); }, lSatisF, lAlisF, TabPaket);
        layout->addWidget(d->package);
        buildScreen("0399", *d->package->top);
    };
}

// Runs on every change of state, after a save and whenever the tab is shown, so it must not lose
// components being typed. Rows are read again only if the card is not being edited, was new at the
// last call, or has another code than the page. A card P1 in edit whose page holds P1 keeps its
// rows; once the edit is cancelled, the next call reads them from the table.
void Tfstok::PaketEleman_refresh()
{
    if (!d->package)
        return;
    const bool hasCard = d->stok.isActive() && !d->stok.isEmpty();
    const QString code = hasCard ? d->stok.fieldByName(Stokkod).asString() : QString();
    const bool inserting = d->stok.state() == Dataset::State::Insert;
    // The page is emptied only on the first call for a new card. Later calls, one for each change
    // of the code, just pass the code on and leave the rows typed so far.
    if (inserting) {
        // A new card starts without components; they follow its code as it is typed.
        if (!d->packageOfNewCard)
            d->package->load(QString());
        d->package->setPackage(code);
    } else if (!d->stok.isEditing() || d->packageOfNewCard || d->package->package() != code) {
        d->package->load(code);
    }
    // Set after the tests above, which need the answer from the previous call.
    d->packageOfNewCard = inserting;
    d->package->setEditable(d->stok.isEditing());
}

void Tfstok::checkPackageComponents()
{
    // A page never built holds no changes to check. The kind is taken from the record, not from
    // the window.
    if (!d->package || d->stok.fieldByName(u"STOKTIPI"_s).asString() != u"P"_s)
        return;
    if (const auto refusal = packageRowsRefusal(session().DBConn, d->package->rows())) {
        // The tab and the row are brought up before the refusal, so the user has the row in
        // question in view when the message appears.
        PageGiris->setCurrentWidget(TabPaket);
        d->package->focusRow(refusal->row);
        refusePackageRows(session(), *refusal);
    }
}

void Tfstok::writePackageComponents()
{
    // If the page was never built the stored components are left alone; there are no rows here to
    // write in their place.
    if (!d->package || d->stok.fieldByName(u"STOKTIPI"_s).asString() != u"P"_s)
        return;
    const QString code = d->stok.fieldByName(Stokkod).asString();
    // The page takes the record's final code before its rows are handed over, so page and table
    // agree on the package they belong to.
    d->package->setPackage(code);
    writePackage(session().DBConn, code, d->package->rows());
}

} // namespace vexa::stock
