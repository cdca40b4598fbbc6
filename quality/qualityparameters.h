#pragma once

#include "core/parameters/textparameter.h"

#include <array>

/// The firm parameters the quality subsystem reads (docs/conventions.md,
/// "Parameters").
namespace vexa::quality::parameters {

using namespace Qt::StringLiterals;

/// The captions of the personnel card's four service types; a blank one
/// hides its type.
inline const std::array<core::TextParameter, 4> ServiceTypeCaptions{
    {{u"PSERTIP1"_s}, {u"PSERTIP2"_s}, {u"PSERTIP3"_s}, {u"PSERTIP4"_s}}};
/// The pictures printed above and below the front of an ID card, and the
/// four lines of its back.
inline const core::TextParameter IdCardTopPicture{u"KIMLIKUST"_s};
inline const core::TextParameter IdCardBottomPicture{u"KIMLIKALT"_s};
inline const std::array<core::TextParameter, 4> IdCardBackLines{
    {{u"KIMLIKARKA1"_s}, {u"KIMLIKARKA2"_s}, {u"KIMLIKARKA3"_s}, {u"KIMLIKARKA4"_s}}};

void declareQualityParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quality::parameters
