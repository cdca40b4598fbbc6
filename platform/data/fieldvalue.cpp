/*
 * Converts values of many Qt types into the single representation each field type stores, and
 * turns stored values back into display text. convert() copies its input and leaves the work to
 * normalize(), which first picks the target type, then the type the value arrived in, and
 * overwrites the value only once the conversion has succeeded. text() goes the other way, while
 * integerText() and the dateTimeText() taking milliseconds build their text from plain integers
 * without a QVariant. The functions share no state, so they may be called in any order.
 */
#include "platform/data/fieldvalue.h"

#include "platform/data/digitpairs.h"
#include "platform/data/floattext.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <iterator>

namespace vexa::platform::fieldvalue {

namespace {

// Bool is not in the list, so callers that accept one test for it themselves; the char types count
// as numbers, not as text.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

/// "dd.MM.yyyy HH:mm:ss", or the date alone when `msecsOfDay` is 0, for a
/// year of four digits. Written by hand: grids show every date of a list
/// this way, and QDateTime::toString reads its pattern anew at each call.
QString dateTimeText(int year, int month, int day, int msecsOfDay)
{
    // Only exact midnight drops the time: 500 ms past it still gives "00:00:00". 52200000 ms are
    // 52200 s, written as 14, 30 and 00.
    QString result(msecsOfDay == 0 ? 10 : 19, Qt::Uninitialized);
    char16_t *text = reinterpret_cast<char16_t *>(result.data());
    putDigitPair(text, std::uint32_t(day));
    text[2] = u'.';
    putDigitPair(text + 3, std::uint32_t(month));
    text[5] = u'.';
    putDigits(text + 6, std::uint32_t(year), 4);
    if (msecsOfDay != 0) {
        const auto seconds = std::uint32_t(msecsOfDay / 1000);
        text[10] = u' ';
        putDigitPair(text + 11, seconds / 3600);
        text[13] = u':';
        putDigitPair(text + 14, seconds / 60 % 60);
        text[16] = u':';
        putDigitPair(text + 17, seconds % 60);
    }
    return result;
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    // The handwritten layout has room for exactly four year digits, so other years take Qt's
    // slower pattern formatting.
    if (date.year() < 1 || date.year() > 9999)
        return value.toString(time == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    return dateTimeText(date.year(), date.month(), date.day(), time.msecsSinceStartOfDay());
}

std::optional<double> parseNumber(QString text)
{
    // With a comma present the text is Turkish: "." groups thousands.
    if (text.contains(QLatin1Char(','))) {
        // The dots must go before the comma becomes one: "1.234,5" turns into "1234,5", then
        // "1234.5". Without a comma, "1.234" is left alone and reads as a little over one.
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Text such as "inf" parses successfully, so the finite check is needed as well as `ok`.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// `number` as an integer field holds it, rounded half away from zero;
/// none outside the range (a NaN and the infinities among them).
std::optional<qlonglong> integerOf(double number)
{
    const double rounded = std::round(number);
    // Phrased as a negated range so that a NaN, which fails both comparisons, is refused too. The
    // check precedes the cast because casting a double out of range is undefined. 2147483647.4
    // rounds down and passes; 2147483647.5 rounds up and does not.
    if (!(rounded >= double(IntegerMin) && rounded <= double(IntegerMax)))
        return std::nullopt;
    return qlonglong(rounded);
}

bool isIntegerInRange(qlonglong number)
{
    return number >= IntegerMin && number <= IntegerMax;
}

QDateTime parseDateTime(const QString &text)
{
    const QDateTime iso = Query::toDateTime(text);
    if (iso.isValid())
        return iso;
    // Date and time apart: a date-time built in one piece would be local time,
    // and a time that the local zone skips would move.
    const QDate date = QDate::fromString(text.section(QLatin1Char(' '), 0, 0), QStringLiteral("dd.MM.yyyy"));
    const QString time = text.section(QLatin1Char(' '), 1);
    if (!date.isValid())
        return QDateTime();
    if (time.isEmpty())
        return civilDateTime(date);
    // A format has to match the whole text, so "14:30" fails the first two and takes the third. A
    // time that matches none refuses the whole text instead of keeping the date alone.
    for (const char *format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        if (const QTime t = QTime::fromString(time, QLatin1String(format)); t.isValid())
            return civilDateTime(date, t);
    }
    return QDateTime();
}

/// The text of any value as it comes, by its own type.
QString textOf(const QVariant &value)
{
    const int id = value.metaType().id();
    if (isFloatType(id))
        return floatText(value.toDouble());
    if (id == QMetaType::QDateTime || id == QMetaType::QDate)
        return dateTimeText(Query::toDateTime(value));
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (id == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

} // namespace

bool normalize(QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull()) {
        value = QVariant();
        return true;
    }
    const int id = value.metaType().id();
    const bool isString = id == QMetaType::QString;
    // Must come before the switch, where the number and date parsers would refuse blank text. Text
    // fields keep their blanks, and a blob stores them as bytes.
    if (isString && !isText(type) && type != FieldType::Blob && value.toString().trimmed().isEmpty()) {
        value = QVariant();
        return true;
    }

    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (!isString)
            value = textOf(value);
        return true;
    case FieldType::Float:
        if (isFloatType(id)) {
            const double number = value.toDouble();
            if (!std::isfinite(number))
                return false;
            if (id != QMetaType::Double)
                value = number;
            return true;
        }
        if (isIntegerType(id) || id == QMetaType::Bool) {
            value = value.toDouble();
            return true;
        }
        if (isString) {
            if (const std::optional<double> number = parseNumber(value.toString().trimmed())) {
                value = *number;
                return true;
            }
        }
        return false;
    case FieldType::Integer:
        // Compared while still unsigned: as a signed number, 18446744073709551615 would become -1
        // and pass the range check.
        if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
            const qulonglong number = value.toULongLong();
            if (number > qulonglong(IntegerMax))
                return false;
            value = qlonglong(number);
            return true;
        }
        if (isIntegerType(id) || id == QMetaType::Bool) {
            const qlonglong number = value.toLongLong();
            if (!isIntegerInRange(number))
                return false;
            if (id != QMetaType::LongLong)
                value = number;
            return true;
        }
        if (isFloatType(id)) {
            // 2.5 is stored as 3 and -2.5 as -3.
            const std::optional<qlonglong> number = integerOf(value.toDouble());
            if (!number)
                return false;
            value = *number;
            return true;
        }
        if (isString) {
            bool ok = false;
            const qlonglong number = value.toString().trimmed().toLongLong(&ok);
            if (ok && isIntegerInRange(number)) {
                value = number;
                return true;
            }
        }
        return false;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            value = civil(value.toDateTime());
            return true;
        }
        if (id == QMetaType::QDate) {
            value = value.toDate().isValid() ? civilDateTime(value.toDate()) : QDateTime();
            return true;
        }
        if (isString) {
            const QDateTime dt = parseDateTime(value.toString().trimmed());
            if (dt.isValid()) {
                value = dt;
                return true;
            }
        }
        return false;
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return true;
        if (isIntegerType(id) || isFloatType(id)) {
            // Every nonzero number is true, 0.5 and -1 included.
            value = value.toDouble() != 0;
            return true;
        }
        if (isString) {
            // Lower-casing lets the "True" and "False" that textOf() writes be read back. Other
            // words are refused, and so is "2", although the number 2 is true.
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("1")) {
                value = true;
                return true;
            }
            if (text == QLatin1String("false") || text == QLatin1String("0")) {
                value = false;
                return true;
            }
        }
        return false;
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return true;
        if (isString) {
            value = value.toString().toUtf8();
            return true;
        }
        return false;
    }
    return false;
}

QString refusalText(const QVariant &value, const QString &label)
{
    // Both places are filled in one call, so a "%2" inside the value is shown as it is and not
    // replaced by the label.
    return QStringLiteral("\"%1\" değeri %2 alanına uygun değil").arg(value.toString(), label);
}

std::optional<QVariant> convert(const QVariant &value, FieldType type)
{
    QVariant result = value;
    if (!normalize(result, type))
        return std::nullopt;
    return result;
}

QString text(const QVariant &stored, FieldType type)
{
    if (!stored.isValid() || stored.isNull())
        return QString();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Float:
        return floatText(stored.toDouble());
    case FieldType::DateTime:
        return dateTimeText(stored.toDateTime());
    default:
        // Integers, booleans and blobs are written according to the type the variant itself
        // carries.
        return textOf(stored);
    }
}

