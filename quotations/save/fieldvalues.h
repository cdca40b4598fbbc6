#pragma once

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QString>

namespace vexa::quotations {

/// A field's text and number in the record or line the dataset stands on.
inline QString fieldText(const platform::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asString();
}

inline double fieldNumber(const platform::Dataset &d, const QString &field)
{
    return d.fieldByName(field).asFloat();
}

} // namespace vexa::quotations
