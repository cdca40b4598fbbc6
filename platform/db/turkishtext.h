#pragma once

#include <QString>

namespace vexa::platform {

/// Turkish letter case and order, as the firm database's collation applies
/// them: "I"/"ı" and "İ"/"i" are the two pairs of dotless and dotted i.
namespace turkish {

QString toUpper(const QString &text);
QString toLower(const QString &text);
/// Case-insensitive comparison in Turkish alphabetical order (<0, 0, >0).
int compare(const QString &a, const QString &b);

} // namespace turkish
} // namespace vexa::platform
