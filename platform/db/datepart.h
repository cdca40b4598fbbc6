#pragma once

#include <QtGlobal>
#include <span>
#include <string_view>

namespace vexa::platform {

/// The date parts of DATEADD, DATEDIFF and DATEPART. One table serves both
/// backends: the SQLite functions read it directly, the PostgreSQL functions
/// are generated from it, so the two cannot drift apart.
struct DatePart
{
    enum class Kind { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

    Kind kind;
    /// The accepted names, blank-separated, the canonical one first.
    std::string_view names;
    /// Calendar parts step in whole months (DATEADD clamps to the month's last day).
    int months;
    /// Other parts step in a fixed length; DATEDIFF counts the boundaries
    /// crossed, which lie `originMs` before each multiple of `unitMs` counted
    /// from 1970-01-01 (weeks begin on Sunday, as T-SQL's DATEDIFF counts them).
    qint64 unitMs;
    qint64 originMs;

    std::string_view canonicalName() const { return names.substr(0, names.find(' ')); }

    static std::span<const DatePart> all();
    /// The part a name or abbreviation stands for, ignoring ASCII case; nullptr for none.
    static const DatePart *find(std::string_view name);
    static const DatePart &of(Kind kind);
};

} // namespace vexa::platform
