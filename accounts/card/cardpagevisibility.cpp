/*
 * Works out which pages and menu items an account card shows, from the card's kind and the rights
 * its user holds. The tables pair each page or item with its caption, its component name and,
 * where it has one, its right; the small accessors read from them. A caller asks for the rights
 * named by cardMenuRightsAsked and cardActionRightsAsked, puts those held into CardRights and
 * passes it to cardVisibility. That function collects what is hidden in two sets, then walks the
 * ordered tables and keeps the rest, so the result has the card's own order.
 */
#include "accounts/card/cardpagevisibility.h"

#include <QHash>
#include <QStringList>

namespace vexa::accounts {

namespace {

using P = CardPage;
using M = CardMenuItem;

// Ties one menu item to the menu right it needs. An item without an entry in MenuItemRights is not
// held back by a menu right, though an action right or the card's kind can still hide it.
struct MenuRight
{
    M item;
    const char *right;
};

/// The menu items and pages shown only with a menu right.
const MenuRight MenuItemRights[] = {
    {M::Ekstre, "M_CARI_EKSTRE"},        {M::ServisRapor, "M_SRV_SISTEM2"},   {M::IrsaliyeListesi, "M_IRSALIYE_IRSANL"},
    {M::SenetListesi, "M_SEN_LISTESI"}, {M::EvrakTakibi, "M_EVRAK_TAKIBI"}, {M::Anketler, "M_KALITE_DENETLEME"},
};

struct PageRight
{
    P page;
    const char *right;
};

// Pages absent from this table need no menu right. The bank page is such a case: it depends on the
// action right CARI_RISK, which cardVisibility tests by itself.
const PageRight PageMenuRights[] = {
    {P::Teklif, "M_TEKLIF"},
    {P::Siparis, "M_SIP_ESKI"},
    {P::Aktivite, "M_PZR_AKTBILGI"},
};

/// The pages every competitor and contact-person card hides.
const QList<P> CompetitorPages = {P::Diger,   P::Banka,  P::Mail,    P::Pokod,   P::Sikayet, P::Kisit,   P::Sektor,
                                  P::Teklif,  P::Firsat, P::Siparis, P::PazUrun, P::BTakip,  P::Teknikt, P::Soru};
// Differs from the competitor's list in both directions: a contact person keeps the Soru page and
// loses Aktivite, Kisiler and KartRL, while a competitor keeps those three and loses Soru.
const QList<P> ContactPages = {P::Diger,  P::Banka,   P::Mail,    P::Pokod,   P::Aktivite, P::Sikayet,
                               P::Kisiler, P::Kisit,  P::Sektor,  P::Teklif,  P::Firsat,   P::Siparis,
                               P::PazUrun, P::BTakip, P::Teknikt, P::KartRL};

constexpr QKeyCombination None = QKeyCombination::fromCombined(0);

// One row of the menu table. The texts are pointers to string literals, which live as long as the
// program, so a row can be handed out by reference or copied without any ownership.
struct MenuItemInfo
{
    M item;
    const char *caption;
    const char *name;
    QKeyCombination shortcut;
    /// The kind a conversion item turns a customer into and back.
    const char *conversion;
};

// In the order of CardMenuItem, which indexes it.
const MenuItemInfo MenuItems[] = {
    {M::Notlar, "Notlar", "Notlar1", Qt::ALT | Qt::Key_F1, ""},
    {M::Ekstre, "Ekstre", "Ekstre1", Qt::Key_F5, ""},
    {M::CariHareketler, "Cari Hareketler", "CariHareketler1", None, ""},
    {M::ServisRapor, "Servis Rapor", "ServisRapor1", Qt::Key_F8, ""},
    {M::IrsaliyeListesi, "İrsaliye Listesi", "IrsaliyeListesi1", None, ""},
    {M::SenetListesi, "Senet Listesi", "SenetListesi1", None, ""},
    {M::Anketler, "Anketler", "Anketler1", None, ""},
    {M::YetServisPersoneli, "Yet.Servis Personeli", "YetServisPersoneli1", None, ""},
    {M::TelefonCevir, "Telefon Çevir", "TelefonCevir1", Qt::CTRL | Qt::Key_T, ""},
    {M::GoogleHarita, "Google Harita", "GoogleHarita1", Qt::ALT | Qt::Key_G, ""},
    {M::EvrakTakibi, "Gelen/Giden Evrak Takibi", "EvrakTakibi1", None, ""},
    {M::WordDokumu, "Word Dökümü", "WordDokumu1", None, ""},
    {M::AdayCari, "Aday-Cari Geçiş", "AdayCariGecis1", None, "P"},
    {M::BayiCari, "Bayi-Cari Geçiş", "BayiCariGecis1", None, "B"},
    {M::ServisCari, "Servis-Cari Geçiş", "ServisCariGecis1", None, "S"},
    {M::TedarikciCari, "Tedarikçi-Cari Geçiş", "TedarikciCariGecis1", None, "T"},
    {M::YurtdisiMCari, "Yurtdışı M.-Cari Geçiş", "YurtdisiMCariGecis1", None, "E"},
    {M::YurtdisiTCari, "Yurtdışı T.-Cari Geçiş", "YurtdisiTCariGecis1", None, "F"},
};

// Uses the enumerator's number as the row index, without a search or a range check. AdayCari is
// the 13th enumerator, so it reads row 12. An enumerator added without its row at the same place
// would give later items their neighbour's caption, name and shortcut, and the last one would read
// past the end.
const MenuItemInfo &menuItemInfo(M item)
{
    return MenuItems[static_cast<int>(item)];
}

} // namespace

// Built on the first call and then shared, so the returned reference stays valid. The rows must
// stand in the order of CardPage, because cardPageInfo indexes them by enumerator; the ten entry
// pages take 0 to 9 and the detail pages start with Aktivite at 10.
const QList<CardPageInfo> &cardPages()
{
    static const QList<CardPageInfo> pages = {
        {P::Giris1, QStringLiteral("TabGiris1"), QStringLiteral("Bilgi"), false},
        {P::Diger, QStringLiteral("TabDiger"), QStringLiteral("Diğer"), false},
        {P::Adres2, QStringLiteral("TabAdres2"), QStringLiteral("Adres"), false},
        {P::Banka, QStringLiteral("TabBanka"), QStringLiteral("Banka Hes. Risk Takibi"), false},
        {P::RecInfo, QStringLiteral("TabRecInfo"), QStringLiteral("Kayıt Bilgileri"), false},
        {P::Mail, QStringLiteral("TabMail"), QStringLiteral("Mail-Web"), false},
        {P::Pokod, QStringLiteral("TabPokod"), QStringLiteral("Paz. O. Kod"), false},
        {P::Soru, QStringLiteral("TabSoru"), QStringLiteral("Kontrol"), false},
        {P::EFatura, QStringLiteral("TabEFatura"), QStringLiteral("E-Devlet"), false},
        {P::Hatirlatma2, QStringLiteral("TabHatirlatma2"), QStringLiteral("Hatırlatma"), false},
        {P::Aktivite, QStringLiteral("TabAktivite"), QStringLiteral("Aktivite"), true},
        {P::Sektor, QStringLiteral("TabSektor"), QStringLiteral("Sektör"), true},
        {P::Kisiler, QStringLiteral("TabKisiler"), QStringLiteral("Kişiler"), true},
        {P::Adres, QStringLiteral("TabAdres"), QStringLiteral("Diğer Adresler"), true},
        {P::KartRL, QStringLiteral("TabKartRL"), QStringLiteral("İlgili Kartlar"), true},
        {P::DigerTelefon, QStringLiteral("tabdigertelefon"), QStringLiteral("Diğer Telefonlar"), true},
        {P::DkmYonet, QStringLiteral("TabDkmYonet"), QStringLiteral("Doküman Yönetimi"), true},
        {P::Kisit, QStringLiteral("TabKisit"), QStringLiteral("Kısıtlar"), true},
        {P::Teknikt, QStringLiteral("TabTeknikt"), QStringLiteral("Cihaz Kartları"), true},
        {P::Teklif, QStringLiteral("TabTeklif"), QStringLiteral("Satış Teklifleri"), true},
        {P::Firsat, QStringLiteral("TabFirsat"), QStringLiteral("Satış Fırsatları"), true},
        {P::Sikayet, QStringLiteral("TabSikayet"), QStringLiteral("M.Şikayet Takibi"), true},
        {P::BTakip, QStringLiteral("TabBTakip"), QStringLiteral("Sözleşmeli Sistemler"), true},
        {P::Siparis, QStringLiteral("TabSiparis"), QStringLiteral("Siparişler"), true},
        {P::PazUrun, QStringLiteral("TabPazUrun"), QStringLiteral("Satılabilecek Ürünler"), true},
    };
    return pages;
}

const CardPageInfo &cardPageInfo(CardPage page)
{
    return cardPages().at(static_cast<int>(page));
}

const QList<CardMenuItem> &cardMenuItems()
{
    // Filled from the MenuItems table, so the menu's order is kept in one place and a new row
    // appears here without a second edit.
    static const QList<M> items = [] {
        QList<M> all;
        for (const MenuItemInfo &info : MenuItems)
            all << info.item;
        return all;
    }();
    return items;
}

QString cardMenuCaption(CardMenuItem item)
{
    // The captions hold Turkish letters in UTF-8, so they need fromUtf8; the component names below
    // are plain ASCII and can be read as Latin-1.
    return QString::fromUtf8(menuItemInfo(item).caption);
}

QString cardMenuName(CardMenuItem item)
{
    return QLatin1String(menuItemInfo(item).name);
}

QKeyCombination cardMenuShortcut(CardMenuItem item)
{
    return menuItemInfo(item).shortcut;
}

QString conversionKind(CardMenuItem item)
{
    return QLatin1String(menuItemInfo(item).conversion);
}

// Reads the two right tables that cardVisibility tests, six item rights and then three page
// rights, so a row added to either table is asked for as well.
QStringList cardMenuRightsAsked()
{
    QStringList rights;
    for (const MenuRight &r : MenuItemRights)
        rights << QLatin1String(r.right);
    for (const PageRight &r : PageMenuRights)
        rights << QLatin1String(r.right);
    return rights;
}

// Kept by hand: a right that cardVisibility tests must also be named here. The card fills
// CardRights from this list, so a right left out would count as not held and what depends on it
// would stay hidden.
QStringList cardActionRightsAsked()
{
    return {QStringLiteral("CARI_RISK"), QStringLiteral("CARI_HARLIST"), QStringLiteral("UPD")};
}

// Rules only ever add to the hidden sets, so their order does not matter and a kind cannot bring
// back what a missing right has hidden. A right absent from `rights` counts as refused.
CardVisibility cardVisibility(const QString &ckp, const CardRights &rights)
{
    QSet<P> hidden;
    QSet<M> hiddenItems;
    if (!rights.actions.contains(QStringLiteral("CARI_RISK")))
        hidden << P::Banka;
    if (!rights.actions.contains(QStringLiteral("CARI_HARLIST")))
        hiddenItems << M::CariHareketler;
    for (const MenuRight &r : MenuItemRights) {
        if (!rights.menus.contains(QLatin1String(r.right)))
            hiddenItems << r.item;
    }
    for (const PageRight &r : PageMenuRights) {
        if (!rights.menus.contains(QLatin1String(r.right)))
            hidden << r.page;
    }

    // Only a contact person has an address page, only a service firm its personnel.
    bool activityButtons = true;
    if (ckp != QLatin1String("Y"))
        hidden << P::Adres2;
    if (ckp != QLatin1String("S"))
        hiddenItems << M::YetServisPersoneli;
    // The further phones belong to customer cards. A card of kind "P", for example, loses both
    // this page and Adres2 before its own rules below are reached.
    if (ckp != QLatin1String("K"))
        hidden << P::DigerTelefon;
    // Kinds not named in this chain, such as "K", "B" or "T", have no further pages or items taken
    // away here. Hiding Banka twice, by right and by kind, does no harm in a set.
    if (ckp == QLatin1String("P")) {
        hidden << P::Pokod << P::Banka;
        hiddenItems << M::Ekstre;
    } else if (ckp == QLatin1String("S")) {
        hidden << P::Kisiler;
    } else if (ckp == QLatin1String("R")) {
        // These 14 pages join Adres2 and DigerTelefon, hidden above, so 16 of the 25 are gone. A
        // competitor with the right M_PZR_AKTBILGI is left with nine pages, without it with eight.
        hidden.unite(QSet<P>(CompetitorPages.cbegin(), CompetitorPages.cend()));
        hiddenItems << M::ServisRapor;
        // The competitor's activity page can still be shown, only without its buttons; for the
        // contact person below the page itself is hidden too.
        activityButtons = false;
    } else if (ckp == QLatin1String("Y")) {
        hidden.unite(QSet<P>(ContactPages.cbegin(), ContactPages.cend()));
        hiddenItems << M::Ekstre << M::ServisRapor;
        activityButtons = false;
    }

    // A kind's conversion shows on its own cards and on every customer card,
    // and only to a user who may change the card.
    const bool converts = rights.actions.contains(QStringLiteral("UPD"));
    // With the right UPD, a card of kind "B" shows just the Bayi-Cari item, a customer card "K"
    // shows all six conversions, and a competitor "R" shows none because no item carries its kind.
    for (const MenuItemInfo &info : MenuItems) {
        const QLatin1String kind(info.conversion);
        if (!kind.isEmpty() && !(converts && (ckp == kind || ckp == QLatin1String("K"))))
            hiddenItems << info.item;
    }

    CardVisibility visibility;
    visibility.activityButtons = activityButtons;
    // Walks the ordered list rather than the set, since a QSet has no dependable order and the
    // tabs must follow the card's.
    for (const CardPageInfo &info : cardPages()) {
        if (!hidden.contains(info.page))
            visibility.pages << info.page;
    }
    for (M item : cardMenuItems()) {
        if (!hiddenItems.contains(item))
            visibility.menuItems << item;
    }
    return visibility;
}

} // namespace vexa::accounts
