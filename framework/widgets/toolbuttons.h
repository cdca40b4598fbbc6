#pragma once

#include <QIcon>

class QString;
class QToolBar;
class QToolButton;
class QWidget;

namespace vexa::framework {

/// A named toolbar in the platform's own look, not its window's colour.
QToolBar *newToolBar(QWidget *parent, const QString &name);
/// The same with the captions under 24-pixel icons.
QToolBar *newCaptionedToolBar(QWidget *parent, const QString &name);

/// Adds a named button to a toolbar, in the toolbar's button style; a button
/// without an icon shows its text.
QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon = QIcon());

} // namespace vexa::framework
