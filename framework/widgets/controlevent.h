#pragma once

#include <functional>

class QWidget;

namespace vexa::framework {

/// The event dispatcher: runs what a slot, an event handler or a delegate
/// asks of the program through the error boundary (core::runTellingFailures),
/// so that no exception reaches Qt's event loop. A silent Abort ends it
/// quietly; a UserError is shown as a warning (or with its caption); a
/// DbError shows its short text and logs its details (statement, values,
/// driver text); a LogicError is logged as a program fault and shown as
/// one; any other exception is logged and shown as an unexpected failure.
/// Returns whether the work ran through.
bool runControlEvent(const std::function<void()> &work);

/// Gives the focus back to `control` once the message about what it holds
/// has closed: its window is made the active one again, as a window manager
/// does when a message box goes (without one, keys would reach the control
/// while the program took no window for active), and the control takes the
/// focus.
void focusAfterMessage(QWidget &control);

} // namespace vexa::framework
