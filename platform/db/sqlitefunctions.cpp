/*
 * Teaches an SQLite connection the Turkish collation and a set of T-SQL text and date functions,
 * and rewrites the few calls that SQLite's grammar would not read as functions.
 * registerSqliteFunctions attaches the callbacks to one open connection, so it has to run there
 * before a statement uses them. sqliteNativeSql works earlier, on the statement text, and its
 * quoted LEFT and RIGHT reach the callbacks registered here. LIKE and CHARINDEX compare folded
 * code points, while the date functions go through Stamp, parsed from text and written back as
 * text.
 */
#include "platform/db/sqlitefunctions.h"

#include "platform/db/datepart.h"
#include "platform/db/sqlitedialect.h"
#include "platform/db/sqllexer.h"
#include "platform/db/turkishtext.h"
#include "platform/db/utf8.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace vexa::platform {

namespace {

// ---- arguments and results ----------------------------------------------

struct Text
{
    // The range is half open and points into memory that SQLite owns, so it must not be kept after
    // the callback returns.
    const unsigned char *begin;
    const unsigned char *end;
    std::string_view view() const { return {reinterpret_cast<const char *>(begin), size_t(end - begin)}; }
};

// The text call comes first because it may convert the value to UTF-8; the byte count asked for
// afterwards then belongs to that converted form.
Text textArg(sqlite3_value *v)
{
    const unsigned char *p = sqlite3_value_text(v);
    return {p, p + sqlite3_value_bytes(v)};
}

// The callers answer NULL as soon as one argument is NULL, so the code after this test can rely on
// real values.
bool anyNull(int argc, sqlite3_value **argv)
{
    return std::any_of(argv, argv + argc, [](sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; });
}

// The range usually lies inside an argument, so SQLITE_TRANSIENT is needed: it makes SQLite take
// its own copy before the argument goes away.
void resultText(sqlite3_context *ctx, const unsigned char *begin, const unsigned char *end)
{
    sqlite3_result_text(ctx, reinterpret_cast<const char *>(begin), int(end - begin), SQLITE_TRANSIENT);
}

// Folded code points of a text, in a buffer reused from row to row.
std::u32string_view folded(Text text, std::u32string &buffer)
{
    // The returned view points into the buffer and is valid only until the next call with the same
    // buffer. Two texts needed at once need two buffers.
    buffer.clear();
    for (const unsigned char *p = text.begin; p < text.end;)
        buffer.push_back(turkish::fold(utf8::next(p, text.end)));
    return buffer;
}

// The byte position after the first `count` code points.
const unsigned char *advance(const unsigned char *p, const unsigned char *end, qint64 count)
{
    // A count beyond the text stops at its end, and a count of zero or less leaves the position
    // where it was.
    for (; count > 0 && p < end; --count)
        utf8::next(p, end);
    return p;
}

// ---- Turkish text -----------------------------------------------------------

int collateTurkish(void *, int lenA, const void *a, int lenB, const void *b)
{
    return turkish::compareUtf8({static_cast<const char *>(a), size_t(lenA)}, {static_cast<const char *>(b), size_t(lenB)});
}

// The conversion is a template argument, not function data, so each instance is a plain function
// pointer that fits the registration table.
template<QString (*convert)(const QString &)>
void changeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string_view text = textArg(argv[0]).view();
    const QByteArray result = convert(QString::fromUtf8(text.data(), qsizetype(text.size()))).toUtf8();
    sqlite3_result_text(ctx, result.constData(), int(result.size()), SQLITE_TRANSIENT);
}

// A LIKE pattern folded into code points, the wildcards as values no code point takes.
struct LikePattern
{
    // Unicode ends at 0x10FFFF, so these three values cannot be mistaken for a character of the
    // pattern or the text.
    static constexpr char32_t AnyText = 0xFFFFFFFF;
    static constexpr char32_t AnyChar = 0xFFFFFFFE;
    static constexpr char32_t NoEscape = 0xFFFFFFFD;

