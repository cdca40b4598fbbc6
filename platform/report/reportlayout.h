#pragma once

#include "platform/report/pagemodel.h"

namespace vexa::platform::report {

struct Report;

/// Lays the report out into pages (at least one). Text is measured at
/// TextMeasureDpi with the installed fonts of the font map, so the same
/// report gives the same pages on every machine. Throws LogicError for a
/// report that names a field, variable, aggregate or group it does not have.
PageModel layoutReport(const Report &report);

} // namespace vexa::platform::report
