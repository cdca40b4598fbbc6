#pragma once

class QString;
class QToolButton;
class QWidget;

namespace vexa::framework {

/// A button of a document form's line panel (`Panel2`): 28 pixels high and
/// as wide as the panel, raised under the mouse, under the buttons already
/// there, disabled until the form enables it; `text` is a glyph standing
/// where an icon would, or the button's caption, which widens the panel to
/// show it whole; `hint` is its tool tip.
QToolButton *addLinePanelButton(QWidget &panel, const QString &name, const QString &text, const QString &hint);

} // namespace vexa::framework
