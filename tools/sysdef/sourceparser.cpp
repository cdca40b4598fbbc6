#include "tools/sysdef/sourceparser.h"

#include "tools/sysdef/compileerror.h"

#include <QRegularExpression>
#include <QSet>

namespace vexa::tools {

namespace {

const QRegularExpression &identifierPattern()
{
    // Upper case keeps names apart from the format's lower-case keywords;
    // 63 characters is the longest name PostgreSQL keeps whole.
    static const QRegularExpression re(QStringLiteral("^[A-Z_][A-Z0-9_]{0,62}\\z"));
    return re;
}

bool isIdentifier(const QString &name)
{
    return identifierPattern().match(name).hasMatch();
}

/// BOY written for the types whose size the source need not give.
int defaultSize(QChar type)
{
    switch (type.unicode()) {
    case 'F':
    case 'D': return 8;
    case 'I': return 4;
    case 'T':
    case 'R': return 16;
    case 'B': return 1;
    default: return 0;
    }
}

struct Token
{
    enum class Kind { Word, Quoted, Attribute, Open, Close, Comma };
    Kind kind;
    QString text;
    QString value;
};

class Parser
{
public:
    Parser(const QString &fileName, const QString &text, SysdefModel &model)
        : m_file(fileName)
        , m_model(model)
    {
        m_lines = text.split(QLatin1Char('\n'));
        for (QString &line : m_lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
    }

    void run()
    {
        QString line;
        while (nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (isBlankOrComment(trimmed))
                continue;
            const QList<Token> tokens = tokenize(trimmed);
            const QString keyword = tokens.first().kind == Token::Kind::Word ? tokens.first().text : QString();
            if (keyword == QLatin1String("table") || keyword == QLatin1String("filetable"))
                parseTable(tokens);
            else if (keyword == QLatin1String("rows"))
                parseRows(blockName(tokens));
            else if (keyword == QLatin1String("row"))
                parseRow(blockName(tokens));
            else
                fail(QStringLiteral("malformed line: expected table, filetable, rows or row"));
        }
    }

private:
    SourceLocation here() const { return {m_file, m_lineNo}; }
    SourceLocation at(int line) const { return {m_file, line}; }

    [[noreturn]] void fail(const QString &message) const { throw CompileError(here(), message); }
    [[noreturn]] void failAt(int line, const QString &message) const { throw CompileError(at(line), message); }

    bool nextLine(QString &line)
    {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines.at(m_next++);
        m_lineNo = m_next;
        return true;
    }

    static bool isBlankOrComment(const QString &trimmed)
    {
        return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'));
    }

    QString unescape(const QString &raw, bool *isNull = nullptr) const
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
        return out;
    }

    QString readQuoted(const QString &line, qsizetype &i) const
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

