#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Opens `folder`/`fileName` (both trimmed) with the program the desktop
/// associates with it; a missing file or a desktop that cannot open it
/// warns "Dosya açılamıyor" with the file and the reason (warnCannotOpen).
void DosyaAc(const QString &folder, const QString &fileName);

/// "Dosya açılamıyor", then the file's path and, on a line of its own,
/// `reason`: what every routine says that cannot open a file for the user.
void warnCannotOpen(const QString &path, const QString &reason);

/// Puts picture `index` of the session's 16-pixel icon list (imgResim16) on
/// a button (as its icon) or a label (as its pixmap); any other widget, or
/// an index outside the list, is left unchanged.
void ResimAta(const core::Session &session, int index, QWidget *control);

/// Pops `menu` up just below `button` (2 pixels under its lower left corner);
/// nothing without a menu.
void PopupGoster(QWidget *button, QMenu *menu);

/// Restores `window` (the widget's window) when minimised, raises it and asks
/// for it to become the active window; true when it is active afterwards.
/// The window system decides: X11 window managers may refuse to hand focus
/// to a program the user is not using, and no focus is taken by force.
bool PencereOneGetir(QWidget *window);

} // namespace vexa::framework
