#pragma once

#include "framework/widgets/controlevent.h"

#include <QAction>

namespace vexa::framework {

/// Runs `handler` of `form` whenever `sender` emits `signal`, through the
/// event dispatcher, so that a failed check ends quietly and any other error
/// is shown instead of reaching Qt's event loop. The connection lives as
/// long as both.
template <typename Sender, typename Signal, typename Form>
void connectHandler(Sender *sender, Signal signal, Form *form, void (Form::*handler)())
{
    QObject::connect(sender, signal, form,
                     [form, handler] { runControlEvent([form, handler] { (form->*handler)(); }); });
}

/// connectHandler for a toolbar or menu action.
template <typename Form>
void onTriggered(QAction *action, Form *form, void (Form::*handler)())
{
    connectHandler(action, &QAction::triggered, form, handler);
}

} // namespace vexa::framework