    QList<Token> tokenize(const QString &line) const
    {
        QList<Token> tokens;
        qsizetype i = 0;
        while (i < line.size()) {
            const QChar c = line.at(i);
            if (c.isSpace()) {
                ++i;
            } else if (c == QLatin1Char('(')) {
                tokens.append({Token::Kind::Open, QStringLiteral("("), {}});
                ++i;
            } else if (c == QLatin1Char(')')) {
                tokens.append({Token::Kind::Close, QStringLiteral(")"), {}});
                ++i;
            } else if (c == QLatin1Char(',')) {
                tokens.append({Token::Kind::Comma, QStringLiteral(","), {}});
                ++i;
            } else if (c == QLatin1Char('"')) {
                tokens.append({Token::Kind::Quoted, readQuoted(line, i), {}});
            } else {
                QString word;
                while (i < line.size() && !line.at(i).isSpace() && !QStringLiteral("(),\"=").contains(line.at(i)))
                    word += line.at(i++);
                if (i < line.size() && line.at(i) == QLatin1Char('=')) {
                    ++i;
                    QString value;
                    if (i < line.size() && line.at(i) == QLatin1Char('"')) {
                        value = readQuoted(line, i);
                    } else {
                        while (i < line.size() && !line.at(i).isSpace())
                            value += line.at(i++);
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

    QString checkedName(const Token *token, const QString &what) const
    {
        if (!token || token->kind != Token::Kind::Word)
            fail(QStringLiteral("malformed line: %1 name expected").arg(what));
        if (!isIdentifier(token->text))
            fail(QStringLiteral("invalid %1 name '%2' (upper-case letters, digits and _)").arg(what, token->text));
        return token->text;
    }

    QString blockName(const QList<Token> &tokens) const
    {
        const QString name = checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("table"));
        if (tokens.size() > 2)
            fail(QStringLiteral("malformed line: unexpected '%1' after the table name").arg(tokens.at(2).text));
        return name;
    }

    void parseTable(const QList<Token> &tokens)
    {
        static const QStringList attributeNames{QStringLiteral("PRJKOD"), QStringLiteral("DPAR"), QStringLiteral("DSART"),
                                                QStringLiteral("LOBJ"), QStringLiteral("FOBJ"), QStringLiteral("RLTNDOSYA")};
        TableDef table;
        table.where = here();
        const bool fileOnly = tokens.first().text == QLatin1String("filetable");
        table.inDictionary = !fileOnly;
        table.inFile = fileOnly;
        table.name = checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("table"));
        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const Token &t = tokens.at(i);
            if (fileOnly)
                fail(QStringLiteral("malformed line: a filetable takes only its name"));
            if (t.kind == Token::Kind::Quoted && table.caption.isNull())
                table.caption = t.text;
            else if (t.kind == Token::Kind::Word && t.text == QLatin1String("log"))
                table.log = true;
            else if (t.kind == Token::Kind::Word && t.text == QLatin1String("file"))
                table.inFile = true;
            else if (t.kind == Token::Kind::Attribute && attributeNames.contains(t.text))
                table.attributes.insert(t.text, t.value);
            else
                fail(QStringLiteral("malformed line: unexpected '%1' in the table line").arg(t.text));
        }

        QString line;
        while (nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (isBlankOrComment(trimmed))
                continue;
            const QList<Token> lineTokens = tokenize(trimmed);
            const Token &first = lineTokens.first();
            if (first.kind == Token::Kind::Word && first.text == QLatin1String("end")) {
                if (lineTokens.size() > 1)
                    fail(QStringLiteral("malformed line: nothing may follow end"));
                finishTable(table);
                return;
            }
            if (first.kind == Token::Kind::Word
                && QStringList{QStringLiteral("table"), QStringLiteral("filetable"), QStringLiteral("rows"),
                               QStringLiteral("row")}
                       .contains(first.text))
                fail(QStringLiteral("table %1 is not closed by end before this line").arg(table.name));
            if (first.kind == Token::Kind::Word
                && QStringList{QStringLiteral("pk"), QStringLiteral("unique"), QStringLiteral("index"),
                               QStringLiteral("describe")}
                       .contains(first.text))
                table.keys.append(parseKey(lineTokens));
            else
                addColumn(table, parseColumn(lineTokens));
        }
        failAt(table.where.line, QStringLiteral("table %1 is not closed by end").arg(table.name));
    }

    void addColumn(TableDef &table, const ColumnDef &column) const
    {
        if (const ColumnDef *previous = table.column(column.name))
            fail(QStringLiteral("duplicate column %1 in table %2 (first at line %3)")
                     .arg(column.name, table.name)
                     .arg(previous->where.line));
        table.columns.append(column);
    }

    ColumnDef parseColumn(const QList<Token> &tokens) const
    {
        static const QStringList attributeNames{QStringLiteral("PDOSYA"), QStringLiteral("PSAHA"),
                                                QStringLiteral("DSART")};
        static const QStringList flagNames{QStringLiteral("AUTOINC"), QStringLiteral("RAPOR"), QStringLiteral("FORM"),
                                           QStringLiteral("LISTE")};
        static const QRegularExpression typePattern(QStringLiteral("^([A-Za-z])([0-9]*)$"));

        ColumnDef column;
        column.where = here();
        column.name = checkedName(&tokens.first(), QStringLiteral("column"));
        if (tokens.size() < 2 || tokens.at(1).kind != Token::Kind::Word)
            fail(QStringLiteral("malformed line: column %1 needs a type").arg(column.name));
        const QRegularExpressionMatch type = typePattern.match(tokens.at(1).text);
        if (!type.hasMatch())
            fail(QStringLiteral("malformed column type '%1'").arg(tokens.at(1).text));
        column.type = type.captured(1).at(0);
        if (!QStringLiteral("VCFIDTRB").contains(column.type))
            fail(QStringLiteral("unknown type letter '%1' of column %2").arg(column.type).arg(column.name));
        column.size = type.captured(2).isEmpty() ? defaultSize(column.type) : type.captured(2).toInt();
        if ((column.type == QLatin1Char('V') || column.type == QLatin1Char('C')) && column.size <= 0)
            fail(QStringLiteral("column %1 of type %2 needs a size").arg(column.name).arg(column.type));

        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const Token &t = tokens.at(i);
            if (t.kind == Token::Kind::Word && t.text == QLatin1String("notnull")) {
                column.notNull = true;
            } else if (t.kind == Token::Kind::Quoted && column.caption.isNull()) {
                column.caption = t.text;
            } else if (t.kind == Token::Kind::Attribute && attributeNames.contains(t.text)) {
                column.attributes.insert(t.text, t.value);
            } else if (t.kind == Token::Kind::Attribute && flagNames.contains(t.text)) {
                if (t.value != QLatin1String("E") && t.value != QLatin1String("H"))
                    fail(QStringLiteral("%1 must be E or H").arg(t.text));
                column.attributes.insert(t.text, t.value);
            } else {
                fail(QStringLiteral("malformed line: unexpected '%1' in column %2").arg(t.text, column.name));
            }
        }
        return column;
    }

    KeyDef parseKey(const QList<Token> &tokens) const
    {
        KeyDef key;
        key.where = here();
        const QString kind = tokens.first().text;
        key.kind = kind == QLatin1String("pk")       ? KeyDef::Kind::Primary
                 : kind == QLatin1String("unique")   ? KeyDef::Kind::Unique
                 : kind == QLatin1String("describe") ? KeyDef::Kind::Described
                                                     : KeyDef::Kind::Index;
        key.unique = key.kind != KeyDef::Kind::Index && key.kind != KeyDef::Kind::Described;
        key.name = checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("key"));
        qsizetype i = 2;
        if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Quoted)
            key.caption = tokens.at(i++).text;
        if (key.kind == KeyDef::Kind::Described && i < tokens.size() && tokens.at(i).kind == Token::Kind::Word
            && tokens.at(i).text == QLatin1String("unique")) {
            key.unique = true;
            ++i;
        }
        readKeyColumns(tokens, i, key, false);
        if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Word && tokens.at(i).text == QLatin1String("include")) {
            if (key.kind != KeyDef::Kind::Index)
                fail(QStringLiteral("only an index has included columns"));
            ++i;
            readKeyColumns(tokens, i, key, true);
        }
        if (i < tokens.size())
            fail(QStringLiteral("malformed line: unexpected '%1' after the key columns").arg(tokens.at(i).text));
        return key;
    }

