#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {
class Tfmastdet2;
}

namespace vexa::invoicing {

/// An item appended to the pop-up menu of a slip or waybill form: its key
/// works anywhere in the form, and `handler` (none: the caller connects
/// it) runs through the control event, so that a refused check ends
/// quietly.
QAction *addMenuItem(framework::Tfmastdet2 &form, const QString &caption, const QString &objectName,
                     const QKeySequence &key, std::function<void()> handler);

/// The window is called as the menu entry `menuCode` (YMENUSYS), when that
/// has a name.
void titleFromMenu(QWidget &window, core::Session &session, const QString &menuCode);

} // namespace vexa::invoicing
