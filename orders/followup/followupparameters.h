#pragma once

#include "core/parameters/parameterdeclarations.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of the order tracking (orders/followup/followup.sysdef).
namespace vexa::orders::parameters {

using namespace Qt::StringLiterals;

/// The second stock database whose balances and reservations the tracking
/// list shows beside the firm's; empty for none.
inline const core::TextParameter SecondStockDatabase{u"STKDATA"_s, core::StoredText::Trimmed};

inline void declareFollowUpParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(SecondStockDatabase);
}

} // namespace vexa::orders::parameters
