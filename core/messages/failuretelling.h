#pragma once

#include <functional>

namespace vexa::core {

/// The error boundary: runs what the user started and tells what ended it,
/// the same for a window's event and for a headless editor that saves as
/// its form does (docs/widgets.md, "The error boundary"). A silent Abort
/// ends it quietly; a UserError is shown as a warning (or with its
/// caption); a DbError shows its short text under what failed and logs its
/// details (statement, values, driver text); a LogicError is logged as a
/// program fault and shown as one; any other exception is logged and shown
/// as an unexpected failure. Returns whether the work ran through.
bool runTellingFailures(const std::function<void()> &work);

} // namespace vexa::core