QString integerText(qint64 value)
{
    // As QString::number writes it, without its locale's digit handling.
    char16_t text[20];
    // Filled from the end backwards. Twenty characters hold the longest case, the smallest qint64:
    // 19 digits and a sign.
    char16_t *start = std::end(text);
    // Negated as unsigned, because the smallest qint64 has no positive counterpart and -value
    // would overflow.
    auto magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // 12345 writes "45", then "23", and leaves 1 for the single-digit branch below; 0 skips the
    // loop and becomes "0" there.
    for (; magnitude >= 100; magnitude /= 100)
        putDigitPair(start -= 2, std::uint32_t(magnitude % 100));
    if (magnitude >= 10)
        putDigitPair(start -= 2, std::uint32_t(magnitude));
    else
        *--start = char16_t(u'0' + magnitude);
    if (value < 0)
        *--start = u'-';
    return QString(reinterpret_cast<const QChar *>(start), std::end(text) - start);
}

QString dateTimeText(qint64 civilMsecs)
{
    constexpr qint64 MsecsPerDay = 86400000;
    // Rounds down also before 1970, so the time of day never turns negative: -1 ms is day -1 with
    // 86399999 ms, the last moment of 31.12.1969. Plain division would give day 0 and -1 ms.
    const qint64 days = civilMsecs >= 0 ? civilMsecs / MsecsPerDay : -((-civilMsecs + MsecsPerDay - 1) / MsecsPerDay);
    const int msecsOfDay = int(civilMsecs - days * MsecsPerDay);
    // The Gregorian date of a day count from 1970-01-01, by eras of 400
    // years (146,097 days), each starting on 1 March.
    const qint64 z = days + 719468;
    // Rounds down for negative day counts as well, which keeps dayOfEra within 0 to 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. For day 0, z is 719468, era
    // 4, dayOfEra 135080 and yearOfEra 369; dayOfYear is then 306, which gives shiftedMonth 10 and
    // day 1.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // Months count from March, so January and February (10 and 11) close the previous shifted year
    // and need one added: 369 + 1600 + 1 is 1970.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1 || year > 9999)
        return dateTimeText(civilFromMsecs(civilMsecs));
    return dateTimeText(int(year), month, day, msecsOfDay);
}

} // namespace vexa::platform::fieldvalue
