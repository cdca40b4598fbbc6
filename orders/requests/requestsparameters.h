#pragma once

#include "core/parameters/textparameter.h"

/// The firm parameters of the material requests (orders/requests/requests.sysdef).
namespace vexa::orders::requests::parameters {

using namespace Qt::StringLiterals;

/// The approval state a new request takes, unchanged ("Öneri", or
/// "Onaylandı" for a firm working without the approval step).
inline const core::TextParameter NewRequestApproval{u"TALEPONAY"_s, core::StoredText::Trimmed};

void declareRequestParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::orders::requests::parameters
