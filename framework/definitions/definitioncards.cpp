#include "framework/definitions/definitioncards.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "framework/lookups/lookupexitcheck.h"

namespace vexa::framework {

void DefinitionCards::registerInto(core::Registry &registry)
{
    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    // A district lives in its city, an address under its account.
    const core::DefinitionForms::Defaults inCity = core::codeWithFilterValue(QStringLiteral("SEHIR"), QStringLiteral("Şehir girilmemiş"));
    forms.registerDefaults(QStringLiteral("SEMT"), inCity);
    forms.registerDefaults(QStringLiteral("ILCE"), inCity);
    forms.registerDefaults(QStringLiteral("KARTADRES"),
                           core::codeWithFilterValue(QStringLiteral("KODU"), QStringLiteral("Cari Kodu girilmemiş")));

    // A lookup edit's missing district takes the city from the edit's record.
    LookupExitRules &exits = registry.part<LookupExitRules>();
    const LookupExitRules::Defaults recordCity = codeWithRecordField(QStringLiteral("SEHIR"), QStringLiteral("Şehir girilmemiş"));
    exits.registerDefaults(QStringLiteral("SEMT"), recordCity);
    exits.registerDefaults(QStringLiteral("ILCE"), recordCity);
}

} // namespace vexa::framework