    // Remembered beside the tokens because the same pattern text compiles differently under
    // another escape; like() compares it before reusing a cached pattern.
    char32_t escape = NoEscape;
    std::u32string tokens;

    // False when the pattern ends in its escape character (PostgreSQL refuses it too).
    bool compile(Text pattern, char32_t escapeChar)
    {
        escape = escapeChar;
        tokens.clear();
        for (const unsigned char *p = pattern.begin; p < pattern.end;) {
            const char32_t c = utf8::next(p, pattern.end);
            // Tested before the wildcards, so an escaped wildcard becomes a literal: a\%b gives
            // the three tokens a, % and b. The escape is compared as written, before folding.
            if (c == escape) {
                if (p == pattern.end)
                    return false;
                tokens.push_back(turkish::fold(utf8::next(p, pattern.end)));
            } else if (c == U'%') {
                // A run of '%' means the same as one, so a%%b compiles to a, AnyText, b and the
                // scan has fewer restarts.
                if (tokens.empty() || tokens.back() != AnyText)
                    tokens.push_back(AnyText);
            } else {
                tokens.push_back(c == U'_' ? AnyChar : turkish::fold(c));
            }
        }
        return true;
    }

    // The text must be folded in the same way as the tokens, since characters are compared here by
    // plain equality.
    bool matches(std::u32string_view s) const
    {
        // Greedy scan that returns to the last '%' on a mismatch: linear for
        // the usual patterns, never exponential.
        size_t p = 0, i = 0, starP = std::u32string::npos, starI = 0;
        while (i < s.size()) {
            if (p < tokens.size() && tokens[p] == AnyText) {
                // Remembers the token after the '%' and the text position where its match began,
                // first letting the '%' stand for nothing.
                starP = ++p;
                starI = i;
            } else if (p < tokens.size() && (tokens[p] == AnyChar || tokens[p] == s[i])) {
                ++p;
                ++i;
            } else if (starP != std::u32string::npos) {
                // The last '%' takes one more character and the rest is tried again. With %ab on
                // "aab", b fails against the second a, the scan restarts at index 1, and "ab" then
                // matches.
                p = starP;
                i = ++starI;
            } else {
                return false;
            }
        }
        // The text is used up, but a '%' at the end may still match nothing, as in ab% on "ab".
        while (p < tokens.size() && tokens[p] == AnyText)
            ++p;
        // Tokens left over here need characters the text no longer has, so the match fails.
        return p == tokens.size();
    }
};

// like(pattern, text[, escape]): what `text LIKE pattern [ESCAPE e]` calls.
// Without ESCAPE the escape is the backslash, as on PostgreSQL; ESCAPE ''
// turns escaping off, as there.
void like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    char32_t escape = U'\\';
    if (argc == 3) {
        const Text e = textArg(argv[2]);
        const unsigned char *p = e.begin;
        // Decoding moves p past the first character, so the test below finds a second one by
        // seeing that p has not reached the end.
        escape = p == e.end ? LikePattern::NoEscape : utf8::next(p, e.end);
        if (p != e.end)
            return sqlite3_result_error(ctx, "ESCAPE tek bir karakter olmalı", -1);
    }
    std::unique_ptr<LikePattern> owned;
    // SQLite keeps this data only while the pattern argument is a constant of the statement, and
    // otherwise returns null. The escape is a separate argument that may differ from row to row,
    // hence the second test below.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern || pattern->escape != escape) {
        owned = std::make_unique<LikePattern>();
        if (!owned->compile(textArg(argv[0]), escape))
            return sqlite3_result_error(ctx, "LIKE deseni kaçış karakteriyle bitemez", -1);
        pattern = owned.get();
    }
    thread_local std::u32string subject;
    // The match runs before the pattern is handed to SQLite, because the pointer may no longer be
    // valid after that.
    sqlite3_result_int(ctx, pattern->matches(folded(textArg(argv[1]), subject)));
    // Kept for the next row while the pattern stays the same; SQLite may free it at once.
    if (owned)
        sqlite3_set_auxdata(ctx, 0, owned.release(), [](void *p) { delete static_cast<LikePattern *>(p); });
}

