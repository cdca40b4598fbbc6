#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vexa::platform {

/// One token of an SQL text, as both servers' parsers split it. Space and
/// comments are tokens too, so that a rewrite can copy what it leaves alone.
struct SqlToken
{
    enum class Kind {
        Word,       ///< a key word or a plain name: letters, digits, _ and $
        QuotedName, ///< "name", [name] or `name`
        Text,       ///< 'text' with '' inside, or PostgreSQL's $tag$text$tag$
        Number,
        Parameter,  ///< :NAME
        Operator,   ///< + - * / % = < > <= >= <> != || :: . and the like
        Open,
        Close,
        Comma,
        Semicolon,
        Comment,    ///< -- to the end of the line, or /* */
        Space,
    };

    Kind kind;
    qsizetype begin = 0;
    qsizetype length = 0;
    /// A quote or comment that the text ends inside.
    bool unterminated = false;

    QStringView text(QStringView sql) const { return sql.sliced(begin, length); }
    bool isWord(QStringView sql, QLatin1StringView word) const
    {
        return kind == Kind::Word && text(sql).compare(word, Qt::CaseInsensitive) == 0;
    }
    /// Space and comments: what a parser skips.
    bool isBlank() const { return kind == Kind::Space || kind == Kind::Comment; }
};

using SqlTokens = QList<SqlToken>;

/// Splits `sql` into tokens covering every character of it.
SqlTokens tokenizeSql(QStringView sql);

} // namespace vexa::platform
