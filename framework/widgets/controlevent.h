#pragma once

#include <functional>

namespace vexa::framework {

/// The event dispatcher: runs what a slot, an event handler or a delegate
/// asks of the program, so that no exception reaches Qt's event loop. A
/// silent Abort ends it quietly; a UserError is shown as a warning (or with
/// its caption); a DbError shows its short text and logs its details
/// (statement, values, driver text); a LogicError is logged as a program
/// fault and shown as one; any other exception is logged and shown as an
/// unexpected failure. Returns whether the work ran through.
bool runControlEvent(const std::function<void()> &work);

} // namespace vexa::framework
