/*
 * Finds the end of each ORDER BY key in the token list and inserts the missing NULLS clause there.
 * One pass keeps a stack of levels, one for each open bracket, so an ordering inside a subquery or
 * window does not disturb the one around it. A key closes at a comma, an ending word, a semicolon,
 * its closing bracket or the end of the text, and closing it records an insertion. The text is
 * then rebuilt from the original pieces, so everything else stays as written.
 */
#include "platform/db/nullorder.h"

#include "platform/db/sqllexer.h"

#include <QList>

namespace vexa::platform {

namespace {

/// Words that end an ORDER BY list at its own bracket depth.
bool endsOrderList(const SqlToken &t, QStringView sql)
{
    static const QLatin1StringView words[] = {
        QLatin1StringView("LIMIT"), QLatin1StringView("OFFSET"), QLatin1StringView("FETCH"),
        QLatin1StringView("FOR"), QLatin1StringView("UNION"), QLatin1StringView("INTERSECT"),
        QLatin1StringView("EXCEPT"), QLatin1StringView("ROWS"), QLatin1StringView("RANGE"),
        QLatin1StringView("GROUPS"), QLatin1StringView("WINDOW"), QLatin1StringView("RETURNING"),
        QLatin1StringView("ON"), QLatin1StringView("DO")};
    if (t.kind != SqlToken::Kind::Word)
        return false;
    for (QLatin1StringView w : words)
        if (t.isWord(sql, w))
            return true;
    return false;
}

/// The ORDER BY keys of one list, by the index of the token each ends at.
struct Key
{
    qsizetype last = -1; ///< last token of the key, blanks excluded
    bool descending = false;
    bool placed = false; ///< says NULLS FIRST or NULLS LAST itself
};

} // namespace

QString withNullOrderOfSqlServer(const QString &sql)
{
    // A cheap way out before tokenizing; a false hit, such as a column named ORDERS, costs only
    // the scan.
    if (!sql.contains(QLatin1String("ORDER"), Qt::CaseInsensitive))
        return sql;
    const SqlTokens tokens = tokenizeSql(sql);
    // Where " NULLS FIRST" or " NULLS LAST" goes: after token i.
    QList<std::pair<qsizetype, bool>> inserts;

    struct Level
    {
        bool inOrder = false;
        Key key;
    };
    QList<Level> levels{Level{}};
    // A key with no token yet gets no insertion, and the key is reset in either case, ready for
    // the next one.
    const auto closeKey = [&inserts](Level &level) {
        if (level.inOrder && level.key.last >= 0 && !level.key.placed)
            inserts.append({level.key.last, level.key.descending});
        level.key = Key{};
    };
    qsizetype previousWord = -1; // the last Word token seen at any level
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        if (t.isBlank())
            continue;
        Level &level = levels.last();
        if (t.kind == SqlToken::Kind::Open) {
            if (level.inOrder)
                level.key.last = i;
            levels.append(Level{});
            previousWord = -1;
            continue;
        }
        if (t.kind == SqlToken::Kind::Close) {
            closeKey(levels.last());
            // The outermost level stays even when a closing bracket has no partner, so
            // levels.last() remains valid.
            if (levels.size() > 1)
                levels.removeLast();
            // The bracket belongs to the outer key: in ORDER BY lower(a) the clause goes after the
            // closing bracket, not after a.
            if (levels.last().inOrder)
                levels.last().key.last = i;
            previousWord = -1;
            continue;
        }
        if (t.kind == SqlToken::Kind::Semicolon) {
            closeKey(level);
            level.inOrder = false;
            continue;
        }
        if (t.isWord(sql, QLatin1StringView("BY")) && previousWord >= 0
            && tokens[previousWord].isWord(sql, QLatin1StringView("ORDER"))) {
            closeKey(level);
            level.inOrder = true;
            previousWord = i;
            continue;
        }
        if (!level.inOrder) {
            // Anything but a word or a blank between ORDER and BY breaks the pair.
            previousWord = t.kind == SqlToken::Kind::Word ? i : -1;
            continue;
        }
        if (t.kind == SqlToken::Kind::Comma) {
            closeKey(level);
        } else if (endsOrderList(t, sql)) {
            closeKey(level);
            level.inOrder = false;
        } else if (t.isWord(sql, QLatin1StringView("NULLS"))) {
            level.key.placed = true;
        } else if (t.isWord(sql, QLatin1StringView("DESC"))) {
            level.key.descending = true;
            level.key.last = i;
        } else if (!level.key.placed) {
            // ASC lands here too, so the clause follows it.
            level.key.last = i;
        }
        previousWord = t.kind == SqlToken::Kind::Word ? i : -1;
    }
    for (Level &level : levels)
        closeKey(level);
    if (inserts.isEmpty())
        return sql;

    // The copy below runs forward once and needs the positions ascending.
    std::sort(inserts.begin(), inserts.end());
    QString out;
    out.reserve(sql.size() + inserts.size() * 12);
    qsizetype copied = 0;
    for (const auto &[token, descending] : inserts) {
        // For "ORDER BY a, b DESC" the pieces end at 10 and 18, giving "ORDER BY a NULLS FIRST, b
        // DESC NULLS LAST".
        const qsizetype end = tokens[token].begin + tokens[token].length;
        out += QStringView(sql).sliced(copied, end - copied);
        out += descending ? QLatin1String(" NULLS LAST") : QLatin1String(" NULLS FIRST");
        copied = end;
    }
    out += QStringView(sql).sliced(copied);
    return out;
}

} // namespace vexa::platform
