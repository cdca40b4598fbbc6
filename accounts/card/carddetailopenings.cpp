/*
 * Decides which form a detail list of the account card opens, for a new record or for its current
 * row, and with which values. The functions that choose return a DetailOpening, a plain
 * description, or nothing where the list has no such form; no window opens until
 * runDetailOpening() hands the description to the registered openers. The opener names and the
 * keys of the extras are plain strings that must match what the openers expect, so a misspelt one
 * is not caught when compiling.
 */
#include "accounts/card/carddetailopenings.h"

#include "accounts/card/carddetaillists.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

namespace vexa::accounts {

using platform::SqlCondition;

namespace {

const QString AccountCode = QStringLiteral("KODU");
const QString CKodu = QStringLiteral("cKodu");
const QString CModul = QStringLiteral("cModul");
const QString DTarih = QStringLiteral("dTarih");
const QString CFisTuru = QStringLiteral("cFisTuru");
/// The phone form's page: 1 opens its entry page alone.
const QString NActivePage = QStringLiteral("nActivePage");

QVariant value(const platform::Dataset &row, const char *field)
{
    return row.fieldByName(QLatin1String(field)).value();
}

double number(const platform::Dataset &row, const char *field)
{
    return row.fieldByName(QLatin1String(field)).asFloat();
}

QString rowText(const platform::Dataset &row, const char *field)
{
    return row.fieldByName(QLatin1String(field)).asString();
}

DetailOpening opening(const char *opener, bool lyeni, const SqlCondition &csorgu, const QString &page, const QVariantHash &extras)
{
    return {QLatin1String(opener), lyeni, csorgu, page, extras};
}

// This page goes as text in cActivePage; the phone form's page is a number among the extras
// instead.
const QString EntryPage = QStringLiteral("1");

} // namespace

std::optional<DetailOpening> newDetailOpening(DetailList list, const CardContext &card)
{
    // A new record has no condition and no page: what ties it to the card travels in the extras,
    // under a key that differs between openers (cKodu, cUstKodu, DefDeger or cDefKodu).
    switch (list) {
    case DetailList::Aktivite:
        return opening("gorusmeler2Ac", true, {}, {}, {{CKodu, card.kodu}});
    case DetailList::Kisiler:
        return opening("carikart2Ac", true, {}, {}, {{QStringLiteral("cCKP"), QStringLiteral("Y")}, {QStringLiteral("cUstKodu"), card.kodu}});
    case DetailList::Adresler:
        return opening("kartadresAc", true, {}, {}, {{CKodu, card.kodu}});
    case DetailList::KartRL:
        return opening("carikartRLAc", true, {}, {}, {{QStringLiteral("DefDeger"), card.kodu}, {CModul, card.fcmodul}});
    case DetailList::DigerTelefon:
        return opening("karttelefonAc", true, {}, {}, {{CKodu, card.kodu}, {CModul, card.fcmodul}, {NActivePage, 1}});
    case DetailList::Kisit:
        return opening("gorusmekisitAc", true, {}, {}, {{CKodu, card.kodu}, {CModul, card.fcmodul}});
    case DetailList::Teklif:
        // "Verilen" is also the FISTURU the quotation list selects by, so a quotation saved with
        // this type shows up in it.
        return opening("teklifAc", true, {}, {}, {{CKodu, card.kodu}, {DTarih, card.bugun}, {CFisTuru, QStringLiteral("Verilen")}});
    case DetailList::Firsat:
        return opening("firsatAc", true, {}, {}, {{CKodu, card.kodu}, {DTarih, card.bugun}});
    case DetailList::Sikayet:
        return opening("sikayetAc", true, {}, {}, {{CKodu, card.kodu}});
    case DetailList::Siparis:
        return opening("siparisAc", true, {}, {}, {{QStringLiteral("cDefKodu"), card.kodu}, {CFisTuru, QStringLiteral("Alınan")}});
    case DetailList::Teknikt:
    // Devices and contracted systems cannot be added from the card.
    case DetailList::BTakip:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DetailOpening> openDetailOpening(DetailList list, const platform::Dataset &row, const CardContext &card)
{
    // An empty or closed list has no current row to read a key from, so there is nothing to open.
    if (!row.isActive() || row.isEmpty())
        return std::nullopt;
    // Builds the condition from the current row's own value: on activity 57, equals("GORUSNO")
    // selects the record with GORUSNO 57.
    const auto equals = [&row](const char *field) { return SqlCondition::equals(QLatin1String(field), value(row, field)); };
    switch (list) {
    case DetailList::Aktivite:
        // The account is taken from the activity's row here, where other lists pass the card's
        // code.
        return opening("gorusmeler2Ac", false, equals("GORUSNO"), EntryPage, {{CKodu, rowText(row, "KODU")}});
    case DetailList::Kisiler:
        // The row's KODU is the contact's own code, so this opens the contact's card and not that
        // of the account it belongs to.
        return opening("carikart2Ac", false, equals("KODU"), EntryPage, {{QStringLiteral("cCKP"), QStringLiteral("Y")}});
    case DetailList::Adresler:
        // The opener adds the account: another account may use the address code too.
        return opening("kartadresAc", false, equals("ADRESKOD"), EntryPage, {{CKodu, card.kodu}});
    case DetailList::KartRL:
        return opening("carikartRLAc", false, equals("REFNO"), EntryPage, {{CModul, card.fcmodul}});
    case DetailList::DigerTelefon:
        return opening("karttelefonAc", false, equals("REFNO"), {}, {{CModul, card.fcmodul}, {NActivePage, 1}});
    case DetailList::Kisit:
        // The condition holds only the activity kind; the account goes along as cKodu.
        return opening("gorusmekisitAc", false, equals("AKTIVITE"), EntryPage,
                       {{CKodu, card.kodu}, {CModul, card.fcmodul}});
    case DetailList::Teknikt:
        return opening("tekniktAc", false, equals("SISNO"), EntryPage, {});
    case DetailList::Teklif:
        // A number of zero or below is not taken as a stored document, and nothing opens;
        // opportunities and orders follow the same rule.
        if (number(row, "FISNO") <= 0)
            return std::nullopt;
        return opening("teklifAc", false, equals("FISNO"), EntryPage, {{DTarih, card.bugun}, {CFisTuru, rowText(row, "FISTURU")}});
    case DetailList::Firsat:
        if (number(row, "FISNO") <= 0)
            return std::nullopt;
        return opening("firsatAc", false, equals("FISNO"), EntryPage, {{DTarih, card.bugun}});
    case DetailList::Sikayet:
        return opening("sikayetAc", false, equals("REFNO"), {}, {{CKodu, card.kodu}});
    case DetailList::Siparis:
        if (number(row, "SIPNO") <= 0)
            return std::nullopt;
        // The order list is not narrowed by FISTURU, so the type must come from the row; a new
        // order above starts with a fixed one.
        return opening("siparisAc", false, equals("SIPNO"), EntryPage, {{CFisTuru, rowText(row, "FISTURU")}});
    case DetailList::BTakip:
        // This list is for viewing only: it offers neither a new record nor the opening of a row.
        return std::nullopt;
    }
    return std::nullopt;
}

void runDetailOpening(core::Session &session, const DetailOpening &opening, QObject *sender)
{
    // The description is passed on unchanged; only the session and the sender are added at this
    // point, so a DetailOpening can be built without either.
    const core::OpenerCall call{.session = session,
                                .lyeni = opening.lyeni,
                                .csorgu = opening.csorgu,
                                .cActivePage = opening.cActivePage,
                                .sender = sender,
                                .extras = opening.extras};
    session.registry().part<core::FormOpeners>().open(opening.opener, call);
}

DetailOpening relatedCardOpening(const QString &ckp, const QString &koduRl)
{
    // The kind must be given by the caller, as the condition carries the related account's code
    // alone; for KODURL "C100" it selects the card whose KODU is "C100".
    return opening("carikart2Ac", false, SqlCondition::equals(AccountCode, koduRl), EntryPage, {{QStringLiteral("cCKP"), ckp}});
}

} // namespace vexa::accounts
