/*
 * Splits one source text into numbered lines and turns them into names, tokens, values and row
 * cells. A single cursor, m_next, only moves forward: nextLine advances it, and nextBlockLine and
 * readTextBlock are built on nextLine, so a line once read cannot be read again. The other methods
 * work on the text handed to them and leave the cursor alone. Faults are thrown through fail, at
 * the line last read, or failAt, at a line remembered earlier.
 */
#include "tools/sysdef/sourcereader.h"

#include "tools/sysdef/compileerror.h"

#include <QRegularExpression>

namespace vexa::tools {

namespace {

// nextBlockLine uses these words to notice a block whose end was forgotten, so a new kind of block
// needs its keyword here too.
const QStringList &blockKeywords()
{
    static const QStringList keywords{QStringLiteral("table"), QStringLiteral("filetable"), QStringLiteral("extend"),
                                      QStringLiteral("declare"), QStringLiteral("rows"),    QStringLiteral("row"),
                                      QStringLiteral("screen"),  QStringLiteral("design"),  QStringLiteral("menu"),
                                      QStringLiteral("query")};
    return keywords;
}

} // namespace

SourceReader::SourceReader(const QString &fileName, const QString &text)
    : m_file(fileName)
    , m_lines(text.split(QLatin1Char('\n')))
{
    // Splitting at the line feed leaves a carriage return on the lines of a CRLF file; it would
    // otherwise end up inside text blocks.
    for (QString &line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
}

void SourceReader::fail(const QString &message) const
{
    throw CompileError(here(), message);
}

void SourceReader::failAt(const SourceLocation &where, const QString &message) const
{
    throw CompileError(where, message);
}

bool SourceReader::nextLine(QString &line)
{
    if (m_next >= m_lines.size())
        return false;
    line = m_lines.at(m_next++);
    m_lineNo = int(m_next);
    return true;
}

bool SourceReader::nextBlockLine(QString &trimmed, const QString &block, const SourceLocation &start)
{
    QString line;
    while (nextLine(line)) {
        trimmed = line.trimmed();
        if (isBlankOrComment(trimmed))
            continue;
        if (trimmed == QLatin1String("end"))
            return false;
        static const QRegularExpression blank(QStringLiteral("\\s"));
        // Only the whole first word counts, and case matters: inside an open block a line starting
        // with row is refused, one starting with ROW is not. This fault names the current line,
        // while a file that runs out names the block's start.
        if (blockKeywords().contains(trimmed.section(blank, 0, 0)))
            fail(QStringLiteral("%1 is not closed by end before this line").arg(block));
        return true;
    }
    failAt(start, QStringLiteral("%1 is not closed by end").arg(block));
}

bool SourceReader::isBlankOrComment(const QString &trimmed)
{
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'));
}

bool SourceReader::isIdentifier(const QString &name)
{
    // Upper case keeps names apart from the format's lower-case keywords;
    // 63 characters is the longest name PostgreSQL keeps whole.
    static const QRegularExpression re(QStringLiteral("^[A-Z_][A-Z0-9_]{0,62}\\z"));
    return re.match(name).hasMatch();
}

// Goes through the text once, so what an escape produces is not read again. \N means NULL only as
// the whole value; within a longer text it is an unknown escape and refused. NULL comes back as a
// null QString, empty input as a non-null empty one, and setValue relies on that difference.
QString SourceReader::unescape(const QString &raw, bool *isNull) const
{
    if (isNull)
        *isNull = raw == QLatin1String("\\N");
    if (raw == QLatin1String("\\N"))
        return QString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == raw.size())
            fail(QStringLiteral("a backslash ends the value"));
        switch (raw.at(i).unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '|': out += QLatin1Char('|'); break;
        case '#': out += QLatin1Char('#'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 's': out += QLatin1Char(' '); break;
        default: fail(QStringLiteral("unknown escape \\%1").arg(raw.at(i)));
        }
    }
    // The raw text is checked, not the result: a\s ends in the letter s and passes, although its
    // value ends in a blank.
    checkEnd(raw);
    // An empty value is empty text, never NULL.
    return out.isNull() ? QStringLiteral("") : out;
}

void SourceReader::checkEnd(const QString &value) const
{
    if (value.endsWith(QLatin1Char(' ')))
        fail(QStringLiteral("the value '%1' ends in a blank, which stored text does not keep; a blank the text must "
                            "keep is written \\s")
                 .arg(value));
}

// Expects i on the opening quote and leaves it just past the closing one, where tokenize goes on.
// A backslash is copied together with the character after it, so \" does not end the text;
// unescape resolves the pair afterwards.
QString SourceReader::readQuoted(const QString &line, qsizetype &i) const
{
    QString raw;
    for (++i; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            ++i;
            return unescape(raw);
        }
        raw += c;
        if (c == QLatin1Char('\\') && i + 1 < line.size())
            raw += line.at(++i);
    }
    fail(QStringLiteral("malformed line: unterminated quoted text"));
}

