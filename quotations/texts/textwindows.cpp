/*
 * Puts the openers of the two text windows into the registry's FormOpeners part, each under its
 * function's own name, so that they can be found by string.
 */
#include "quotations/texts/textwindows.h"

#include "quotations/texts/tfalttektanim.h"
#include "quotations/texts/tfteklifnot.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void registerTextWindows(core::Registry &registry)
{
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"teklifnotAc"_s, &teklifnotAc);
    openers.registerOpener(u"alttektanimAc"_s, &alttektanimAc);
}

} // namespace vexa::quotations
