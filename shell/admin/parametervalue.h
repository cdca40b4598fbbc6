#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QColor;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// Which editor the value dialog gives a parameter, by its kind (PARTIP).
enum class ParameterEditor {
    /// "S": listed, never edited.
    None,
    /// "C" or "V" with choices: one of PARPAR's items.
    Choice,
    /// Any other kind, and "C" or "V" without choices: free text, PARBOY long at most.
    Text,
    /// "R": a colour, stored as its decimal colour value.
    Colour,
    /// "I" (whole) or "F" (with decimals): a number.
    Number,
};

ParameterEditor parameterEditor(const QString &kind, const QString &choices);

/// The items of PARPAR: split at ";", each trimmed, in order; a trailing
/// ";" gives a last, empty item. No choices give no items.
QStringList parameterChoices(const QString &choices);

/// The most characters a free-text value takes; none for PARBOY 0 or less.
std::optional<int> parameterTextLimit(int length);

/// A colour as PARDATA holds it: the decimal colour value, red in the lowest
/// byte, then green, then blue (pure red "255").
QString parameterColourText(const QColor &colour);
/// The colour a stored value names; invalid when the text is no colour value.
QColor parameterColour(const QString &value);

/// A typed number as PARDATA holds it: for "I" a whole number, for "F" one
/// with "." as decimal point ("," is taken for it) and no grouping; at most
/// 15 digits. Empty text stays empty; anything else is no number (nullopt).
std::optional<QString> parameterNumberText(const QString &kind, const QString &typed);

/// The session reads CAR_DEC, BFIYAT_DEC, CAR_DOVDEC and STK_MIKDEC as
/// whole numbers and refuses any other value at the next login: such a
/// value is refused here. Empty when `value` may be stored for `key`, else
/// the message that refuses it.
QString parameterValueRefusal(const QString &key, const QString &caption, const QString &value);

/// Writes one value: PARDATA of the row whose PARKOD is `key`, as it stands,
/// trailing blanks and all.
void ParametreDegerYaz(core::Session &session, const QString &key, const QString &value);

} // namespace vexa::shell
