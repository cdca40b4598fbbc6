#include "ledger/ledgerparameters.h"

namespace vexa::ledger::parameters {

void declareLedgerParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ChartShowsAmounts, CashAccount, VoucherNumberWidth, PostedRecordCheck);
}

} // namespace vexa::ledger::parameters
