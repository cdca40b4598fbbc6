#pragma once

#include "core/parameters/textparameter.h"

/// The firm parameters the diversity sizing reads (docs/quotation-sizing.md);
/// the stock text its lines take is the line editing's TEKHARSTOKACIK.
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The stock code of the piping and installation line a transfer adds.
inline const core::TextParameter PipingStockCode{u"DIVERSITE"_s, core::StoredText::Trimmed};

void declareSizingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
