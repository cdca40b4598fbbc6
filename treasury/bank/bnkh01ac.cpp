/*
 * Opens the bank movement card on page "0", limited to the movements the opening asks for, and
 * registers that opener by name.
 */
#include "treasury/bank/bnkh01ac.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/cardopening.h"
#include "treasury/bank/tfbnkh01.h"

using namespace Qt::StringLiterals;

namespace vexa::treasury {

Tfbnkh01 *bnkh01Ac(core::Session &session, const BankMovementOpening &opening)
{
    return framework::openCard<Tfbnkh01>(session, u"BANKAH"_s, u"Banka Hareketleri"_s, false, false,
                                         bankMovementCondition(session, opening), [&](Tfbnkh01 &form) {
                                             form.FlKK = opening.lKK;
                                             form.cActivePage = u"0"_s;
                                         });
}

void registerBankMovementForm(core::Registry &registry)
{
    // The string is the key that callers pass to FormOpeners::open, so renaming it here means
    // renaming it at them too.
    registry.part<core::FormOpeners>().registerOpener(u"bnkh01Ac"_s, &bnkh01Ac);
}

} // namespace vexa::treasury
