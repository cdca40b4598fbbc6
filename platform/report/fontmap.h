#pragma once

#include <QFont>
#include <QString>

namespace vexa::platform::report {

/// The installed family that prints for a family a report names: the
/// Windows families map to the metric-compatible Liberation families
/// (Arial, MS Sans Serif → Liberation Sans; Times New Roman → Liberation
/// Serif; Courier New → Liberation Mono), Tahoma and Verdana to DejaVu Sans;
/// any other family to Liberation Sans. Case is ignored.
QString installedFontFamily(const QString &family);

/// `font` with the installed family, as the layout measures and the
/// renderers draw it.
QFont installedFont(const QFont &font);

} // namespace vexa::platform::report
