/*
 * Plugs two ledger functions into the callback slots of the treasury's bank movement services,
 * which it takes from the registry.
 */
#include "ledger/bankmovementchecks.h"

#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "ledger/ledgerchecks.h"
#include "treasury/bank/bankservices.h"

namespace vexa::ledger {

void registerBankMovementChecks(core::Registry &registry)
{
    treasury::BankMovementServices &services = registry.part<treasury::BankMovementServices>();
    services.postingCheck = &MuhasebeFisKontrol;
    // The wrapper fixes the third argument, so the slot needs only the session and the code.
    services.ledgerAccountCheck = [](core::Session &session, const QString &code) {
        return HesapKoduKontrol(session, code, core::Notify::Show);
    };
}

} // namespace vexa::ledger
