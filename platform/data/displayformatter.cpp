/*
 * Turns stored values into display text. The overloads that take a field first ask showsValueText
 * whether the value's plain text will do, and otherwise fall through to the one that switches on
 * type and format. A number passes three steps: parsePattern reduces the format to counts and
 * literals, the digits are taken as strings (rounded for a double, exact for an integer), and
 * render trims, pads, groups and joins them. Nothing is kept between calls, so the format is
 * parsed anew for each number.
 */
#include "platform/data/displayformatter.h"

#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"

#include <cmath>

namespace vexa::platform {

namespace {

// A format reduced to counts and literals: ",0.0#" gives grouping, one integer digit, at least one
// decimal and at most two. minDecimals never exceeds maxDecimals.
struct NumberPattern
{
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    QString prefix;
    QString suffix;
};

NumberPattern parsePattern(const QString &format)
{
    NumberPattern p;
    bool afterPoint = false;
    bool sawDigit = false;
    QChar quote;
    for (const QChar c : format) {
        // Inside quotes a character is literal, ";" and "0" included, which is why this test comes
        // before the switch. An unclosed quote takes the rest of the format as text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (sawDigit ? p.suffix : p.prefix) += c;
            continue;
        }
        switch (c.unicode()) {
        case ';':
            return p;
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            sawDigit = true;
            if (afterPoint) {
                ++p.maxDecimals;
                // A "0" also fixes the "#" places before it: "#.#0" ends with both counts at 2,
                // while "0.0#" ends with 1 and 2.
                if (c == QLatin1Char('0'))
                    p.minDecimals = p.maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++p.minIntegerDigits;
            }
            break;
        case ',':
            if (!afterPoint)
                p.grouping = true;
            break;
        case '.':
            afterPoint = true;
            break;
        default:
            (sawDigit ? p.suffix : p.prefix) += c;
        }
    }
    return p;
}

QString render(bool negative, QString integerDigits, QString decimals, const NumberPattern &p)
{
    // Trims optional decimals only: "50" becomes "5" under "#.##" but stays "50" under "0.00".
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    qsizetype lead = 0;
    while (lead < integerDigits.size() && integerDigits[lead] == QLatin1Char('0'))
        ++lead;
    integerDigits.remove(0, lead);
    // No "-0,00": a value that rounds to zero shows no sign.
    if (integerDigits.isEmpty() && decimals.count(QLatin1Char('0')) == decimals.size())
        negative = false;
    // Padding comes after the sign test, which needs the digits without leading zeros, and before
    // grouping, which must count the padded ones.
    while (integerDigits.size() < p.minIntegerDigits)
        integerDigits.prepend(QLatin1Char('0'));
    if (p.grouping) {
        // Working from the right keeps the positions still to come valid: "1234567" takes a
        // separator at 4, then at 1, and becomes "1.234.567".
        for (qsizetype i = integerDigits.size() - 3; i > 0; i -= 3)
            integerDigits.insert(i, QLatin1Char('.'));
    }
    QString text = p.prefix;
    if (negative)
        text += QLatin1Char('-');
    text += integerDigits;
    if (!decimals.isEmpty())
        text += QLatin1Char(',') + decimals;
    return text + p.suffix;
}

/// The integer and decimal digits of |value| rounded half away from zero
/// to `decimals` places. Rounds the 15 significant digits a double holds
/// reliably, so 2.675 rounds to 2.68 as it reads, not as it is stored.
void roundedDigits(double value, int decimals, QString &integerDigits, QString &decimalDigits)
{
    // The value must be finite. The text has one digit, a point and 14 more; once the point is
    // removed, `point` says how many digits belong before it: 1234.5 gives "123450000000000" and
    // 4.
    const QString e = QString::number(std::abs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(1, 1);
    qsizetype point = e.mid(ePos + 1).toInt() + 1;
    const qsizetype keep = point + decimals;
    // The value is below a tenth of the last place shown, so it rounds to zero: 0.001 at one
    // decimal has point -2 and keep -1. With keep at 0 the first digit still decides, and 0.05
    // becomes 0.1.
    if (keep < 0) {
        integerDigits = QString();
        decimalDigits = QString(decimals, QLatin1Char('0'));
        return;
    }
    if (keep < digits.size()) {
        const bool up = digits[keep] >= QLatin1Char('5');
        digits.truncate(keep);
        if (up) {
            // The carry turns nines to zeros on its way left. If it runs off the front, a 1 is
            // added and the point moves with it: 999.5 without decimals goes from "999" to "000"
            // to "1000".
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
                digits[i] = QLatin1Char('0');
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                digits.prepend(QLatin1Char('1'));
                ++point;
            }
        }
    }
    // Fills the places that the 15 digits do not reach: 1e15 has 16 integer digits.
    while (digits.size() < point + decimals)
        digits.append(QLatin1Char('0'));
    if (point <= 0) {
        // Zeros between the decimal point and the first digit are restored here: 0.05 at two
        // decimals has point -1 and digits "5", giving "05".
        integerDigits = QString();
        decimalDigits = QString(-point, QLatin1Char('0')) + digits;
    } else {
        integerDigits = digits.left(point);
        decimalDigits = digits.mid(point);
    }
}

} // namespace

