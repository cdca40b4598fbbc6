/*
 * Declares the sizing's one firm parameter, the stock code of the piping line, to `declarations`.
 */
#include "quotations/tools/sizing/sizingparameters.h"

#include "core/parameters/parameterdeclarations.h"

namespace vexa::quotations::parameters {

void declareSizingParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(PipingStockCode);
}

} // namespace vexa::quotations::parameters
