/*
 * Tells the definition-form dispatcher which card serves which framework table, and how a new
 * record gets its starting values. Most tables need just an opener name and a right; code lists
 * and addresses add a rule that derives further arguments from the request. Cards name their
 * openers as text, so this module registers the village and address openers itself and relies on
 * another for the rest. Starting values are registered twice for places in a city, once from the
 * field's filter and once from the edited record.
 */
#include "framework/definitions/definitioncards.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitioncard.h"
#include "framework/definitions/tfkartadres.h"
#include "framework/definitions/tfkoy.h"
#include "framework/lookups/lookupexitcheck.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vexa::framework {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    static constexpr core::MenuEntry codes[] = {
        opener("331710", "kartadresAc", Query | Sender),
        opener("331716", "koyAc", 0),
    };
    return codes;
}

/// The code group of a code-list field: the value its filter binds to
/// FALAN, or the group it writes as text (FALAN='STHAR').
QString codeGroupOf(const platform::SqlCondition &filter)
{
    // The leading \b keeps a longer name such as USTFALAN from matching. From "falan = :G" the
    // capture is "G", the name under which the value is then looked up.
    static const QRegularExpression bound(u"\\bFALAN\\s*=\\s*:(\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(u"\\bFALAN\\s*=\\s*'([^']*)'"_s, QRegularExpression::CaseInsensitiveOption);
    // The bound form is tried first. A parameter without a value falls through to the quoted form,
    // and if that fails too the group is empty.
    if (const QRegularExpressionMatch m = bound.match(filter.sql()); m.hasMatch()) {
        if (const std::optional<QVariant> value = filter.boundValue(m.captured(1)))
            return value->toString();
    }
    const QRegularExpressionMatch m = quoted.match(filter.sql());
    return m.hasMatch() ? m.captured(1) : QString();
}

void codeGroupFromFilter(const core::DefinitionFormRequest &r, core::OpenerCall &call)
{
    call.extras.insert(u"fistipi"_s, codeGroupOf(r.filter));
}

/// "address;account": the address code before the first ";", the account
/// after it; without ";" the whole default is the address code.
void addressOfAccount(const core::DefinitionFormRequest &r, core::OpenerCall &call)
{
    // Joined again because the parts may arrive as separate list items: {"A1", "C5"} and {"A1;C5"}
    // both give "A1;C5".
    const QString value = r.defaultValues.join(QLatin1Char(';'));
    // Replaces the whole joined default, which openCard has already put under the same parameter.
    call.extras.insert(u"DefDeger"_s, value.section(QLatin1Char(';'), 0, 0));
    // Takes everything after the first ";": "A1;C5;X" gives "C5;X", and "A1" gives an empty
    // account.
    call.extras.insert(u"cKodu"_s, value.section(QLatin1Char(';'), 1));
}

/// The cards of the framework's code tables.
void registerCodeTableCards(core::DefinitionForms &forms)
{
    registerDefinitionCard(forms, {.table = u"OKOD"_s,
                                   .insertRight = u"M_TNM_OKOD"_s,
                                   .opener = u"ozelkodAc"_s,
                                   .defaultParameter = u"DefDeger"_s,
                                   .brandParameter = u"cMarvekMarkaDef"_s,
                                   .rule = codeGroupFromFilter});
    // These places differ in three names alone, so one loop registers them; their default code
    // goes to `DefDeger` and no rule is needed.
    const struct
    {
        const char *table;
        const char *insertRight;
        const char *opener;
    } places[] = {{"SEMT", "M_TNM_SEMT", "semtAc"}, {"ILCE", "M_TNM_ILCE", "ilceAc"},
                  {"SEHIR", "M_TNM_SEHIR", "sehirAc"}, {"ULKE", "M_TNM_ULKE", "ulkeAc"},
                  {"KOY", "M_KOY", "koyAc"}};
    for (const auto &place : places)
        registerDefinitionCard(forms, {.table = QLatin1String(place.table),
                                       .insertRight = QLatin1String(place.insertRight),
                                       .opener = QLatin1String(place.opener),
                                       .defaultParameter = u"DefDeger"_s});
    // No right is named, so the card opens without the "INS" check. The asking form is passed on
    // as sender, and the rule splits the default into address and account.
    registerDefinitionCard(forms, {.table = u"KARTADRES"_s,
                                   .opener = u"kartadresAc"_s,
                                   .defaultParameter = u"DefDeger"_s,
                                   .withSender = true,
                                   .rule = addressOfAccount});
    registerDefinitionCard(forms, {.table = u"ODEMESEKLI"_s, .opener = u"odemesekliAc"_s, .defaultParameter = u"DefDeger"_s});
}

} // namespace

void DefinitionCards::registerInto(core::Registry &registry)
{
    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    registerCodeTableCards(forms);
    // A district lives in its city, an address under its account.
    const core::DefinitionForms::Defaults inCity = core::codeWithFilterValue(u"SEHIR"_s, u"Şehir girilmemiş"_s);
    forms.registerDefaults(u"SEMT"_s, inCity);
    forms.registerDefaults(u"ILCE"_s, inCity);
    forms.registerDefaults(u"KARTADRES"_s, core::codeWithFilterValue(u"KODU"_s, u"Cari Kodu girilmemiş"_s));

    // A lookup edit's missing district takes the city from the edit's record.
    LookupExitRules &exits = registry.part<LookupExitRules>();
    // Separate from `inCity` because the source differs: there the city comes from the filter's
    // value, here from the SEHIR field of the record being edited.
    const LookupExitRules::Defaults recordCity = codeWithRecordField(u"SEHIR"_s, u"Şehir girilmemiş"_s);
    exits.registerDefaults(u"SEMT"_s, recordCity);
    exits.registerDefaults(u"ILCE"_s, recordCity);

    // Just the two openers whose cards belong to this directory; `ozelkodAc`, `odemesekliAc` and
    // the other place openers named above are registered by CodeListCards.
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"koyAc"_s, &koyAc);
    openers.registerOpener(u"kartadresAc"_s, &kartadresAc);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::framework
