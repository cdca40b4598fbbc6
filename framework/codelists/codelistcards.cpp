#include "framework/codelists/codelistcards.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/codelists/addresscards.h"
#include "framework/codelists/tfodemesekli.h"
#include "framework/codelists/tfozelkod.h"

namespace vexa::framework {

void CodeListCards::registerInto(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(QStringLiteral("ozelkodAc"), &ozelkodAc);
    openers.registerOpener(QStringLiteral("ulkeAc"), &ulkeAc);
    openers.registerOpener(QStringLiteral("sehirAc"), &sehirAc);
    openers.registerOpener(QStringLiteral("ilceAc"), &ilceAc);
    openers.registerOpener(QStringLiteral("semtAc"), &semtAc);
    openers.registerOpener(QStringLiteral("odemesekliAc"), &odemesekliAc);
}

} // namespace vexa::framework
