#pragma once

#include <QString>

namespace vexa::platform {

/// A bound text travels without its trailing blanks (SqlDialect::toDriver),
/// so 'ABC' and 'ABC ' are one stored value and one key.
inline QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace vexa::platform
