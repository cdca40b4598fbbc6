#pragma once

#include "core/parameters/intparameter.h"

/// The firm parameters the reading of received documents reads.
namespace vexa::edocuments::parameters {

using namespace Qt::StringLiterals;

/// The VAT rate of a received waybill's line that names none, and of the
/// waybill's header; 0 takes the general VAT rate (`KDV`).
inline const core::IntParameter ReceivedWaybillVatRate{u"EIRSKDV"_s};

void declareIncomingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::edocuments::parameters
