#include "ledger/ledgerparameters.h"

namespace vexa::ledger::parameters {

void declareLedgerParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ChartShowsAmounts, CashAccount, VoucherNumberWidth, PostedRecordCheck, LineOrder, PrintUnderMainAccounts,
                         PrintMainAccountGroups, WorkbookImportMethod);
}

} // namespace vexa::ledger::parameters
