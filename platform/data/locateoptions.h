#pragma once

#include <QFlags>

namespace vexa::platform {

/// How `Dataset::locate` compares text keys. Both options apply to text
/// and memo fields only; other fields always compare by value.
enum class LocateOption {
    /// Compare under Turkish letter case ("i"/"İ" and "ı"/"I" are the pairs).
    CaseInsensitive = 0x1,
    /// The field's text need only begin with the key.
    PartialKey = 0x2,
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace vexa::platform