// ---- T-SQL text functions ---------------------------------------------------

// LEFT and RIGHT take what PostgreSQL's left() and right() take: a negative
// count keeps all but that many characters at the other end.
template<bool fromLeft>
void leftOrRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const Text text = textArg(argv[0]);
    const qint64 length = qint64(utf8::length(text.begin, text.end));
    const qint64 n = sqlite3_value_int64(argv[1]);
    // With "abcde" and -2, keep is 5 - 2 = 3: LEFT gives "abc", and RIGHT cuts after 2 characters
    // and gives "cde". The clamp turns a count of 10 into 5 and one of -9 into 0.
    const qint64 keep = std::clamp(n >= 0 ? n : length + n, qint64(0), length);
    const unsigned char *cut = advance(text.begin, text.end, fromLeft ? keep : length - keep);
    if (fromLeft)
        resultText(ctx, text.begin, cut);
    else
        resultText(ctx, cut, text.end);
}

// LEN counts the characters without the trailing blanks.
void len(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    Text text = textArg(argv[0]);
    // Stepping back by bytes is correct because a blank's byte never occurs inside a longer UTF-8
    // sequence. Only blanks are dropped; a tab at the end still counts.
    while (text.end > text.begin && text.end[-1] == ' ')
        --text.end;
    sqlite3_result_int64(ctx, qint64(utf8::length(text.begin, text.end)));
}

// CHARINDEX(needle, haystack[, start]): 1-based, 0 when absent, ignoring case
// as the Turkish collation does.
void charIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Both views are in use at the same time, so each has its own buffer; thread_local keeps
    // connections on different threads apart.
    thread_local std::u32string needleBuffer, haystackBuffer;
    const std::u32string_view needle = folded(textArg(argv[0]), needleBuffer);
    const std::u32string_view haystack = folded(textArg(argv[1]), haystackBuffer);
    const qint64 start = argc == 3 ? std::max<qint64>(sqlite3_value_int64(argv[2]), 1) : 1;
    // An empty needle or a start past the end counts as not found. This also keeps the offset
    // below inside the haystack.
    if (needle.empty() || start > qint64(haystack.size()))
        return sqlite3_result_int(ctx, 0);
    const size_t found = haystack.find(needle, size_t(start - 1));
    // Folding yields one code point per character, so the index is a character position. For 'b'
    // in 'abcb' from 3, the search starts at index 2, finds index 3 and returns 4.
    sqlite3_result_int64(ctx, found == std::u32string_view::npos ? 0 : qint64(found) + 1);
}

// ---- T-SQL date functions ---------------------------------------------------

constexpr qint64 DayMs = 86400000;
constexpr qint64 UnixEpochJulianDay = 2440588;

// Division in C++ rounds towards zero, which would put moments just before 1970 into the day
// after. Here -1 divided by DayMs gives -1, not 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// A wall-clock date-time as the dialect stores it; no time zone is involved.
struct Stamp
{
    QDate date;
    qint64 msOfDay = 0;

    qint64 epochMs() const { return (date.toJulianDay() - UnixEpochJulianDay) * DayMs + msOfDay; }
    // Numbers months without a gap across years: December 2023 is 24287 and January 2024 is 24288.
    qint64 monthIndex() const { return qint64(date.year()) * 12 + date.month() - 1; }

    static Stamp fromEpochMs(qint64 ms)
    {
        // The floor keeps the rest between 0 and DayMs - 1 for dates before 1970 as well: -1
        // becomes 1969-12-31 with 86399999 ms.
        const qint64 day = floorDiv(ms, DayMs);
        return {QDate::fromJulianDay(day + UnixEpochJulianDay), ms - day * DayMs};
    }

