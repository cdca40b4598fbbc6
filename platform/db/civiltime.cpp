/*
 * Converts date-times to and from text of the form yyyy-MM-dd HH:mm:ss.zzz without applying a time
 * zone. civilText() writes the full form, while civilMsecs() also reads shorter ones and returns
 * milliseconds counted from 1970-01-01 00:00. Both civilMsecs() overloads share one parse
 * template, and the unit() overloads let it read bytes and UTF-16 alike. Parsing is strict: a
 * misplaced, missing or extra character, or a date the calendar lacks, gives nullopt.
 */
#include "platform/db/civiltime.h"

#include <algorithm>
#include <chrono>

namespace vexa::platform {

namespace {

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    // Without the unsigned step, a byte such as 0xC3 would be sign-extended to 0xFFC3 where char
    // is signed.
    return char16_t(static_cast<unsigned char>(c));
}

/// Reads `count` digits at `pos`; -1 when any is missing or not a digit.
template <typename Text>
int digits(Text text, std::size_t pos, std::size_t count)
{
    // Tested before any character is read, so parse() may ask for positions past the end and gets
    // -1.
    if (pos + count > std::size_t(text.size()))
        return -1;
    int value = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t c = unit(text[qsizetype(pos + k)]);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

template <typename Text>
bool separatorAt(Text text, std::size_t pos, char16_t separator)
{
    // False past the end as well, so a text that is too short fails like one with a wrong
    // character.
    return pos < std::size_t(text.size()) && unit(text[qsizetype(pos)]) == separator;
}

// By hand, not through QDateTime::fromString: list walks read every
// date-time of a result this way, and fromString costs microseconds a value.
template <typename Text>
std::optional<qint64> parse(Text text, SecondDecimals decimals)
{
    using namespace std::chrono;
    const std::size_t size = std::size_t(text.size());
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    // Month 0 and day 0 pass here and are refused by date.ok() below; year 0 is refused at once.
    if (y < 1 || mo < 0 || d < 0 || !separatorAt(text, 4, u'-') || !separatorAt(text, 7, u'-'))
        return std::nullopt;
    // A text of just a date keeps these zeros and so means midnight.
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (size > 10) {
        if (!separatorAt(text, 10, u' ') && !separatorAt(text, 10, u'T'))
            return std::nullopt;
        h = digits(text, 11, 2);
        mi = digits(text, 14, 2);
        if (h < 0 || mi < 0 || !separatorAt(text, 13, u':'))
            return std::nullopt;
        // The position where the text must stop: 16 after HH:mm, 19 after seconds, the full size
        // after decimals. The comparison with size below then refuses anything left over.
        std::size_t end = 16;
        if (separatorAt(text, 16, u':')) {
            sec = digits(text, 17, 2);
            end = 19;
            if (separatorAt(text, 19, u'.')) {
                // Cannot wrap below zero, as the point found at 19 means the size is at least 20.
                const std::size_t written = size - 20;
                const bool allowed = decimals == SecondDecimals::Three ? written == 3 : written >= 1 && written <= 6;
                // Every decimal must be a digit, even those past the third that do not reach the
                // result.
                if (!allowed || digits(text, 20, written) < 0)
                    return std::nullopt;
                // Decimals past the third are cut, not rounded: .123456 gives 123. The loop scales
                // short ones up, so .5 goes from 5 to 500.
                ms = digits(text, 20, std::min<std::size_t>(written, 3));
                for (std::size_t n = written; n < 3; ++n)
                    ms *= 10;
                end = size;
            }
        }
        // Also catches missing second digits, which left sec at -1.
        if (sec < 0 || end != size || h > 23 || mi > 59 || sec > 59)
            return std::nullopt;
    } else if (size != 10) {
        return std::nullopt;
    }
    const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    // Refuses days that the month lacks, such as 2023-02-29.
    if (!date.ok())
        return std::nullopt;
    const qint64 days = sys_days(date).time_since_epoch().count();
    // Days before 1970 are negative and the time of day still adds forward: 1969-12-31 23:59:59
    // has days = -1 and gives -1000. As days is 64-bit, so is the whole sum.
    return (((days * 24 + h) * 60 + mi) * 60 + sec) * 1000 + ms;
}

} // namespace

namespace {

/// The text of a date and a time of day; QDateTime::toString reads its
/// format anew at every call, which a statement binding dates row after row
/// paid for each value.
QString writtenCivil(const QDate &date, int hour, int minute, int second, int msec)
{
    int y = 0;
    int mo = 0;
    int d = 0;
    date.getDate(&y, &mo, &d);
    // The buffer below has room for exactly four year digits, so other years take the slower route
    // through toString().
    if (y < 0 || y > 9999)
        return QDateTime(date, QTime(hour, minute, second, msec), Qt::UTC).toString(u"yyyy-MM-dd HH:mm:ss.zzz");
    char16_t text[23];
    // Fills from the last digit back and pads with zeros: put(20, 7, 3) writes 007.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, y, 4);
    text[4] = u'-';
    put(5, mo, 2);
    text[7] = u'-';
    put(8, d, 2);
    text[10] = u' ';
    put(11, hour, 2);
    text[13] = u':';
    put(14, minute, 2);
    text[16] = u':';
    put(17, second, 2);
    text[19] = u'.';
    put(20, msec, 3);
    // The buffer has no terminator, so the length must be given.
    return QString(reinterpret_cast<const QChar *>(text), 23);
}

} // namespace

QString civilText(const QDateTime &value)
{
    // Date and time are taken as the value shows them in its own time zone; nothing is converted
    // first.
    const QTime time = value.time();
    return writtenCivil(value.date(), time.hour(), time.minute(), time.second(), time.msec());
}

QString civilText(const QDate &value)
{
    return writtenCivil(value, 0, 0, 0, 0);
}

std::optional<qint64> civilMsecs(std::string_view text, SecondDecimals decimals)
{
    return parse(text, decimals);
}

std::optional<qint64> civilMsecs(QStringView text, SecondDecimals decimals)
{
    return parse(text, decimals);
}

} // namespace vexa::platform
