/*
 * Translates a menu choice on an account card into a description of the window to open, without
 * opening it. The switch picks the opener's name and fills the extras from the card's fields;
 * opener and extra names are plain text, so a misspelt one still compiles. An empty result means
 * there is nothing for the caller to open.
 */
#include "accounts/cardactions/cardactions.h"

#include "accounts/card/cardpagevisibility.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::accounts {

using platform::SqlCondition;

std::optional<DetailOpening> cardMenuOpening(CardMenuItem item, const platform::Dataset &card, const QString &fcmodul)
{
    const auto text = [&card](const char *field) { return card.fieldByName(QLatin1String(field)).asString(); };
    const QString kodu = text("KODU");
    const QString cKodu = QStringLiteral("cKodu");
    // Shared by the cases: the second member is false throughout, and a case passes {} for a
    // filter, page or extras it has no use for.
    const auto opening = [](const char *opener, const SqlCondition &csorgu, const QString &page, const QVariantHash &extras) {
        return DetailOpening{QLatin1String(opener), false, csorgu, page, extras};
    };
    using M = CardMenuItem;
    switch (item) {
    case M::Ekstre:
    case M::CariHareketler:
    case M::EvrakTakibi:
        // Only these three items refuse a card for its empty code; the later ones that open a
        // window pass the empty KODU on.
        if (kodu.isEmpty())
            return std::nullopt;
        if (item == M::EvrakTakibi)
            return opening("evraktAc", SqlCondition::equals(QStringLiteral("KODU"), kodu), {}, {});
        return opening(item == M::Ekstre ? "sorcekstreAc" : "carikart2_carihar2Ac", {}, {}, {{cKodu, kodu}});
    case M::ServisRapor:
        return opening("carikartserAc", {}, {},
                       {{QStringLiteral("cMusNo"), kodu}, {QStringLiteral("cSisNo"), QString()}, {QStringLiteral("cArzModul"), fcmodul}});
    case M::IrsaliyeListesi:
        return opening("IrsAnalizAc", {}, {}, {{cKodu, kodu}});
    case M::SenetListesi:
        return opening("sormussenAc", {}, {}, {{cKodu, kodu}});
    // Narrowed to the account's rows marked 'E'; a null ANKETMI counts as 'H' and is left out.
    case M::Anketler:
        return opening("SoruformMAc",
                       SqlCondition::equals(QStringLiteral("KODU"), kodu)
                           && SqlCondition(QStringLiteral("COALESCE(ANKETMI, 'H') = 'E'")),
                       QStringLiteral("0"),
                       {{QStringLiteral("cDefYetSer"), QString()}, {QStringLiteral("cDefKodu"), kodu},
                        {QStringLiteral("cDefFormNo"), QString()}, {QStringLiteral("nAnkPrjMNo"), 0}, {QStringLiteral("nAfis"), 0},
                        {QStringLiteral("lAnket"), true}});
    // The account's code is matched against YSKODU here, not KODU.
    case M::YetServisPersoneli:
        return opening("persAc", SqlCondition::equals(QStringLiteral("YSKODU"), kodu), QStringLiteral("0"),
                       {{QStringLiteral("cCKP"), QStringLiteral("S")}, {QStringLiteral("FDefDeger"), QString()}});
    case M::TelefonCevir:
        return opening("TelefonCevirAc", {}, {}, {{QStringLiteral("cTelefon"), text("TELEFON")}, {cKodu, kodu}});
    case M::GoogleHarita:
        return opening("google_mapsAc", {}, {},
                       {{QStringLiteral("cTur"), QStringLiteral("K")}, {QStringLiteral("nEkipNo"), 0}, {cKodu, kodu},
                        {QStringLiteral("cSisNo"), QString()}, {QStringLiteral("nAfis"), 0}});
    case M::WordDokumu:
        // The card itself, the sender, is the master, detail and locate record.
        return opening("WordDokum", {}, {},
                       {{QStringLiteral("cLocateField"), QStringLiteral("KODU")}, {QStringLiteral("cLocateValue"), kodu},
                        {QStringLiteral("cDefDocName"), kodu}, {QStringLiteral("MasterNo"), kodu},
                        {QStringLiteral("cMail"), text("EMAIL")}});
    // With these listed in place of a default label, a compiler that checks enum switches can
    // point out an item added later.
    case M::Notlar:
    case M::AdayCari:
    case M::BayiCari:
    case M::ServisCari:
    case M::TedarikciCari:
    case M::YurtdisiMCari:
    case M::YurtdisiTCari:
        break;
    }
    return std::nullopt;
}

} // namespace vexa::accounts
