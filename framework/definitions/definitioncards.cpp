#include "framework/definitions/definitioncards.h"

#include "core/dictionary/definitionforms.h"
#include "core/dictionary/valuelookup.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/definitions/definitionformtable.h"
#include "framework/definitions/tfkartadres.h"
#include "framework/definitions/tfkoy.h"
#include "framework/lookups/lookupexitcheck.h"

namespace vexa::framework {

void DefinitionCards::registerInto(core::Registry &registry)
{
    core::DefinitionForms &forms = registry.part<core::DefinitionForms>();
    registerDefinitionFormTable(forms);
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

    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("koyAc"), [](const core::OpenerCall &c) {
        koyAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("DefDeger")));
    });
    openers.registerOpener(QStringLiteral("kartadresAc"), [](const core::OpenerCall &c) {
        kartadresAc(c.session, c.lsorgu, c.lyeni, c.csorgu, c.extra(QStringLiteral("cKodu")),
                    c.extra(QStringLiteral("DefDeger")), c.cActivePage, c.sender);
    });
}

} // namespace vexa::framework
