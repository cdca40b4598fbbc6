#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The geometries of the screens, the primary screen first.
QList<QRect> screenGeometries();

/// Applies the current user's saved position of `form` (its objectName
/// names the row), clipped to the screens; true when a row was found, else
/// the form keeps its position. A form inside an MDI sub-window moves its
/// sub-window. Database errors pass to the caller.
bool FormPozisyonOku(core::Session &session, QWidget &form, const QString &kosul);

/// Stores a form's position for the current user, clipped to the screens;
/// called from the forms' close handlers.
void FormPozisyonYaz(core::Session &session, const QString &formName, const QString &kosul, int top, int left,
                     int width, int height);

} // namespace vexa::framework
