#pragma once

#include <QIcon>

class QString;
class QToolBar;
class QToolButton;

namespace vexa::framework {

/// Adds a named button to a toolbar, in the toolbar's button style; a button
/// without an icon shows its text.
QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon = QIcon());

} // namespace vexa::framework
