/*
 * Declares the projects' firm parameters in one call, the first detail page and the planned day's
 * hours.
 */
#include "quotations/projects/projectparameters.h"

#include "core/parameters/parameterdeclarations.h"

namespace vexa::quotations::parameters {

void declareProjectParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ProjectFirstDetail, HoursPerPlannedDay);
}

} // namespace vexa::quotations::parameters
