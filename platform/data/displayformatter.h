#pragma once

#include "platform/data/fieldtype.h"

#include <QString>
#include <QVariant>

namespace vexa::platform {

class Field;

/// The one place where field values become display text, for grids and
/// data-aware labels alike. Numbers follow the field's display format with
/// Turkish separators (thousands ".", decimals ","); a format is a
/// number pattern of the designs:
///
///     ,0.00   1.234,50     ",": group thousands; "0": a digit always shown
///     #.##    1234,5       "#": a digit shown when needed
///     ,0.     1.235        no decimals, rounded half away from zero
///
/// Other characters are kept as text before or after the number; only the
/// first ";"-separated section is used. A date-time field's format is a Qt
/// date-time pattern. Without a format a field shows its text
/// (fieldvalue::text). Booleans show no text (grids show a check box) and
/// neither do blobs.
class DisplayFormatter
{
public:
    static QString displayText(const Field &field, const QVariant &value);
    /// The text a field of `type` with the display format `format` shows for
    /// `value`, given as such a field stores it (fieldvalue::convert): the
    /// same text for a value held outside a dataset.
    static QString displayText(FieldType type, const QString &format, const QVariant &value);
    static QString formatNumber(double value, const QString &format);
    static QString formatNumber(qint64 value, const QString &format);
};

} // namespace vexa::platform
