#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace vexa::accounts {

/// The pages of the account card: the entry pages first, then the detail
/// pages under "Bilgi", each in the order the card shows them.
enum class CardPage {
    // Entry pages.
    Giris1,
    Diger,
    Adres2,
    Banka,
    RecInfo,
    Mail,
    Pokod,
    Soru,
    EFatura,
    Hatirlatma2,
    // Detail pages.
    Aktivite,
    Sektor,
    Kisiler,
    Adres,
    KartRL,
    DigerTelefon,
    DkmYonet,
    Kisit,
    Teknikt,
    Teklif,
    Firsat,
    Sikayet,
    BTakip,
    Siparis,
    PazUrun,
};

/// The items of the card's menu ("İşlemler"), in the menu's order.
enum class CardMenuItem {
    Notlar,
    Ekstre,
    CariHareketler,
    ServisRapor,
    IrsaliyeListesi,
    SenetListesi,
    Anketler,
    YetServisPersoneli,
    TelefonCevir,
    GoogleHarita,
    EvrakTakibi,
    WordDokumu,
    // The kind conversions: a card of the kind turns into a customer card,
    // a customer card into a card of the kind.
    AdayCari,
    BayiCari,
    ServisCari,
    TedarikciCari,
    YurtdisiMCari,
    YurtdisiTCari,
};

struct CardPageInfo
{
    CardPage page;
    /// The page's component name (`TabAktivite` …).
    QString name;
    QString caption;
    bool detail;
};

/// Every page in the card's order.
const QList<CardPageInfo> &cardPages();
const CardPageInfo &cardPageInfo(CardPage page);
/// Every menu item, in the menu's order.
const QList<CardMenuItem> &cardMenuItems();
QString cardMenuCaption(CardMenuItem item);
/// The item's component name ("Notlar1" …).
QString cardMenuName(CardMenuItem item);
/// The item's shortcut key, a combination of no key (0) for none; the card
/// makes its menu's key sequence of it.
QKeyCombination cardMenuShortcut(CardMenuItem item);
/// The kind a conversion item turns a customer card into and back ("P" for
/// "Aday-Cari Geçiş" …); empty for the other items.
QString conversionKind(CardMenuItem item);

/// The rights the user holds of those the card asks about: menu rights by
/// their module code (`M_TEKLIF` …), action rights of the card's module by
/// their code ("CARI_RISK", "CARI_HARLIST", "UPD").
struct CardRights
{
    QSet<QString> menus;
    QSet<QString> actions;
};

/// The menu rights and the action rights the card's pages and menu items
/// depend on; what CardRights is filled from.
QStringList cardMenuRightsAsked();
QStringList cardActionRightsAsked();

struct CardVisibility
{
    /// The pages shown, in the card's order.
    QList<CardPage> pages;
    QList<CardMenuItem> menuItems;
    /// The activity page's buttons (`Panel2`).
    bool activityButtons = true;

    bool shows(CardPage page) const { return pages.contains(page); }
    bool shows(CardMenuItem item) const { return menuItems.contains(item); }
};


/// What an account card of the kind `ckp` shows to a user holding `rights`.
CardVisibility cardVisibility(const QString &ckp, const CardRights &rights);

} // namespace vexa::accounts
