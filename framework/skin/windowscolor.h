#pragma once

#include <QColor>

namespace vexa::framework {

/// A colour as the firm's settings and skins store it: red in the lowest
/// byte, then green, then blue. Derived colours are plain integer arithmetic
/// on this value, so a carry may pass from red into green.
using WindowsColor = quint32;

inline QColor toQColor(WindowsColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace vexa::framework
