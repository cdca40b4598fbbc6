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
///
/// A number that names or counts rather than measures (isWholeNumber) shows
/// its digits without group separators or fixed decimals, whatever format
/// it was given: a key "1", a port "8025". Amounts, quantities and rates
/// keep their formats.
class DisplayFormatter
{
public:
    static QString displayText(const Field &field, const QVariant &value);
    /// The text a field of `type` with the display format `format` shows for
    /// `value`, given as such a field stores it (fieldvalue::convert): the
    /// same text for a value held outside a dataset.
    static QString displayText(FieldType type, const QString &format, const QVariant &value);
    /// The text of a value of the field in `format` in place of the field's
    /// own (a screen's decimals), a whole number still as such.
    static QString displayText(const Field &field, const QVariant &value, const QString &format);
    /// Whether the field shows its values' own text (fieldvalue::text) in
    /// `format`: a text, or a number or date-time without a format, or a
    /// whole number. A grid then reads it straight from the rows
    /// (Dataset::valueTextAt).
    static bool showsValueText(const Field &field, const QString &format);
    /// Whether a number column holds whole numbers that name or count: an
    /// integer, a key column of its table, or a floating-point column whose
    /// name says it is a number or an identity (ending in "NO" or "ID", or
    /// holding "REFNO": CREFNO, FISNO, PRJNO, SIRANO, LOGID, REFNOK).
    static bool isWholeNumber(FieldType type, const QString &name, bool key);
    static bool isWholeNumber(const Field &field);
    static QString formatNumber(double value, const QString &format);
    static QString formatNumber(qint64 value, const QString &format);
};

} // namespace vexa::platform