QList<SourceReader::Token> SourceReader::tokenize(const QString &line, Punctuation punctuation) const
{
    // With Split, K(A,B) gives Word, Open, Word, Comma, Word, Close; with InWords it stays one
    // word.
    const QString wordEnd = punctuation == Punctuation::Split ? QStringLiteral("(),\"=") : QStringLiteral("\"=");
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (punctuation == Punctuation::Split && c == QLatin1Char('(')) {
            tokens.append({Token::Kind::Open, QStringLiteral("("), {}});
            ++i;
        } else if (punctuation == Punctuation::Split && c == QLatin1Char(')')) {
            tokens.append({Token::Kind::Close, QStringLiteral(")"), {}});
            ++i;
        } else if (punctuation == Punctuation::Split && c == QLatin1Char(',')) {
            tokens.append({Token::Kind::Comma, QStringLiteral(","), {}});
            ++i;
        } else if (c == QLatin1Char('"')) {
            tokens.append({Token::Kind::Quoted, readQuoted(line, i), {}});
        } else {
            QString word;
            while (i < line.size() && !line.at(i).isSpace() && !wordEnd.contains(line.at(i)))
                word += line.at(i++);
            if (i < line.size() && line.at(i) == QLatin1Char('=')) {
                ++i;
                QString value;
                if (i < line.size() && line.at(i) == QLatin1Char('"')) {
                    value = readQuoted(line, i);
                } else {
                    // An unquoted value runs to the next blank in both modes, so A=(1,2) is one
                    // attribute. NAME= with nothing after it gives empty text, not NULL.
                    QString raw;
                    while (i < line.size() && !line.at(i).isSpace())
                        raw += line.at(i++);
                    value = unescape(raw);
                }
                if (word.isEmpty())
                    fail(QStringLiteral("malformed line: '=' without a name"));
                tokens.append({Token::Kind::Attribute, word, value});
            } else {
                tokens.append({Token::Kind::Word, word, {}});
            }
        }
    }
    return tokens;
}

QString SourceReader::checkedName(const Token *token, const QString &what) const
{
    if (!token || token->kind != Token::Kind::Word)
        fail(QStringLiteral("malformed line: %1 name expected").arg(what));
    if (!isIdentifier(token->text))
        fail(QStringLiteral("invalid %1 name '%2' (upper-case letters, digits and _)").arg(what, token->text));
    return token->text;
}

void SourceReader::setValue(DataRow &row, const QString &column, const QString &value) const
{
    if (row.columns.contains(column))
        fail(QStringLiteral("column %1 is given twice in the row").arg(column));
    // The location is stored with the column, so a later fault in this value can point at its own
    // line.
    row.set(column, value.isNull() ? QVariant() : QVariant(value), here());
}

void SourceReader::setAttribute(DataRow &row, const Token &attribute, const QStringList &compilerColumns) const
{
    if (!isIdentifier(attribute.text))
        fail(QStringLiteral("invalid column name '%1'").arg(attribute.text));
    if (compilerColumns.contains(attribute.text))
        fail(QStringLiteral("%1 is given by the compiler, not by the source").arg(attribute.text));
    setValue(row, attribute.text, attribute.value);
}

QString SourceReader::readTextBlock(const QString &tag)
{
    static const QRegularExpression tagPattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!tagPattern.match(tag).hasMatch())
        fail(QStringLiteral("malformed line: a text block needs a tag, e.g. <<SQL"));
    const SourceLocation start = here();
    QStringList body;
    QString line;
    // Raw lines are read here: blank lines, # lines and block keywords belong to the text, and
    // escapes are not replaced.
    while (nextLine(line)) {
        if (line.trimmed() != tag) {
            body << line;
            continue;
        }
        // The closing line's indentation is taken off every line, so a text
        // can be indented with its block.
        const qsizetype indent = line.indexOf(tag);
        // Only blanks are removed, at most indent of them, a tab counting as one. With the tag
        // indented by 4, a line indented by 6 keeps 2, and one indented by 2 loses just those 2.
        for (QString &b : body) {
            qsizetype strip = 0;
            while (strip < indent && strip < b.size() && b.at(strip).isSpace())
                ++strip;
            b.remove(0, strip);
        }
        const QString text = body.join(QLatin1Char('\n'));
        checkEnd(text);
        return text;
    }
    failAt(start, QStringLiteral("text block <<%1 is not closed").arg(tag));
}

} // namespace vexa::tools
