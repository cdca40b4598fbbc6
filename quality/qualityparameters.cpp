/*
 * Hands the service type captions and the ID card parameters over in one call.
 */
#include "quality/qualityparameters.h"

namespace vexa::quality::parameters {

void declareQualityParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(ServiceTypeCaptions, IdCardTopPicture, IdCardBottomPicture, IdCardBackLines);
}

} // namespace vexa::quality::parameters
