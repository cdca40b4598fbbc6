#pragma once

#include <QString>

namespace vexa::platform::report {

struct PageModel;

/// A line-per-item text of the pages (positions in report units with one
/// decimal, fonts, colours, frames, the lines of text) for golden tests.
QString pageModelText(const PageModel &model);

} // namespace vexa::platform::report
