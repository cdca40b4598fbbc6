/*
 * Tallies the SQL statements that SQLite connections start, by means of a trace callback that an
 * auto-extension sets on each connection as it opens. The callback turns a statement into a key
 * and raises its count in one tally shared by the whole process, which the start, hold, resume and
 * print functions steer. Tracing has to be asked for before the connections of interest are
 * opened, and a count started before the statements run.
 */
#include "bench/statementtrace.h"

#include "platform/db/sqllexer.h"

#include <QString>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace vexa::bench {

namespace {

// order maps a statement's text to its index in statements, which keeps the order of first
// appearance for printing.
struct Counted
{
    bool counting = false;
    bool held = false;
    std::map<std::string, std::size_t> order;
    std::vector<std::pair<std::string, long long>> statements;
};

Counted &counted()
{
    static Counted c;
    return c;
}

/// The statement with every placeholder "?" and every blank one space.
std::string normalized(const char *sql)
{
    const QString text = QString::fromUtf8(sql);
    QString out;
    // Set only after a bare "?", so that a number directly behind it is dropped: "?1" and "?2"
    // both become "?", while a number after a blank stays.
    bool afterMark = false;
    for (const platform::SqlToken &token : platform::tokenizeSql(text)) {
        const QStringView t = token.text(text);
        const bool mark = token.kind == platform::SqlToken::Kind::Parameter
                          || (token.kind == platform::SqlToken::Kind::Operator && t == u"?");
        if (afterMark && token.kind == platform::SqlToken::Kind::Number) {
            afterMark = false;
            continue;
        }
        afterMark = mark && t == u"?";
        if (mark)
            out += u'?';
        else if (token.isBlank())
            out += out.endsWith(u' ') || out.isEmpty() ? QString() : QStringLiteral(" ");
        else
            out += t;
    }
    return out.trimmed().toStdString();
}

/// With VEXA_BENCH_STATEMENTS=values each statement with its bound values.
bool withValues()
{
    static const bool values = qEnvironmentVariable("VEXA_BENCH_STATEMENTS") == QLatin1String("values");
    return values;
}

int reported(unsigned type, void *, void *statement, void *text)
{
    Counted &c = counted();
    const char *sql = static_cast<const char *>(text);
    // A trigger's statements come as comments.
    if (type != SQLITE_TRACE_STMT || !c.counting || c.held || !sql || (sql[0] == '-' && sql[1] == '-'))
        return 0;
    std::string key;
    if (withValues()) {
        // Null when SQLite cannot build the expanded text; the key is then the text with its
        // placeholders. The string is SQLite's to free.
        char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
        key = expanded ? expanded : sql;
        sqlite3_free(expanded);
    } else {
        key = normalized(sql);
    }
    // The index offered is the one a new entry will get. For A, B, A the third call finds index 0,
    // adds nothing and raises A's count to 2.
    const auto [at, added] = c.order.try_emplace(key, c.statements.size());
    if (added)
        c.statements.emplace_back(key, 0);
    ++c.statements[at->second].second;
    return 0;
}

int install(sqlite3 *connection, const char **, const struct sqlite3_api_routines *)
{
    sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, reported, nullptr);
    return SQLITE_OK;
}

} // namespace

bool tracingStatements()
{
    static const bool tracing = [] {
        if (qEnvironmentVariableIsEmpty("VEXA_BENCH_STATEMENTS"))
            return false;
        // SQLite takes a plain void function here but calls it with the three arguments of
        // install, hence the cast.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(install));
        return true;
    }();
    return tracing;
}

void startStatementCount()
{
    // Both containers are emptied together because order holds indexes into statements.
    Counted &c = counted();
    c.order.clear();
    c.statements.clear();
    c.counting = true;
    c.held = false;
}

void holdStatementCount()
{
    counted().held = true;
}

void resumeStatementCount()
{
    counted().held = false;
}

void printStatementCount(const std::string &run, long long iterations)
{
    Counted &c = counted();
    c.counting = false;
    std::fprintf(stderr, "== statements of %s, %lld run(s):\n", run.c_str(), iterations);
    // The counts are totals over the run, not divided by iterations: 50 over 10 iterations means 5
    // each.
    for (const auto &[sql, times] : c.statements)
        std::fprintf(stderr, "%8lld  %s\n", times, sql.c_str());
}

} // namespace vexa::bench
