#pragma once

#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// The window is called as the menu entry `menuCode` (YMENUSYS), when that
/// has a name.
void titleFromMenu(QWidget &window, core::Session &session, const QString &menuCode);

} // namespace vexa::invoicing
