#pragma once

#include "tools/sysdef/sysdefmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::tools {

/// The lines of one source file and the lexical rules they share: comments,
/// blocks closed by `end`, words, quoted texts, `NAME=value` attributes,
/// escapes and text blocks. Every fault it finds is a CompileError at the
/// line it is reading.
class SourceReader
{
public:
    struct Token
    {
        enum class Kind { Word, Quoted, Attribute, Open, Close, Comma };
        Kind kind;
        QString text;
        /// An attribute's value.
        QString value;

        bool isWord(const char *word) const { return kind == Kind::Word && text == QLatin1String(word); }
    };

    /// Whether `(`, `)` and `,` are tokens of their own (table and key lines)
    /// or part of a word (the lines of screens, designs and menus, whose
    /// words may be expressions and positions).
    enum class Punctuation { Split, InWords };

    SourceReader(const QString &fileName, const QString &text);

    SourceLocation here() const { return {m_file, m_lineNo}; }
    [[noreturn]] void fail(const QString &message) const;
    [[noreturn]] void failAt(const SourceLocation &where, const QString &message) const;

    /// The next line, as it stands; false at the end of the file.
    bool nextLine(QString &line);
    /// The next line of the block that began at `start`, trimmed, skipping
    /// blank lines and comments; false at its `end` line. A file that ends,
    /// or a line that begins another block, before `end` is a fault.
    bool nextBlockLine(QString &trimmed, const QString &block, const SourceLocation &start);

    static bool isBlankOrComment(const QString &trimmed);
    static bool isIdentifier(const QString &name);

    QList<Token> tokenize(const QString &line, Punctuation punctuation = Punctuation::Split) const;
    /// The value of a cell, an attribute or a quoted text with its escapes
    /// replaced; `isNull` tells a value that is only `\N`.
    QString unescape(const QString &raw, bool *isNull = nullptr) const;
    /// The lines up to the one that holds only `tag`.
    QString readTextBlock(const QString &tag);
    /// The token as a name (upper case, digits and _); `what` names it in the
    /// message when it is missing or no name.
    QString checkedName(const Token *token, const QString &what) const;

    /// Gives the row's `column` a value at the line being read; a column
    /// given twice is a fault. A null text is NULL.
    void setValue(DataRow &row, const QString &column, const QString &value) const;
    /// A `NAME=value` of a block line as the row's value of column NAME,
    /// unless the compiler gives that column (`compilerColumns`).
    void setAttribute(DataRow &row, const Token &attribute, const QStringList &compilerColumns) const;

private:
    QString readQuoted(const QString &line, qsizetype &i) const;
    /// Refuses a text whose source ends in a blank: stored text keeps no
    /// trailing blank, so a blank the source seems to give would be lost,
    /// and one at the end of a line cannot be seen. A blank a caption must
    /// keep is written "\s" and stored as it is (KeptBlanks).
    void checkEnd(const QString &value) const;

    QString m_file;
    QStringList m_lines;
    qsizetype m_next = 0;
    int m_lineNo = 0;
};

} // namespace vexa::tools
