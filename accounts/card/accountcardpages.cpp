#include "accounts/card/accountcardpages.h"

#include "accounts/card/carddetaillists.h"
#include "accounts/card/cardpagevisibility.h"
#include "accounts/card/sidelistediting.h"
#include "core/session/session.h"
#include "framework/desktop/desktoproutines.h"
#include "framework/documents/tdokyonet.h"
#include "framework/forms/tfbaseformdb.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/ellipsisdelegate.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace vexa::accounts {

namespace {

using framework::runControlEvent;

/// A list page's buttons: component name and caption.
struct ButtonInfo
{
    const char *name;
    const char *caption;
};

/// The screen of an entry page.
struct EntryScreen
{
    CardPage page;
    const char *objkod;
};

const EntryScreen EntryScreens[] = {
    {CardPage::Diger, "0322"},  {CardPage::Pokod, "0310"},   {CardPage::RecInfo, "0309"}, {CardPage::Banka, "0305"},
    {CardPage::EFatura, "0296"}, {CardPage::Mail, "0304"},   {CardPage::Adres2, "0298"},
};

struct ListPage
{
    CardPage page;
    DetailList list;
    const char *grid;
};

const ListPage ListPages[] = {
    {CardPage::Aktivite, DetailList::Aktivite, "DBGrid2"},
    {CardPage::Kisiler, DetailList::Kisiler, "DBGridKisiler"},
    {CardPage::Adres, DetailList::Adresler, "DBGridAdresler"},
    {CardPage::KartRL, DetailList::KartRL, "DBGridKartRL"},
    {CardPage::DigerTelefon, DetailList::DigerTelefon, "DBGriddigertelefon"},
    {CardPage::Kisit, DetailList::Kisit, "DBGridKisit"},
    {CardPage::Teknikt, DetailList::Teknikt, "DBGridteknikt"},
    {CardPage::Teklif, DetailList::Teklif, "DBGridTeklif"},
    {CardPage::Firsat, DetailList::Firsat, "DBGrid_Firsat"},
    {CardPage::Sikayet, DetailList::Sikayet, "DBGridSikayet"},
    {CardPage::BTakip, DetailList::BTakip, "DBGrid3"},
    {CardPage::Siparis, DetailList::Siparis, "DBGrid_Siparis"},
};

struct SidePage
{
    CardPage page;
    SideList list;
    const char *grid;
    const char *button;
    const char *design;
};

const SidePage SidePages[] = {
    {CardPage::Sektor, SideList::Sektor, "DBGridSektorKod", "sbSektorSil", "L_KARTSEKTOR"},
    {CardPage::PazUrun, SideList::PazUrun, "DBGridPazUrun", "sbPazUrunSil", "L_KARTPAZURUN"},
    {CardPage::Soru, SideList::Soru, "DBGridKartSoru", "sbKartSoru", "L_KARTSORU"},
};

/// The activity page's buttons beside the new activity.
const struct
{
    ButtonInfo info;
    ActivityButton button;
} ActivityButtons[] = {{{"sbAktiviteRap", "Aktivite Raporu"}, ActivityButton::Rapor},
                       {{"sbSMSGonder", "SMS"}, ActivityButton::Sms},
                       {{"sbFaxEkle", "Faks"}, ActivityButton::Faks},
                       {{"sbEmailEkle", "E-Mail"}, ActivityButton::Email}};

/// The new-row button of a list, where it has one.
std::optional<ButtonInfo> newButton(DetailList list)
{
    switch (list) {
    case DetailList::Aktivite:
        return ButtonInfo{"sbAktiviteEkle", "Yeni Aktivite"};
    case DetailList::Kisiler:
        return ButtonInfo{"sbYeniKisi", "Yeni Kişi"};
    case DetailList::Adresler:
        return ButtonInfo{"sbYeniAdres", "Yeni Adres"};
    case DetailList::KartRL:
        return ButtonInfo{"spKartRLYeni", "Kart Ekle"};
    case DetailList::DigerTelefon:
        return ButtonInfo{"sbkarttelekle", "Telefon Ekle"};
    case DetailList::Kisit:
        return ButtonInfo{"sbYeniKisit", "Yeni Kısıt"};
    case DetailList::Teklif:
        return ButtonInfo{"sbTeklifYeni", "Yeni Teklif"};
    case DetailList::Firsat:
        return ButtonInfo{"sbFirsatYeni", "Yeni Fırsat"};
    case DetailList::Sikayet:
        return ButtonInfo{"sbSikayetEkle", "Yeni Şikayet"};
    case DetailList::Siparis:
        return ButtonInfo{"sbSiparisYeni", "Yeni Sipariş"};
    case DetailList::Teknikt:
    case DetailList::BTakip:
        break;
    }
    return std::nullopt;
}

/// The open button of a list that has one besides the double click.
std::optional<ButtonInfo> openButton(DetailList list)
{
    switch (list) {
    case DetailList::Teklif:
        return ButtonInfo{"sbTeklifAc", "Teklif Aç"};
    case DetailList::Firsat:
        return ButtonInfo{"sbFirsatac", "Fırsat Aç"};
    case DetailList::Siparis:
        return ButtonInfo{"sbSiparisAc", "Sipariş Aç"};
    default:
        break;
    }
    return std::nullopt;
}

/// A side list's cell editors: the code columns' "..." button, and a typed
/// code checked once the cell has written it.
class SideListCells final : public framework::EllipsisDelegate
{
public:
    SideListCells(SideListEditing &sides, SideList list, framework::GridLevel &level,
                  std::function<void(SideList, const QString &)> choose, QObject *parent)
        : EllipsisDelegate(
              [list, &level](int column) {
                  return column >= 0 && column < level.columnCount()
                         && SideListEditing::hasLookup(list, level.column(column).fieldName);
              },
              [list, &level, choose = std::move(choose)](int column, QWidget *) { choose(list, level.column(column).fieldName); },
              parent)
        , m_sides(sides)
        , m_list(list)
        , m_level(level)
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        platform::Field *field = m_level.fieldOf(index.column());
        if (!field || !SideListEditing::hasLookup(m_list, field->name())) {
            EllipsisDelegate::setModelData(editor, model, index);
            return;
        }
        const QVariant previous = field->value();
        EllipsisDelegate::setModelData(editor, model, index);
        if (field->value() != previous)
            runControlEvent([&] { m_sides.acceptTypedCode(m_list, field->name(), previous); });
    }

private:
    SideListEditing &m_sides;
    SideList m_list;
    framework::GridLevel &m_level;
};

} // namespace

