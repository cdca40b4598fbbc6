/*
 * Passes a control's work to the core error boundary, and reactivates a control's window before
 * focusing the control.
 */
#include "framework/widgets/controlevent.h"

#include "core/messages/failuretelling.h"

#include <QWidget>

namespace vexa::framework {

bool runControlEvent(const std::function<void()> &work)
{
    return core::runTellingFailures(work);
}

void focusAfterMessage(QWidget &control)
{
    control.activateWindow();
    control.setFocus(Qt::OtherFocusReason);
}

} // namespace vexa::framework
