/*
 * Declares the framework's firm parameters in one call; a parameter added to the header has to be
 * listed here too.
 */
#include "framework/frameworkparameters.h"

namespace vexa::framework::parameters {

void declareFrameworkParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(OlderLookupList, CodesChangeable, DefaultCountry, DefaultCity, DocumentRoot, TemplateFolder,
                         CostTemplateFolder);
}

} // namespace vexa::framework::parameters
