#include "platform/db/comparedliterals.h"

#include "platform/db/sqllexer.h"

#include <QList>

namespace vexa::platform {

namespace {

using Kind = SqlToken::Kind;

bool isComparison(QStringView op)
{
    static const QLatin1StringView ops[] = {QLatin1StringView("="),  QLatin1StringView("=="), QLatin1StringView("<>"),
                                            QLatin1StringView("!="), QLatin1StringView("<"),  QLatin1StringView(">"),
                                            QLatin1StringView("<="), QLatin1StringView(">=")};
    for (QLatin1StringView o : ops)
        if (op == o)
            return true;
    return false;
}

bool isAnyWord(const SqlToken &t, QStringView sql, std::initializer_list<QLatin1StringView> words)
{
    for (QLatin1StringView w : words)
        if (t.isWord(sql, w))
            return true;
    return false;
}

/// What a token is to the literals beside it.
enum class Role {
    Other,
    Comparison, ///< a comparison operator, LIKE, BETWEEN, or the AND of a BETWEEN
    Binding,    ///< an operator that makes a literal beside it part of an expression (||, +, ::, COLLATE …)
    ListStart,  ///< the bracket that opens an IN list of values
    ListComma,  ///< a comma between the items of an IN list
};

/// Each token's role, worked out bracket by bracket.
QList<Role> rolesOf(const SqlTokens &tokens, QStringView sql)
{
    struct Level
    {
        bool list = false;        ///< an IN list, unless it turns out to hold a query
        bool listChecked = false; ///< its first token was seen
        bool between = false;     ///< a BETWEEN waits for its AND
        bool inSet = false;       ///< an UPDATE's SET list
        bool assignment = false;  ///< the next = of the SET list assigns
    };
    QList<Role> roles(tokens.size(), Role::Other);
    QList<Level> levels{Level{}};
    qsizetype previous = -1; // the last token that is no blank
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        if (t.isBlank())
            continue;
        Level &level = levels.last();
        if (level.list && !level.listChecked) {
            level.listChecked = true;
            if (isAnyWord(t, sql, {QLatin1StringView("SELECT"), QLatin1StringView("WITH"), QLatin1StringView("VALUES")}))
                level.list = false;
        }
        switch (t.kind) {
        case Kind::Open: {
            const bool list = previous >= 0 && tokens[previous].isWord(sql, QLatin1StringView("IN"));
            if (list)
                roles[i] = Role::ListStart;
            levels.append(Level{list});
            break;
        }
        case Kind::Close:
            if (levels.size() > 1)
                levels.removeLast();
            break;
        case Kind::Comma:
            if (level.list)
                roles[i] = Role::ListComma;
            if (level.inSet)
                level.assignment = true;
            break;
        case Kind::Semicolon: levels = {Level{}}; break;
        case Kind::Operator:
            if (!isComparison(t.text(sql))) {
                roles[i] = Role::Binding;
            } else if (level.assignment) {
                level.assignment = false;
            } else {
                roles[i] = Role::Comparison;
            }
            break;
        case Kind::Word:
            if (isAnyWord(t, sql, {QLatin1StringView("LIKE"), QLatin1StringView("ILIKE")})) {
                roles[i] = Role::Comparison;
            } else if (t.isWord(sql, QLatin1StringView("BETWEEN"))) {
                roles[i] = Role::Comparison;
                level.between = true;
            } else if (t.isWord(sql, QLatin1StringView("AND")) && level.between) {
                roles[i] = Role::Comparison;
                level.between = false;
            } else if (t.isWord(sql, QLatin1StringView("COLLATE"))) {
                roles[i] = Role::Binding;
            } else if (t.isWord(sql, QLatin1StringView("SET"))) {
                level.inSet = true;
                level.assignment = true;
            } else if (isAnyWord(t, sql, {QLatin1StringView("WHERE"), QLatin1StringView("FROM"),
                                          QLatin1StringView("RETURNING")})) {
                level.inSet = false;
                level.assignment = false;
            }
            break;
        default: break;
        }
        previous = i;
    }
    return roles;
}

/// A plain '…' literal whose text ends in a blank.
bool endsInBlank(const SqlToken &t, QStringView sql)
{
    const QStringView text = t.text(sql);
    return t.kind == Kind::Text && !t.unterminated && text.size() >= 3 && text.front() == u'\''
        && text.at(text.size() - 2) == u' ';
}

} // namespace

QString withComparedLiteralsTrimmed(const QString &sql)
{
    // A literal that ends in a blank has one before its closing quote.
    if (!sql.contains(QLatin1String(" '")))
        return sql;
    const SqlTokens tokens = tokenizeSql(sql);
    QList<qsizetype> trimmed;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (endsInBlank(tokens[i], sql))
            trimmed.append(i);
    if (trimmed.isEmpty())
        return sql;

    const QList<Role> roles = rolesOf(tokens, sql);
    const auto neighbour = [&tokens](qsizetype i, int step) {
        for (i += step; i >= 0 && i < tokens.size(); i += step)
            if (!tokens[i].isBlank())
                return i;
        return qsizetype(-1);
    };
    const auto isWordAt = [&](qsizetype i, QLatin1StringView word) { return i >= 0 && tokens[i].isWord(sql, word); };
    const auto roleAt = [&roles](qsizetype i) { return i >= 0 ? roles[i] : Role::Other; };

    QString out;
    out.reserve(sql.size());
    qsizetype copied = 0;
    for (qsizetype i : std::as_const(trimmed)) {
        const qsizetype before = neighbour(i, -1);
        const qsizetype after = neighbour(i, +1);
        // E'…', N'…' and the like are literals of their own kind.
        if (before >= 0 && tokens[before].kind == Kind::Word && before + 1 == i)
            continue;
        const Role left = roleAt(before);
        const Role right = roleAt(after);
        if (left == Role::Binding || right == Role::Binding)
            continue;
        const bool listItem = (left == Role::ListStart || left == Role::ListComma)
            && (right == Role::ListComma || (after >= 0 && tokens[after].kind == Kind::Close));
        const bool caseValue = isWordAt(before, QLatin1StringView("WHEN")) && isWordAt(after, QLatin1StringView("THEN"));
        const bool comparedOnTheRight = after >= 0
            && (right == Role::Comparison
                || (isWordAt(after, QLatin1StringView("NOT")) || isWordAt(after, QLatin1StringView("IN"))));
        if (left != Role::Comparison && !listItem && !caseValue && !comparedOnTheRight)
            continue;
        const SqlToken &t = tokens[i];
        QStringView text = t.text(sql).chopped(1);
        while (text.size() > 1 && text.back() == u' ')
            text.chop(1);
        out += QStringView(sql).sliced(copied, t.begin - copied);
        out += text;
        out += u'\'';
        copied = t.begin + t.length;
    }
    if (copied == 0)
        return sql;
    out += QStringView(sql).sliced(copied);
    return out;
}

} // namespace vexa::platform
