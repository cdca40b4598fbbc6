#pragma once

#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters of the projects (docs/projects.md).
namespace vexa::quotations::parameters {

using namespace Qt::StringLiterals;

/// The detail page the project card opens on: "Aktivite" the activities
/// (when the user may see them), anything else the steps.
inline const core::TextParameter ProjectFirstDetail{u"PRJDETAY"_s, core::StoredText::Trimmed};
/// The working hours one planned person-day counts for.
inline const core::IntParameter HoursPerPlannedDay{u"PRJGUNSAAT"_s};

void declareProjectParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::quotations::parameters
