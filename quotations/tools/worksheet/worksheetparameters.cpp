/*
 * Declares the import layout and the three price captions, so that the worksheet window can read
 * them.
 */
#include "quotations/tools/worksheet/worksheetparameters.h"

namespace vexa::quotations::parameters {

void declareWorksheetParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(WorksheetImportLayout);
    for (const core::TextParameter &caption : WorksheetPriceCaptions)
        declarations.declare(caption);
}

} // namespace vexa::quotations::parameters
