/*
 * Hands the parameters defined in the header to the declarations object the caller passes in, so a
 * parameter added there needs an entry in these calls too.
 */
#include "ledger/ledgerparameters.h"

namespace vexa::ledger::parameters {

void declareLedgerParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ChartShowsAmounts, CashAccount, VoucherNumberWidth, PostedRecordCheck, LineOrder, PrintUnderMainAccounts,
                         PrintMainAccountGroups, WorkbookImportMethod);
    declarations.declare(PostingPeriod, PostingMergesLines, PostingGroupsCurrencies, LineTextParts);
    for (const LineParameters &line : ExtraAmountLines)
        declarations.declare(line.account, line.costCentre, line.text);
    // This line is not an element of ExtraAmountLines, so the loop above does not reach it.
    declarations.declare(CreditVatAdjustmentLine.account, CreditVatAdjustmentLine.costCentre, CreditVatAdjustmentLine.text);
}

} // namespace vexa::ledger::parameters