    // "yyyy-MM-dd", then optionally " HH:mm" (or "T"), ":ss" and a fraction of a second.
    static std::optional<Stamp> parse(std::string_view s)
    {
        size_t pos = 0;
        // Reads exactly the given number of digits and moves pos, which the two helpers share;
        // fewer digits make the parse fail.
        const auto number = [&](int digits, int &out) {
            out = 0;
            for (int i = 0; i < digits; ++i, ++pos) {
                if (pos >= s.size() || s[pos] < '0' || s[pos] > '9')
                    return false;
                out = out * 10 + (s[pos] - '0');
            }
            return true;
        };
        // Moves pos only when the character is accepted. The increment can stand as the last
        // condition because its result is never zero.
        const auto take = [&](std::string_view accepted) {
            return pos < s.size() && accepted.find(s[pos]) != std::string_view::npos && ++pos;
        };
        int year, month, day, hour = 0, minute = 0, second = 0, ms = 0;
        if (!number(4, year) || !take("-") || !number(2, month) || !take("-") || !number(2, day))
            return std::nullopt;
        // The text may end after the day, the minute or the second, but not after the hour alone:
        // "2024-05-01 10" is refused.
        if (pos < s.size() && (!take(" T") || !number(2, hour) || !take(":") || !number(2, minute)))
            return std::nullopt;
        if (pos < s.size() && (!take(":") || !number(2, second)))
            return std::nullopt;
        if (pos < s.size() && (!take(".") || pos == s.size()))
            return std::nullopt;
        // The scale runs 100, 10, 1 and then 0, so ".5" gives 500 and ".1239" gives 123. Digits
        // after the third are checked but add nothing.
        for (int scale = 100; pos < s.size(); ++pos, scale /= 10) {
            if (s[pos] < '0' || s[pos] > '9')
                return std::nullopt;
            ms += (s[pos] - '0') * scale;
        }
        const QDate date(year, month, day);
        if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        return Stamp{date, ((hour * 60 + minute) * 60 + second) * 1000 + qint64(ms)};
    }
};

// Milliseconds are written even when zero. With four-digit years this fixed width makes text order
// equal to time order, and Stamp::parse can read the result again.
void resultStamp(sqlite3_context *ctx, const Stamp &s)
{
    char text[40];
    const qint64 ms = s.msOfDay;
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", s.date.year(), s.date.month(),
                                     s.date.day(), int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
    sqlite3_result_text(ctx, text, length, SQLITE_TRANSIENT);
}

// On failure the error is already set on the context, so a caller must simply return and not set
// another result.
std::optional<Stamp> stampArg(sqlite3_context *ctx, sqlite3_value *v)
{
    std::optional<Stamp> stamp = Stamp::parse(textArg(v).view());
    if (!stamp)
        sqlite3_result_error(ctx, "Geçersiz tarih", -1);
    return stamp;
}

const DatePart *partArg(sqlite3_context *ctx, sqlite3_value *v)
{
    const DatePart *part = DatePart::find(textArg(v).view());
    if (!part)
        sqlite3_result_error(ctx, "Geçersiz tarih bölümü", -1);
    return part;
}

void getDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // One reading of the clock gives both date and time, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    resultStamp(ctx, {now.date(), now.time().msecsSinceStartOfDay()});
}

void dateAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const DatePart *part = partArg(ctx, argv[0]);
    const std::optional<Stamp> stamp = part ? stampArg(ctx, argv[2]) : std::nullopt;
    if (!stamp)
        return;
    const qint64 n = qint64(sqlite3_value_double(argv[1])); // truncated, as T-SQL does
    // Months have no fixed length, so they go through the calendar, which falls back to the last
    // day of a shorter month: 2024-01-31 plus one month is 2024-02-29. Other parts are added as
    // milliseconds.
    resultStamp(ctx, part->months ? Stamp{stamp->date.addMonths(int(n * part->months)), stamp->msOfDay}
                                  : Stamp::fromEpochMs(stamp->epochMs() + n * part->unitMs));
}

void dateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const DatePart *part = partArg(ctx, argv[0]);
    const std::optional<Stamp> from = part ? stampArg(ctx, argv[1]) : std::nullopt;
    const std::optional<Stamp> to = from ? stampArg(ctx, argv[2]) : std::nullopt;
    if (!to)
        return;
    // Numbers the period a moment falls in, so the difference counts boundaries crossed, not time
    // elapsed. For a part of 12 months, 2023-12-31 to 2024-01-01 gives 2024 - 2023 = 1. originMs
    // shifts where the fixed-length periods begin.
    const auto boundaries = [part](const Stamp &s) {
        return part->months ? floorDiv(s.monthIndex(), part->months) : floorDiv(s.epochMs() + part->originMs, part->unitMs);
    };
    const qint64 diff = boundaries(*to) - boundaries(*from);
    if (diff < std::numeric_limits<int>::min() || diff > std::numeric_limits<int>::max())
        return sqlite3_result_error(ctx, "DATEDIFF sonucu tamsayı sınırını aşıyor", -1);
    sqlite3_result_int64(ctx, diff);
}

// Weeks and week days count from Monday, as SQL Server does in Turkish (DATEFIRST 1).
int datePartValue(DatePart::Kind kind, const Stamp &s)
{
    const QDate &d = s.date;
    switch (kind) {
    case DatePart::Kind::Year: return d.year();
    case DatePart::Kind::Quarter: return (d.month() - 1) / 3 + 1;
    case DatePart::Kind::Month: return d.month();
    case DatePart::Kind::DayOfYear: return d.dayOfYear();
    case DatePart::Kind::Day: return d.day();
    // Week 1 starts on 1 January, however short it is, and the next begins on the following
    // Monday. 2023 began on a Sunday: 1 January gives (1 + 7 - 2) / 7 + 1 = 1, and 2 January gives
    // 2.
    case DatePart::Kind::Week: return (d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() - 2) / 7 + 1;
    case DatePart::Kind::Weekday: return d.dayOfWeek();
    case DatePart::Kind::Hour: return int(s.msOfDay / 3600000);
    case DatePart::Kind::Minute: return int(s.msOfDay / 60000 % 60);
    case DatePart::Kind::Second: return int(s.msOfDay / 1000 % 60);
    case DatePart::Kind::Millisecond: return int(s.msOfDay % 1000);
    }
    return 0;
}

// DATEPART(part, d), and YEAR, MONTH, DAY with their part as the function's data.
void datePart(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Two arguments mean that the part is named in the call; with one it comes from the
    // registration. The date is the last argument in both forms.
    const DatePart *part = argc == 2 ? partArg(ctx, argv[0]) : static_cast<const DatePart *>(sqlite3_user_data(ctx));
    const std::optional<Stamp> stamp = part ? stampArg(ctx, argv[argc - 1]) : std::nullopt;
    if (stamp)
        sqlite3_result_int(ctx, datePartValue(part->kind, *stamp));
}

// ---- registration -----------------------------------------------------------

using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

struct Registration
{
    const char *name;
    int argc;
    Function function;
    const DatePart *part = nullptr;
    // SQLite may reuse the result of a deterministic function for equal arguments, so a function
    // that reads the clock must be entered with false.
    bool deterministic = true;
};

} // namespace