QString DisplayFormatter::formatNumber(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString();
    const NumberPattern p = parsePattern(format);
    QString integerDigits;
    QString decimalDigits;
    roundedDigits(value, p.maxDecimals, integerDigits, decimalDigits);
    return render(value < 0, integerDigits, decimalDigits, p);
}

QString DisplayFormatter::formatNumber(qint64 value, const QString &format)
{
    const NumberPattern p = parsePattern(format);
    // Negating as unsigned also works for the lowest qint64, whose magnitude no qint64 can hold.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return render(value < 0, QString::number(magnitude), QString(p.minDecimals, QLatin1Char('0')), p);
}

bool DisplayFormatter::isWholeNumber(FieldType type, const QString &name, bool key)
{
    if (type == FieldType::Integer)
        return true;
    if (type != FieldType::Float)
        return false;
    // A field decides it once (Field::isWholeNumber), not for every cell a
    // grid paints.
    return key || name.endsWith(QLatin1String("NO"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String("ID"), Qt::CaseInsensitive)
           || name.contains(QLatin1String("REFNO"), Qt::CaseInsensitive);
}

bool DisplayFormatter::isWholeNumber(const Field &field)
{
    return field.isWholeNumber();
}

QString DisplayFormatter::displayText(const Field &field, const QVariant &value)
{
    return displayText(field, value, field.displayFormat());
}

QString DisplayFormatter::displayText(const Field &field, const QVariant &value, const QString &format)
{
    if (showsValueText(field, format))
        return fieldvalue::text(value, field.type());
    return displayText(field.type(), format, value);
}

// DatasetModel relies on this answer: on true it reads the row's text and never calls displayText,
// so a type whose text needs formatting must answer false.
bool DisplayFormatter::showsValueText(const Field &field, const QString &format)
{
    switch (field.type()) {
    case FieldType::Text:
    case FieldType::Memo:
        return true;
    case FieldType::Float:
    case FieldType::Integer:
        return format.isEmpty() || isWholeNumber(field);
    case FieldType::DateTime:
        return format.isEmpty();
    case FieldType::Boolean:
    case FieldType::Blob:
        return false;
    }
    return false;
}

QString DisplayFormatter::displayText(FieldType type, const QString &format, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case FieldType::Float:
        return format.isEmpty() ? fieldvalue::text(value, type) : formatNumber(value.toDouble(), format);
    case FieldType::Integer:
        return format.isEmpty() ? fieldvalue::text(value, type) : formatNumber(value.toLongLong(), format);
    case FieldType::DateTime:
        return format.isEmpty() ? fieldvalue::text(value, type) : value.toDateTime().toString(format);
    case FieldType::Text:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Boolean:
    case FieldType::Blob:
        return QString();
    }
    return QString();
}

} // namespace vexa::platform
