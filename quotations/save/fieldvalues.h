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

/// The number a stored text holds (a percentage of a personnel card or a
/// parameter), "," or "." before its decimals; 0 when it holds none.
inline double numberIn(const QString &text)
{
    bool ok = false;
    const double value = QString(text).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace vexa::quotations
