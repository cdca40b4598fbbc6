/*
 * Reads typed Turkish numbers and dates into values and writes values as editable text.
 * readTurkish checks a number's form and splits it into sign, integer digits and decimals without
 * computing anything; doubleOf and numberValue then build a C-locale text from the parts and parse
 * that, which keeps the machine's locale out. EditText::value picks the reader by field type. The
 * optional-returning functions report a refusal as an empty result, which numberValue,
 * typedDateTime and value turn into a UserError.
 */
#include "platform/data/edittext.h"

#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/db/civiltime.h"
#include "platform/usererror.h"

#include <QLocale>
#include <optional>

namespace vexa::platform {

namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/// The parts of a Turkish number text.
struct TurkishNumber
{
    bool negative = false;
    QString integerDigits;
    QString decimals;
};

std::optional<TurkishNumber> readTurkish(QStringView text)
{
    TurkishNumber n;
    qsizetype i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-')) {
        n.negative = true;
        ++i;
    }
    // A "." follows one to three digits, or a group of three, and three
    // digits follow it; "2.5" is refused rather than read as 25 or 2,5.
    bool grouped = false;
    // Counts the digits since the last "." or the start: "1.234" passes with 1 and then 3, while
    // "1234.567" fails at the point with 4.
    int groupLength = 0;
    for (; i < text.size() && text[i] != QLatin1Char(','); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return std::nullopt;
            grouped = true;
            groupLength = 0;
        } else if (isDigit(c)) {
            n.integerDigits += c;
            ++groupLength;
        } else {
            return std::nullopt;
        }
    }
    // The loop checks a group only when a "." follows it, so the last one is checked here; this is
    // what refuses "2.50".
    if (grouped && groupLength != 3)
        return std::nullopt;
    if (i < text.size()) {
        for (++i; i < text.size(); ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            n.decimals += text[i];
        }
    }
    // One side of the comma is enough: "12," and ",5" pass, but "," and "-" alone do not.
    if (n.integerDigits.isEmpty() && n.decimals.isEmpty())
        return std::nullopt;
    return n;
}

// Gives none when the digits exceed the range of a double.
std::optional<double> doubleOf(const TurkishNumber &n)
{
    const QString integerDigits = n.integerDigits.isEmpty() ? QStringLiteral("0") : n.integerDigits;
    const QString decimals = n.decimals.isEmpty() ? QString() : QLatin1Char('.') + n.decimals;
    bool ok = false;
    const QString sign = n.negative ? QStringLiteral("-") : QString();
    const double value = QLocale::c().toDouble(sign + integerDigits + decimals, &ok);
    if (!ok)
        return std::nullopt;
    // "-0" is 0, not a negative zero.
    return value + 0.0;
}

QVariant numberValue(const Field &field, const QString &text)
{
    const auto refused = [&](const QString &what) {
        // The three-argument arg() fills the places in one pass, so a "%3" within the typed text
        // stays as typed.
        return UserError(QStringLiteral("%1 alanına girilen \"%2\" %3 değil").arg(field.label(), text, what));
    };
    const std::optional<TurkishNumber> n = readTurkish(text);
    if (!n)
        throw refused(QStringLiteral("bir sayı"));
    const QString sign = n->negative ? QStringLiteral("-") : QString();
    const QString integerDigits = n->integerDigits.isEmpty() ? QStringLiteral("0") : n->integerDigits;
    bool ok = false;
    if (field.type() == FieldType::Integer) {
        // The sign is parsed together with the digits, so the lowest 64-bit value can be typed; a
        // number out of range is refused through `ok`. Decimals must all be zeros: "12,00" stores
        // 12 and "12,5" is refused.
        const qlonglong value = QLocale::c().toLongLong(sign + integerDigits, &ok);
        if (!ok || n->decimals.count(QLatin1Char('0')) != n->decimals.size())
            throw refused(QStringLiteral("bir tam sayı"));
        return value;
    }
    const std::optional<double> value = doubleOf(*n);
    if (!value)
        throw refused(QStringLiteral("bir sayı"));
    return *value;
}

} // namespace

std::optional<QDateTime> EditText::dateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QString day = trimmed.section(QLatin1Char(' '), 0, 0);
    // Trimmed again because several spaces may stand between day and time.
    const QString time = trimmed.section(QLatin1Char(' '), 1).trimmed();
    QDate date;
    for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("ddMMyyyy")}) {
        date = QDate::fromString(day, format);
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return std::nullopt;
    if (time.isEmpty())
        return civilDateTime(date);
    // A time that fits neither format refuses the whole text rather than falling back to the day
    // alone.
    for (const QString &format : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        if (const QTime t = QTime::fromString(time, format); t.isValid())
            return civilDateTime(date, t);
    }
    return std::nullopt;
}

QDateTime EditText::typedDateTime(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDateTime();
    const std::optional<QDateTime> typed = dateTime(text);
    if (!typed)
        throw UserError(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(text.trimmed()));
    return *typed;
}

std::optional<double> EditText::number(const QString &text)
{
    const std::optional<TurkishNumber> n = readTurkish(text.trimmed());
    return n ? doubleOf(*n) : std::nullopt;
}

QString EditText::text(const Field &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QString &format = field.editFormat();
    // The edit format applies to numbers alone; a date-time field's is ignored.
    if (format.isEmpty() || !fieldvalue::isNumber(field.type()))
        return fieldvalue::text(value, field.type());
    if (field.type() == FieldType::Integer)
        return DisplayFormatter::formatNumber(qint64(value.toLongLong()), format);
    return DisplayFormatter::formatNumber(value.toDouble(), format);
}

QVariant EditText::value(const Field &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Text fields leave before the blank test and get the untrimmed text, so their blanks and
    // outer spaces are stored as typed instead of becoming null.
    if (fieldvalue::isText(field.type()))
        return text;
    if (trimmed.isEmpty())
        return QVariant();
    if (fieldvalue::isNumber(field.type()))
        return numberValue(field, trimmed);
    if (field.type() == FieldType::DateTime)
        return typedDateTime(trimmed);
    const std::optional<QVariant> converted = fieldvalue::convert(trimmed, field.type());
    if (!converted)
        throw UserError(QStringLiteral("%1 alanına girilen \"%2\" uygun değil").arg(field.label(), trimmed));
    return *converted;
}

} // namespace vexa::platform
