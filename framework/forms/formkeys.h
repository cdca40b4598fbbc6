#pragma once

class QEvent;
class QKeyEvent;
class QObject;
class QTableView;
class QWidget;

namespace vexa::framework {

// The keyboard rules every base form shares: the form sees each key before
// its controls (key preview), Enter moves on and Ctrl+B moves back.

/// The key event that `form` should preview: a key press on the form or
/// one of its controls, seen once (not again as it travels up to the
/// parents of the control that did not take it); nullptr otherwise. Esc is
/// first the control's where it takes back an edit (a grid cell's open
/// editor, a data control's text not yet written): only the next Esc is
/// the form's.
QKeyEvent *previewedKey(const QWidget &form, QObject *watched, QEvent *event);

/// Enter (no modifier but the keypad's).
bool isEnter(const QKeyEvent &key);

/// Enter and Ctrl+B: Enter moves a data grid's current column one to the
/// right (from the last back to the first, skipping hidden columns) and
/// elsewhere the focus to the next control, but for a writable text of
/// several lines, whose new line it is; Ctrl+B moves the focus to the
/// previous one. Returns whether the key was taken.
bool moveOnByKey(QWidget &form, const QKeyEvent &key);

} // namespace vexa::framework
