/*
 * Holds one table of date parts, each with its names and a length in months or in milliseconds,
 * and finds a row by name or by kind.
 */
#include "platform/db/datepart.h"

#include <algorithm>
#include <array>

namespace vexa::platform {

namespace {

constexpr qint64 SecondMs = 1000;
constexpr qint64 MinuteMs = 60 * SecondMs;
constexpr qint64 HourMs = 60 * MinuteMs;
constexpr qint64 DayMs = 24 * HourMs;

using K = DatePart::Kind;

// 1970-01-01 was a Thursday: shifting by four days puts the week boundaries on Sundays.
constexpr std::array<DatePart, 11> Parts = {{
    {K::Year, "YEAR YY YYYY", 12, 0, 0},
    {K::Quarter, "QUARTER QQ Q", 3, 0, 0},
    {K::Month, "MONTH MM M", 1, 0, 0},
    {K::DayOfYear, "DAYOFYEAR DY Y", 0, DayMs, 0},
    {K::Day, "DAY DD D", 0, DayMs, 0},
    {K::Week, "WEEK WK WW", 0, 7 * DayMs, 4 * DayMs},
    {K::Weekday, "WEEKDAY DW W", 0, DayMs, 0},
    {K::Hour, "HOUR HH", 0, HourMs, 0},
    {K::Minute, "MINUTE MI N", 0, MinuteMs, 0},
    {K::Second, "SECOND SS S", 0, SecondMs, 0},
    {K::Millisecond, "MILLISECOND MS", 0, 1, 0},
}};

// A row's place must equal the value of its Kind; a row added or moved out of step stops the
// build.
constexpr bool inKindOrder()
{
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].kind != K(i))
            return false;
    return true;
}
static_assert(inKindOrder(), "DatePart::of indexes the table by kind");

// Folds a to z alone, so the match does not depend on the locale.
bool sameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

} // namespace

std::span<const DatePart> DatePart::all()
{
    return Parts;
}

const DatePart *DatePart::find(std::string_view name)
{
    for (const DatePart &part : Parts) {
        // Walks the blank-separated names and compares whole words: for "yy", "YEAR" fails, the
        // rest becomes "YY YYYY" and its first word matches. "Y" therefore finds DayOfYear, not
        // Year.
        for (std::string_view rest = part.names; !rest.empty();) {
            const size_t blank = rest.find(' ');
            if (sameIgnoringAsciiCase(rest.substr(0, blank), name))
                return &part;
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        }
    }
    return nullptr;
}

// Plain indexing by the order checked above, so `kind` must be one that has a row in the table.
const DatePart &DatePart::of(Kind kind)
{
    return Parts[size_t(kind)];
}

} // namespace vexa::platform
