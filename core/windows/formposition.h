#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace vexa::core {

class Session;

/// A window position as FORMPOS stores it: top, left, width and height in
/// pixels.
struct FormPosition
{
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const FormPosition &, const FormPosition &) = default;
};

/// The FORMPOS row name of a form: its name with every "_1" … "_5" removed,
/// so that the numbered instances of one form share a row.
QString formPositionName(const QString &formName);

/// Brings a position that lies off every screen back: `screens` are the
/// screens' geometries, the primary screen first. A top-left corner on any
/// screen stays as it is; otherwise each coordinate outside the primary
/// screen is clipped: before its start to the start, past its end to the end
/// less 200 pixels. Width and height never change. Without screens nothing
/// changes.
FormPosition clipFormPosition(const FormPosition &position, const QList<QRect> &screens);

/// The saved position of the form for the current user, clipped to the
/// screens; none when no row matches. A `kosul` that is blank after trimming
/// matches any row of the user and form. Database errors pass to the caller.
std::optional<FormPosition> readFormPosition(Session &session, const QString &formName, const QString &kosul,
                                             const QList<QRect> &screens);

/// Stores the position (clipped like a read one) in the first row of the user,
/// form and (when not blank) condition, or in a new row with `kosul` as given.
/// One transaction; database errors pass to the caller.
void writeFormPosition(Session &session, const QString &formName, const QString &kosul,
                       const FormPosition &position, const QList<QRect> &screens);

} // namespace vexa::core
