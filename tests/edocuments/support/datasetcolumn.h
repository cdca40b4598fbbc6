#pragma once

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QStringList>

namespace vexa::testing {

/// The values of `field` in every record of `d`, in order, as text.
inline QStringList column(platform::Dataset &d, const char *field)
{
    QStringList values;
    const int f = d.fieldByName(QLatin1String(field)).index();
    for (int r = 1; r <= d.recordCount(); ++r)
        values << d.valueAt(r, f).toString();
    return values;
}

} // namespace vexa::testing
