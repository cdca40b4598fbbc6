#pragma once

#include "core/parameters/choiceparameter.h"
#include "core/parameters/flagparameter.h"
#include "treasury/rates/ratedocuments.h"

#include <optional>

/// The firm parameters the treasury reads (docs/conventions.md,
/// "Parameters").
namespace vexa::treasury::parameters {

using namespace Qt::StringLiterals;

/// The day's rates are fetched at log-in (the start-up step OTOKURAL).
inline const core::FlagParameter RatesAtLogin{u"OTOKURAL"_s};
/// The kind of rates fetched; "Yok" and any other value fetch none.
inline const core::ChoiceParameter<std::optional<RateKind>> RatesToFetch{
    .key = u"KURAL"_s,
    .items = {{u"Döviz"_s, RateKind::Forex}, {u"Efektif"_s, RateKind::Banknote}, {u"Yok"_s, std::nullopt}}};

void declareTreasuryParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::treasury::parameters