struct AccountCardPages::Private
{
    Private(framework::TfBaseFormDB &c, core::Session &s, platform::Dataset &r, AccountDetailLists &l, SideListEditing &e,
            CardPageActions a)
        : card(c)
        , session(s)
        , record(r)
        , lists(l)
        , sides(e)
        , actions(std::move(a))
    {
    }

    framework::TfBaseFormDB &card;
    core::Session &session;
    platform::Dataset &record;
    AccountDetailLists &lists;
    SideListEditing &sides;
    CardPageActions actions;

    QHash<int, QWidget *> pages;
    QTabWidget *PageDetay = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *imgNotYaz = nullptr;
    framework::TDokYonet *DokYonet1 = nullptr;
    std::map<DetailList, std::unique_ptr<framework::GridLevel>> levels;
    std::map<DetailList, framework::DataGrid *> grids;
    std::map<SideList, std::unique_ptr<framework::GridLevel>> sideLevels;
    std::map<SideList, framework::DataGrid *> sideGrids;
    QHash<QString, QToolButton *> buttons;

    QToolButton *addButton(QWidget *strip, const ButtonInfo &info, std::function<void()> work)
    {
        auto *b = new QToolButton(strip);
        b->setObjectName(QLatin1String(info.name));
        b->setText(QString::fromUtf8(info.caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setMinimumWidth(100);
        strip->layout()->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, b, [work = std::move(work)] { runControlEvent(work); });
        buttons.insert(b->objectName(), b);
        return b;
    }

    /// A page of PageDetay: a button strip on the left, the content beside it.
    QWidget *detailPage(CardPage which, QFrame **strip)
    {
        const CardPageInfo &info = cardPageInfo(which);
        auto *tab = new QWidget(PageDetay);
        tab->setObjectName(info.name);
        auto *row = new QHBoxLayout(tab);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
        *strip = new QFrame(tab);
        (*strip)->setObjectName(info.name + QStringLiteral("Buttons"));
        (*strip)->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        auto *column = new QVBoxLayout(*strip);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->setAlignment(Qt::AlignTop);
        row->addWidget(*strip);
        PageDetay->addTab(tab, info.caption);
        pages.insert(int(which), tab);
        return tab;
    }

    framework::DataGrid *gridOn(QWidget *tab, const char *name, framework::GridLevel &level)
    {
        auto *grid = new framework::DataGrid(tab);
        grid->setObjectName(QLatin1String(name));
        grid->setLevel(&level);
        static_cast<QBoxLayout *>(tab->layout())->addWidget(grid, 1);
        if (QTableView *view = grid->view(level))
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
        return grid;
    }

    void buildListPage(const ListPage &lp)
    {
        QFrame *strip = nullptr;
        QWidget *tab = detailPage(lp.page, &strip);
        const DetailList list = lp.list;
        auto level = std::make_unique<framework::GridLevel>(QLatin1String(lp.grid), lists.dataset(list));
        framework::GridListeAyarla(session, level.get(), detailListDesign(list));
        framework::DataGrid *grid = gridOn(tab, lp.grid, *level);
        if (QTableView *view = grid->view(*level))
            QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                             [this, list] { runControlEvent([this, list] { actions.openRow(list); }); });
        if (list == DetailList::Aktivite)
            Panel2 = strip;
        if (const std::optional<ButtonInfo> info = newButton(list))
            addButton(strip, *info, [this, list] { actions.newRow(list); });
        if (const std::optional<ButtonInfo> info = openButton(list))
            addButton(strip, *info, [this, list] { actions.openRow(list); });
        if (list == DetailList::Aktivite) {
            for (const auto &b : ActivityButtons)
                addButton(strip, b.info, [this, which = b.button] { actions.activity(which); });
        }
        if (list == DetailList::DigerTelefon)
            addButton(strip, {"sbkarttelsil", "Telefon Sil"}, [this] { actions.deletePhone(); });
        if (list == DetailList::KartRL) {
            auto *related = new QAction(QStringLiteral("İlgili Cari Kart"), grid);
            related->setObjectName(QStringLiteral("IlgiliCariKart"));
            related->setShortcut(QKeySequence(Qt::Key_F5));
            related->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(related, &QAction::triggered, grid, [this] { runControlEvent([this] { actions.openRelatedCard(); }); });
            grid->addAction(related);
            grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        }
        if (strip->layout()->count() == 0)
            strip->hide();
        grids[list] = grid;
        levels[list] = std::move(level);
    }

