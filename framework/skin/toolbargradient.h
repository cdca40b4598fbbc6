#pragma once

#include "framework/skin/windowscolor.h"

class QPainter;
class QToolBar;

namespace vexa::framework {

/// The custom drawing every toolbar calls with the skin's ToolbarRengi1 and
/// ToolbarRengi2. Toolbars keep the platform's own look, so it paints
/// nothing; it stays the one place a toolbar background would be drawn.
inline void DrawToolbarGradient(QPainter * /*canvas*/, const QToolBar * /*toolbar*/, WindowsColor /*start*/,
                                WindowsColor /*end*/)
{
}

} // namespace vexa::framework
