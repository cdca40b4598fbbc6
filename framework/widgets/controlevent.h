#pragma once

#include <functional>

namespace vexa::framework {

/// Runs what a control's signal asks of a dataset, as the event dispatcher
/// would: a silent Abort ends it quietly, a UserError is shown as a warning.
/// Returns whether the work ran through; nothing escapes into Qt's event loop.
bool runControlEvent(const std::function<void()> &work);

} // namespace vexa::framework