    void buildSidePage(const SidePage &sp, QWidget *tab, QFrame *strip)
    {
        const SideList list = sp.list;
        auto level = std::make_unique<framework::GridLevel>(QLatin1String(sp.grid), sides.dataset(list));
        framework::GridListeAyarla(session, level.get(), QLatin1String(sp.design));
        framework::GridViewOptions &options = level->options();
        options.autoEdit = true;
        options.allowEdit = true;
        options.allowInsert = true;
        options.allowAppend = true;
        framework::DataGrid *grid = gridOn(tab, sp.grid, *level);
        if (QTableView *view = grid->view(*level)) {
            view->setSelectionBehavior(QAbstractItemView::SelectItems);
            view->setItemDelegate(new SideListCells(
                sides, list, *level, [this](SideList side, const QString &column) { actions.chooseCode(side, column); }, grid));
        }
        addButton(strip, {sp.button, "Satır iptal"}, [this, list] { actions.deleteSideRow(list); });
        sideGrids[list] = grid;
        sideLevels[list] = std::move(level);
    }
};

AccountCardPages::AccountCardPages(framework::TfBaseFormDB &card, core::Session &session, platform::Dataset &record,
                                   AccountDetailLists &lists, SideListEditing &sides, CardPageActions actions)
    : d(std::make_unique<Private>(card, session, record, lists, sides, std::move(actions)))
{
    QTabWidget *entry = card.PageGiris;
    entry->setTabText(entry->indexOf(card.TabGiris1), cardPageInfo(CardPage::Giris1).caption);
    entry->setTabBarAutoHide(false);
    d->pages.insert(int(CardPage::Giris1), card.TabGiris1);
    for (const CardPageInfo &info : cardPages()) {
        if (info.detail || info.page == CardPage::Giris1)
            continue;
        auto *tab = new QWidget(entry);
        tab->setObjectName(info.name);
        entry->addTab(tab, info.caption);
        d->pages.insert(int(info.page), tab);
    }

    // The control questions, and the reminders, whose panel comes with the reminder window.
    QWidget *questions = page(CardPage::Soru);
    auto *questionRow = new QHBoxLayout(questions);
    auto *questionStrip = new QFrame(questions);
    questionStrip->setObjectName(QStringLiteral("TabSoruButtons"));
    questionStrip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *questionButtons = new QVBoxLayout(questionStrip);
    questionButtons->setAlignment(Qt::AlignTop);
    questionButtons->setContentsMargins(0, 0, 0, 0);
    questionRow->addWidget(questionStrip);
    d->buildSidePage(SidePages[2], questions, questionStrip);
    auto *reminders = new QVBoxLayout(page(CardPage::Hatirlatma2));
    auto *UyariYonet1 = new QLabel(QStringLiteral("Bu bölüm henüz kullanılamıyor"), page(CardPage::Hatirlatma2));
    UyariYonet1->setObjectName(QStringLiteral("UyariYonet1"));
    UyariYonet1->setAlignment(Qt::AlignCenter);
    reminders->addWidget(UyariYonet1);

    d->Panel1 = new QFrame(card.TabGiris1);
    d->Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(d->Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    d->PageDetay = new QTabWidget(d->Panel1);
    d->PageDetay->setObjectName(QStringLiteral("PageDetay"));
    d->PageDetay->setDocumentMode(true);
    panel->addWidget(d->PageDetay);

    for (const CardPageInfo &info : cardPages()) {
        if (!info.detail)
            continue;
        if (info.page == CardPage::DkmYonet) {
            QFrame *strip = nullptr;
            QWidget *tab = d->detailPage(info.page, &strip);
            strip->hide();
            d->DokYonet1 = new framework::TDokYonet(session, tab);
            d->DokYonet1->setObjectName(QStringLiteral("DokYonet1"));
            d->DokYonet1->DokMasterDataSet = &record;
            d->DokYonet1->DokBelgeDataSetFields = {QStringLiteral("KODU"), QStringLiteral("YETSER")};
            d->DokYonet1->DokMasterDataSetFields = {QStringLiteral("KODU"), QStringLiteral("YETSER")};
            static_cast<QBoxLayout *>(tab->layout())->addWidget(d->DokYonet1, 1);
            continue;
        }
        bool side = false;
        for (const SidePage &sp : SidePages) {
            if (sp.page == info.page) {
                QFrame *strip = nullptr;
                QWidget *tab = d->detailPage(info.page, &strip);
                d->buildSidePage(sp, tab, strip);
                side = true;
            }
        }
        if (side)
            continue;
        for (const ListPage &lp : ListPages) {
            if (lp.page == info.page)
                d->buildListPage(lp);
        }
    }

    d->imgNotYaz = new QLabel(card.TabGiris1);
    d->imgNotYaz->setObjectName(QStringLiteral("imgNotYaz"));
    d->imgNotYaz->setToolTip(QStringLiteral("Not"));
    d->imgNotYaz->setPixmap(card.style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16, 16));
    d->imgNotYaz->hide();
}

