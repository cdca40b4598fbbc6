#pragma once

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QString>

namespace vexa::treasury {

/// A column of the current row of a treasury record, as its rules read it:
/// text trimmed, numbers as floats (null 0).
inline QString trimmedText(const platform::Dataset &row, const char16_t *column)
{
    return row.fieldByName(QString::fromUtf16(column)).asString().trimmed();
}

inline double numberOf(const platform::Dataset &row, const char16_t *column)
{
    return row.fieldByName(QString::fromUtf16(column)).asFloat();
}

} // namespace vexa::treasury
