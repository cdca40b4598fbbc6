/*
 * Ties six opener names to the functions of the same name, so that a board, its stages or its card
 * fields can be opened by name through the registry.
 */
#include "quotations/boards/boardwindows.h"

#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "quotations/boards/tftekliftakip.h"
#include "quotations/boards/tftekliftakip2.h"
#include "quotations/boards/tftekstep.h"
#include "quotations/boards/tfteksteph.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

void registerQuotationBoards(core::Registry &registry)
{
    // Held by reference, so the names land in the registry's own part and not in a copy.
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    openers.registerOpener(u"TeklifTakipAc"_s, &TeklifTakipAc);
    openers.registerOpener(u"TeklifTakip2Ac"_s, &TeklifTakip2Ac);
    openers.registerOpener(u"tekstepAc"_s, &tekstepAc);
    openers.registerOpener(u"tekstep2Ac"_s, &tekstep2Ac);
    openers.registerOpener(u"tekstephAc"_s, &tekstephAc);
    openers.registerOpener(u"teksteph2Ac"_s, &teksteph2Ac);
}

} // namespace vexa::quotations