AccountCardPages::~AccountCardPages() = default;

void AccountCardPages::buildScreens()
{
    for (const EntryScreen &screen : EntryScreens)
        framework::EkranItemleriOlustur(d->session, d->card, QLatin1String(screen.objkod), &d->record, *page(screen.page),
                                        framework::FormRow::Ignore, framework::ScreenSource::Firm);
    if (QWidget *code = framework::EkranItemBul(*d->card.TabGiris1, QStringLiteral("KODU"))) {
        d->imgNotYaz->setGeometry(code->x() + code->width() + 1, code->y(), 20, code->height());
        d->imgNotYaz->raise();
    }
}

void AccountCardPages::apply(const CardVisibility &visibility)
{
    QTabWidget *entry = d->card.PageGiris;
    for (const CardPageInfo &info : cardPages()) {
        QWidget *tab = page(info.page);
        QTabWidget *holder = info.detail ? d->PageDetay : entry;
        holder->setTabVisible(holder->indexOf(tab), visibility.shows(info.page));
    }
    if (d->Panel2)
        d->Panel2->setVisible(visibility.activityButtons);
}

void AccountCardPages::placePanel()
{
    QWidget *bilgi = d->card.TabGiris1;
    const int top = framework::LabelMaxTop(*bilgi) + 30;
    const int height = qMax(180, d->card.height() - top - 130);
    d->Panel1->setGeometry(0, top, qMax(bilgi->width(), 600), height);
    d->Panel1->show();
}

