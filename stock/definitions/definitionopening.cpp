/*
 * Turns a general opener call into the settings of the stock definition cards and registers the
 * function that opens each card under its name.
 */
#include "stock/definitions/definitionopening.h"

#include "stock/definitions/stockcodeforms.h"
#include "stock/definitions/tfdepo.h"
#include "stock/definitions/tfkonteyner.h"

#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"

using namespace Qt::StringLiterals;

namespace vexa::stock {

DefinitionOpening DefinitionOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    // Four settings are copied from the call as they are; only `cDefDeger` is read by name from
    // the arguments. That read takes place before `checked` runs, because C++ evaluates a
    // function's arguments first, so `checked` already knows of it.
    return a.checked(DefinitionOpening{.lsorgu = call.lsorgu,
                                       .lyeni = call.lyeni,
                                       .csorgu = call.csorgu,
                                       .cActivePage = call.cActivePage,
                                       .cDefDeger = a.text(u"cDefDeger"_s)});
}

void registerDefinitionOpeners(core::FormOpeners &openers)
{
    openers.registerOpener(u"depoAc"_s, &depoAc);
    openers.registerOpener(u"StokRafAc"_s, &StokRafAc);
    openers.registerOpener(u"StokLotAc"_s, &StokLotAc);
    openers.registerOpener(u"StokKoliAc"_s, &StokKoliAc);
    openers.registerOpener(u"konteynerAc"_s, &konteynerAc);
    openers.registerOpener(u"stokfiyatkodAc"_s, &stokfiyatkodAc);
    openers.registerOpener(u"stok_rakipAc"_s, &stok_rakipAc);
}

} // namespace vexa::stock
