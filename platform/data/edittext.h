#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::platform {

class Field;

/// The text a user edits and what it stores, for every editor alike (grid
/// cells, data-aware edits, Field::text and Field::setText), so that a number
/// reads and types the same everywhere, whatever the machine's locale.
///
/// A number's text follows the field's edit format (a DisplayFormatter
/// pattern, "#.###" for three decimals) with Turkish separators; without an
/// edit format it is the field's plain text ("1234,5"). Typed numbers are
/// Turkish: "." groups thousands (groups of exactly three digits), "," starts
/// the decimals, an optional "-" leads:
///
///     "2.500"     2500
///     "1.234,5"   1234.5
///     ",5"        0.5
///     "2.5"       refused: "." must be followed by three digits
///     "1234.5"    refused
///
/// Decimals beyond the format's are kept as typed: rounding is the rules'
/// business, not the editor's. An integer field takes no decimals but zeros.
/// A typed date is Turkish too, and a day that does not exist is refused,
/// never moved to another ("31.02.2026"). Blank text is null for every type
/// but text. Other types read and write their text as fieldvalue gives and
/// converts it.
class EditText
{
public:
    /// The text an editor of the field starts from; empty for null.
    static QString text(const Field &field, const QVariant &value);
    /// The value the field stores for a typed text; throws UserError, naming
    /// the field, for a text that is not a value of the field's type.
    static QVariant value(const Field &field, const QString &text);
    /// A typed Turkish number outside any field ("1.234,5"); none for a
    /// text that is not one, a blank text included.
    static std::optional<double> number(const QString &text);
    /// A typed date, with or without its time: "5.3.2026", "05.03.2026" or
    /// "05032026", then optionally " 14:30" or " 14:30:15"; none for any
    /// other text, a day the calendar lacks and a blank text included.
    static std::optional<QDateTime> dateTime(const QString &text);
    /// The date-time of a typed text, invalid for a blank one; throws
    /// UserError ("\"31.02.2026\" geçerli bir tarih değil") for a text that
    /// is no date.
    static QDateTime typedDateTime(const QString &text);
};

} // namespace vexa::platform