void AccountCardPages::enableNewDocuments(bool enabled)
{
    for (const char *name : {"sbTeklifYeni", "sbFirsatYeni", "sbSiparisYeni"}) {
        if (QToolButton *b = button(QLatin1String(name)))
            b->setEnabled(enabled);
    }
}

QWidget *AccountCardPages::page(CardPage which) const
{
    return d->pages.value(int(which));
}

QTabWidget *AccountCardPages::PageDetay() const
{
    return d->PageDetay;
}

QFrame *AccountCardPages::Panel1() const
{
    return d->Panel1;
}

QFrame *AccountCardPages::Panel2() const
{
    return d->Panel2;
}

QLabel *AccountCardPages::imgNotYaz() const
{
    return d->imgNotYaz;
}

framework::TDokYonet *AccountCardPages::DokYonet1() const
{
    return d->DokYonet1;
}

framework::DataGrid *AccountCardPages::grid(DetailList list) const
{
    const auto it = d->grids.find(list);
    return it == d->grids.end() ? nullptr : it->second;
}

framework::DataGrid *AccountCardPages::sideGrid(SideList list) const
{
    return d->sideGrids.at(list);
}

framework::GridLevel &AccountCardPages::sideLevel(SideList list) const
{
    return *d->sideLevels.at(list);
}

QToolButton *AccountCardPages::button(const QString &name) const
{
    return d->buttons.value(name);
}

std::optional<DetailList> AccountCardPages::listOf(const QWidget *control) const
{
    for (const auto &[list, grid] : d->grids) {
        if (control == grid || grid->isAncestorOf(control))
            return list;
    }
    return std::nullopt;
}

std::optional<SideList> AccountCardPages::sideListOf(const QWidget *control) const
{
    for (const auto &[list, grid] : d->sideGrids) {
        if (control == grid || grid->isAncestorOf(control))
            return list;
    }
    return std::nullopt;
}

QString AccountCardPages::currentSideColumn(SideList list) const
{
    framework::GridLevel &level = sideLevel(list);
    QTableView *view = sideGrid(list)->view(level);
    const int column = view ? view->currentIndex().column() : -1;
    return column >= 0 && column < level.columnCount() ? level.column(column).fieldName : QString();
}

} // namespace vexa::accounts