void registerSqliteFunctions(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    // Does nothing for a driver whose handle is not an SQLite connection, because the cast below
    // relies on that type.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    sqlite3_create_collation(handle, SqliteDialect::TextCollation, SQLITE_UTF8, nullptr, collateTurkish);

    using K = DatePart::Kind;
    // SQLite tells functions apart by name and argument count, so optional arguments need an entry
    // for each count. Entering like, upper and lower replaces the built-in ones, and like also
    // serves the LIKE operator. The DatePart objects must outlive the connection, which keeps only
    // their addresses.
    const Registration functions[] = {
        {"upper", 1, changeCase<turkish::toUpper>},
        {"lower", 1, changeCase<turkish::toLower>},
        {"like", 2, like},
        {"like", 3, like},
        {"LEFT", 2, leftOrRight<true>},
        {"RIGHT", 2, leftOrRight<false>},
        {"LEN", 1, len},
        {"CHARINDEX", 2, charIndex},
        {"CHARINDEX", 3, charIndex},
        {"GETDATE", 0, getDate, nullptr, false},
        {"DATEADD", 3, dateAdd},
        {"DATEDIFF", 3, dateDiff},
        {"DATEPART", 2, datePart},
        {"YEAR", 1, datePart, &DatePart::of(K::Year)},
        {"MONTH", 1, datePart, &DatePart::of(K::Month)},
        {"DAY", 1, datePart, &DatePart::of(K::Day)},
    };
    for (const Registration &r : functions) {
        // SQLITE_INNOCUOUS lets views, triggers and other schema expressions call the functions
        // even where the schema is not trusted.
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(handle, r.name, r.argc, flags, const_cast<DatePart *>(r.part), r.function, nullptr,
                                   nullptr, nullptr);
    }
}

QString sqliteNativeSql(const QString &sql)
{
    // The order matters: the code below refers to these names by index.
    static const QString names[] = {QStringLiteral("ISNULL"), QStringLiteral("LEFT"), QStringLiteral("RIGHT")};
    // A cheap test that spares most work for statements without these names. A hit inside a
    // literal or a longer word only costs the tokenizing.
    if (std::none_of(std::begin(names), std::end(names),
                     [&sql](const QString &name) { return sql.contains(name, Qt::CaseInsensitive); }))
        return sql;

    const SqlTokens tokens = tokenizeSql(sql);
    // Looks past blanks for an opening bracket, which tells the call LEFT (x, 2) from the join in
    // LEFT JOIN.
    const auto opensCall = [&tokens](qsizetype i) {
        for (++i; i < tokens.size() && tokens[i].kind == SqlToken::Kind::Space; ++i) {
        }
        return i < tokens.size() && tokens[i].kind == SqlToken::Kind::Open;
    };
    QString out;
    out.reserve(sql.size() + 32);
    QList<bool> closesIsNull; // one entry per open bracket
    // Carries the mark from the replaced word to its bracket, over any blanks between them.
    bool isNullOpens = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        const QStringView text = t.text(sql);
        if (t.kind == SqlToken::Kind::Word && opensCall(i)) {
            if (text.compare(names[0], Qt::CaseInsensitive) == 0) {
                out += QLatin1String("COALESCE");
                isNullOpens = true;
                continue;
            }
            if (text.compare(names[1], Qt::CaseInsensitive) == 0 || text.compare(names[2], Qt::CaseInsensitive) == 0) {
                // In quotes the word is read as a function name and not as the join keyword.
                out += QLatin1Char('"') + text.toString().toUpper() + QLatin1Char('"');
                continue;
            }
        } else if (t.kind == SqlToken::Kind::Open) {
            // Brackets nest, so each one records whether it belongs to an ISNULL. In ISNULL(f(a),
            // b) the bracket of f is pushed last and popped first, and only the outer one gets the
            // collation.
            closesIsNull.append(isNullOpens);
            isNullOpens = false;
        } else if (t.kind == SqlToken::Kind::Close && !closesIsNull.isEmpty() && closesIsNull.takeLast()) {
            // A COALESCE result does not inherit its column's collation and would be compared byte
            // by byte. ISNULL(a, b) therefore becomes COALESCE(a, b) COLLATE TURKCE.
            out += QLatin1String(") COLLATE ") + QLatin1String(SqliteDialect::TextCollation);
            continue;
        }
        out += text;
    }
    return out;
}

} // namespace vexa::platform
