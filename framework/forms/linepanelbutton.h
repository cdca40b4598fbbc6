#pragma once

class QString;
class QToolButton;
class QWidget;

namespace vexa::framework {

/// A button of a document form's line panel (`Panel2`): 28 pixels square,
/// raised under the mouse, under the buttons already there, disabled until
/// the form enables it; `text` stands where an icon would and `hint` is its
/// tool tip.
QToolButton *addLinePanelButton(QWidget &panel, const QString &name, const QString &text, const QString &hint);

} // namespace vexa::framework
