/*
 * Puts the openers of four project windows into the registry's FormOpeners part under fixed names,
 * so that a caller who knows just the name can open one through FormOpeners::open without
 * including that window's header.
 */
#include "quotations/projects/projectwindows.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "quotations/projects/tfprojeaktivitelistesi.h"
#include "quotations/projects/tftekprjpln.h"
#include "quotations/projects/tftekprjsm.h"
#include "quotations/projects/tftekproje.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void registerProjectWindows(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"tekprojeAc"_s, &tekprojeAc);
    openers.registerOpener(u"TekprjplnAc"_s, &TekprjplnAc);
    openers.registerOpener(u"TekPrjsmAc"_s, &TekPrjsmAc);
    openers.registerOpener(u"ProjeAktListeAc"_s, &ProjeAktListeAc);
}

} // namespace vexa::quotations
