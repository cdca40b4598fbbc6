#pragma once

#include "core/parameters/flagparameter.h"

/// The firm parameters the printing reads (docs/conventions.md,
/// "Parameters").
namespace vexa::printing::parameters {

using namespace Qt::StringLiterals;

/// Printing an invoice or a waybill asks whether to change its address.
inline const core::FlagParameter AddressAskedOnPrint{u"FATADRSOR"_s, core::StoredText::Trimmed};

void declarePrintingParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::printing::parameters
