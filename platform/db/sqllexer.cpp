/*
 * Splits SQL text into adjoining tokens that hold a kind, an offset and a length, so reading one
 * back needs the same text. One position moves forward through the text: each step picks the token
 * form from the character there and the next, and make() records the token and moves on to its
 * end. Nothing is refused: an unclosed quote or block comment runs to the end and is flagged, and
 * a stray character becomes an operator.
 */
#include "platform/db/sqllexer.h"

namespace vexa::platform {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isOperatorChar(QChar c)
{
    switch (c.unicode()) {
    case u'+': case u'-': case u'*': case u'/': case u'%': case u'=': case u'<': case u'>':
    case u'!': case u'|': case u'&': case u'^': case u'~': case u'.': case u':': case u'@': case u'#':
        return true;
    default:
        return false;
    }
}

/// Two-character operators both servers know; anything else is one character.
bool isPairOperator(QChar a, QChar b)
{
    static const char16_t pairs[][2] = {{u'<', u'='}, {u'>', u'='}, {u'<', u'>'}, {u'!', u'='},
                                        {u'|', u'|'}, {u':', u':'}, {u'=', u'='}, {u'<', u'<'},
                                        {u'>', u'>'}};
    for (const auto &p : pairs)
        if (a == p[0] && b == p[1])
            return true;
    return false;
}

class Lexer
{
public:
    explicit Lexer(QStringView sql)
        : m_sql(sql)
        , m_n(sql.size())
    {
    }

    SqlTokens run()
    {
        SqlTokens tokens;
        // Every branch of next() ends at least one character further on, so the loop finishes and
        // leaves no gap.
        while (m_at < m_n)
            tokens.append(next());
        return tokens;
    }

private:
    // Past the end this gives a null character, which matches no test here, so looking ahead needs
    // no bounds check.
    QChar at(qsizetype i) const { return i < m_n ? m_sql[i] : QChar(); }

    SqlToken make(SqlToken::Kind kind, qsizetype end, bool unterminated = false)
    {
        SqlToken token{kind, m_at, end - m_at, unterminated};
        m_at = end;
        return token;
    }

    /// Ends after `close`, a doubled `close` staying inside.
    SqlToken quoted(SqlToken::Kind kind, QChar close, bool doubling)
    {
        for (qsizetype i = m_at + 1; i < m_n; ++i) {
            if (m_sql[i] != close)
                continue;
            // In 'a''b' the quote at 2 is followed by another, so both are skipped and the token
            // ends after the one at 5.
            if (doubling && at(i + 1) == close) {
                ++i;
                continue;
            }
            return make(kind, i + 1);
        }
        return make(kind, m_n, true);
    }

    /// $tag$ ... $tag$, or nothing when `$` opens no such quote.
    bool dollarQuoted(SqlToken &token)
    {
        qsizetype i = m_at + 1;
        while (i < m_n && (m_sql[i].isLetterOrNumber() || m_sql[i] == u'_'))
            ++i;
        // $$ passes with an empty tag. $1 fails, and since m_at has not moved, next() goes on to
        // make $ an operator and 1 a number.
        if (at(i) != u'$' || (i > m_at + 1 && m_sql[m_at + 1].isDigit()))
            return false;
        // The tag includes both dollar signs: in $a$x$a$ it is $a$, the search starts at 3, finds
        // 4, and the token ends at 7.
        const QStringView tag = m_sql.sliced(m_at, i + 1 - m_at);
        const qsizetype close = m_sql.indexOf(tag, i + 1);
        token = close < 0 ? make(SqlToken::Kind::Text, m_n, true) : make(SqlToken::Kind::Text, close + tag.size());
        return true;
    }

    SqlToken next()
    {
        const QChar c = m_sql[m_at];
        const QChar d = at(m_at + 1);
        if (c.isSpace()) {
            qsizetype i = m_at + 1;
            while (i < m_n && m_sql[i].isSpace())
                ++i;
            return make(SqlToken::Kind::Space, i);
        }
        if (c == u'-' && d == u'-') {
            // The line break stays out of the comment and starts the next space token.
            const qsizetype eol = m_sql.indexOf(u'\n', m_at);
            return make(SqlToken::Kind::Comment, eol < 0 ? m_n : eol);
        }
        if (c == u'/' && d == u'*') {
            const qsizetype close = m_sql.indexOf(u"*/", m_at + 2);
            return close < 0 ? make(SqlToken::Kind::Comment, m_n, true) : make(SqlToken::Kind::Comment, close + 2);
        }
        if (c == u'\'')
            return quoted(SqlToken::Kind::Text, u'\'', true);
        if (c == u'"')
            return quoted(SqlToken::Kind::QuotedName, u'"', true);
        if (c == u'`')
            return quoted(SqlToken::Kind::QuotedName, u'`', true);
        if (c == u'[')
            return quoted(SqlToken::Kind::QuotedName, u']', false);
        if (c == u'$') {
            SqlToken token{};
            if (dollarQuoted(token))
                return token;
        }
        if (isWordStart(c)) {
            qsizetype i = m_at + 1;
            while (i < m_n && isWordPart(m_sql[i]))
                ++i;
            return make(SqlToken::Kind::Word, i);
        }
        if (c.isDigit() || (c == u'.' && d.isDigit())) {
            // Starts at the first character itself, so that .5 passes this loop with no digits and
            // takes its point below.
            qsizetype i = m_at;
            while (i < m_n && m_sql[i].isDigit())
                ++i;
            if (at(i) == u'.') {
                ++i;
                while (i < m_n && m_sql[i].isDigit())
                    ++i;
            }
            // An exponent needs a digit: 1e-3 is one number, while 1e gives the number 1 and the
            // word e.
            if ((at(i) == u'e' || at(i) == u'E')
                && (at(i + 1).isDigit() || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
                i += 2;
                while (i < m_n && m_sql[i].isDigit())
                    ++i;
            }
            return make(SqlToken::Kind::Number, i);
        }
        // The second colon of :: starts no word, so a::b falls through to the pair operator and b
        // stays a word.
        if (c == u':' && isWordStart(d)) {
            qsizetype i = m_at + 2;
            while (i < m_n && (m_sql[i].isLetterOrNumber() || m_sql[i] == u'_'))
                ++i;
            return make(SqlToken::Kind::Parameter, i);
        }
        switch (c.unicode()) {
        case u'(': return make(SqlToken::Kind::Open, m_at + 1);
        case u')': return make(SqlToken::Kind::Close, m_at + 1);
        case u',': return make(SqlToken::Kind::Comma, m_at + 1);
        case u';': return make(SqlToken::Kind::Semicolon, m_at + 1);
        default: break;
        }
        if (isOperatorChar(c))
            return make(SqlToken::Kind::Operator, m_at + (isPairOperator(c, d) ? 2 : 1));
        // Anything else (a stray character) stands as an operator of its own,
        // for the server to refuse.
        return make(SqlToken::Kind::Operator, m_at + 1);
    }

    QStringView m_sql;
    qsizetype m_n;
    qsizetype m_at = 0;
};

} // namespace

SqlTokens tokenizeSql(QStringView sql)
{
    return Lexer(sql).run();
}

} // namespace vexa::platform
