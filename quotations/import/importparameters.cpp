/*
 * Hands the four settings of the workbook import to the declarations the caller passes in.
 */
#include "quotations/import/importparameters.h"

namespace vexa::quotations::parameters {

void declareImportParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ImportLayout, ImportMissingCards, ImportUpdatesCards, ImportStoresWorkbook);
}

} // namespace vexa::quotations::parameters