    void readKeyColumns(const QList<Token> &tokens, qsizetype &i, KeyDef &key, bool included) const
    {
        if (i >= tokens.size() || tokens.at(i).kind != Token::Kind::Open)
            fail(QStringLiteral("malformed line: '(' and the columns of key %1 expected").arg(key.name));
        ++i;
        for (;;) {
            KeyColumn column;
            column.name = checkedName(i < tokens.size() ? &tokens.at(i) : nullptr, QStringLiteral("column"));
            column.order = included ? QLatin1Char('I') : QLatin1Char('A');
            ++i;
            if (!included && i < tokens.size() && tokens.at(i).kind == Token::Kind::Word) {
                if (tokens.at(i).text == QLatin1String("desc"))
                    column.order = QLatin1Char('D');
                else if (tokens.at(i).text != QLatin1String("asc"))
                    fail(QStringLiteral("malformed line: asc or desc expected after %1").arg(column.name));
                ++i;
            }
            key.columns.append(column);
            if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Comma) {
                ++i;
                continue;
            }
            if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Close) {
                ++i;
                return;
            }
            fail(QStringLiteral("malformed line: ',' or ')' expected in key %1").arg(key.name));
        }
    }

    void finishTable(TableDef &table) const
    {
        if (table.columns.isEmpty())
            failAt(table.where.line, QStringLiteral("table %1 has no columns").arg(table.name));
        const KeyDef *primary = nullptr;
        for (const KeyDef &key : std::as_const(table.keys)) {
            QSet<QString> seen;
            bool hasKeyColumn = false;
            for (const KeyColumn &kc : key.columns) {
                const ColumnDef *column = table.column(kc.name);
                if (!column)
                    failAt(key.where.line, QStringLiteral("key %1 names column %2, which table %3 does not have")
                                               .arg(key.name, kc.name, table.name));
                if (seen.contains(kc.name))
                    failAt(key.where.line, QStringLiteral("key %1 names column %2 twice").arg(key.name, kc.name));
                seen.insert(kc.name);
                hasKeyColumn = hasKeyColumn || kc.order != QLatin1Char('I');
                // SQLite lets a primary-key column hold NULL unless it says NOT NULL.
                if (key.kind == KeyDef::Kind::Primary && !column->notNull)
                    failAt(key.where.line, QStringLiteral("primary key column %1 must be notnull").arg(kc.name));
            }
            if (!hasKeyColumn)
                failAt(key.where.line, QStringLiteral("key %1 has no key column").arg(key.name));
            if (key.kind == KeyDef::Kind::Primary) {
                if (primary)
                    failAt(key.where.line, QStringLiteral("table %1 has a second primary key").arg(table.name));
                if (!key.name.startsWith(QLatin1String("PK_")))
                    failAt(key.where.line, QStringLiteral("primary key name %1 must begin with PK_").arg(key.name));
                primary = &key;
            }
        }
        m_model.tables.append(table);
    }

    QStringList splitCells(const QString &line) const
    {
        QStringList cells;
        QString cell;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                cell += c;
                cell += line.at(++i);
            } else if (c == QLatin1Char('|')) {
                cells << cell.trimmed();
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells << cell.trimmed();
        return cells;
    }

    void parseRows(const QString &tableName)
    {
        const int start = m_lineNo;
        QStringList header;
        SourceLocation headerWhere;
        QString line;
        while (nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (isBlankOrComment(trimmed))
                continue;
            if (trimmed == QLatin1String("end")) {
                if (header.isEmpty())
                    fail(QStringLiteral("rows of %1 have no column line").arg(tableName));
                return;
            }
            const QStringList cells = splitCells(trimmed);
            if (header.isEmpty()) {
                for (const QString &cell : cells) {
                    if (!isIdentifier(cell))
                        fail(QStringLiteral("invalid column name '%1' in the column line").arg(cell));
                    if (header.contains(cell))
                        fail(QStringLiteral("column %1 appears twice in the column line").arg(cell));
                    header << cell;
                }
                headerWhere = here();
                continue;
            }
            if (cells.size() != header.size())
                fail(QStringLiteral("%1 values for %2 columns of %3").arg(cells.size()).arg(header.size()).arg(tableName));
            DataRow row;
            row.where = here();
            row.table = tableName;
            row.columns = header;
            for (const QString &cell : cells) {
                bool isNull = false;
                const QString value = unescape(cell, &isNull);
                row.values << (isNull ? QVariant() : QVariant(value));
                row.columnWhere << headerWhere;
            }
            m_model.rows.append(row);
        }
        failAt(start, QStringLiteral("rows of %1 are not closed by end").arg(tableName));
    }

    void parseRow(const QString &tableName)
    {
        static const QRegularExpression valueLine(QStringLiteral("^(\\S+)\\s*(=|<<)\\s*(.*)$"));
        DataRow row;
        row.where = here();
        row.table = tableName;
        QString line;
        while (nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (isBlankOrComment(trimmed))
                continue;
            if (trimmed == QLatin1String("end")) {
                m_model.rows.append(row);
                return;
            }
            const QRegularExpressionMatch m = valueLine.match(trimmed);
            if (!m.hasMatch())
                fail(QStringLiteral("malformed line: COLUMN = value or COLUMN <<TAG expected"));
            const QString column = m.captured(1);
            if (!isIdentifier(column))
                fail(QStringLiteral("invalid column name '%1'").arg(column));
            if (row.columns.contains(column))
                fail(QStringLiteral("column %1 is given twice in the row").arg(column));
            const SourceLocation where = here();
            QVariant value;
            if (m.captured(2) == QLatin1String("=")) {
                bool isNull = false;
                const QString text = unescape(m.captured(3), &isNull);
                value = isNull ? QVariant() : QVariant(text);
            } else {
                value = readTextBlock(m.captured(3));
            }
            row.columns << column;
            row.columnWhere << where;
            row.values << value;
        }
        failAt(row.where.line, QStringLiteral("row of %1 is not closed by end").arg(tableName));
    }

    /// The lines up to the one that holds only `tag`; that line's indentation
    /// is taken off every line, so a text can be indented with its block.
    QString readTextBlock(const QString &tag)
    {
        static const QRegularExpression tagPattern(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!tagPattern.match(tag).hasMatch())
            fail(QStringLiteral("malformed line: a text block needs a tag, e.g. <<SQL"));
        const int start = m_lineNo;
        QStringList body;
        QString line;
        while (nextLine(line)) {
            if (line.trimmed() != tag) {
                body << line;
                continue;
            }
            const qsizetype indent = line.indexOf(tag);
            for (QString &b : body) {
                qsizetype strip = 0;
                while (strip < indent && strip < b.size() && b.at(strip).isSpace())
                    ++strip;
                b.remove(0, strip);
            }
            return body.join(QLatin1Char('\n'));
        }
        failAt(start, QStringLiteral("text block <<%1 is not closed").arg(tag));
    }

    QString m_file;
    SysdefModel &m_model;
    QStringList m_lines;
    qsizetype m_next = 0;
    int m_lineNo = 0;
};

} // namespace

void SourceParser::parse(const QString &fileName, const QString &text, SysdefModel &model)
{
    Parser(fileName, text, model).run();
}

} // namespace vexa::tools
