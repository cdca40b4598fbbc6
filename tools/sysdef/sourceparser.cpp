/*
 * Reads one source text line by line and adds what it defines to the model: tables, extensions,
 * declarations and data rows. The first word of a line outside any block picks the handler;
 * screen, design, menu and query blocks go to their own classes, the others are parsed here. All
 * handlers share one reader and its position, so each must consume its block up to the closing
 * `end` before the main loop goes on. Names are looked up in the model as it stands, so a table
 * must be defined before a line that extends or copies it. Keys are checked once their block is
 * complete.
 */
#include "tools/sysdef/sourceparser.h"

#include "tools/sysdef/designblock.h"
#include "tools/sysdef/menublock.h"
#include "tools/sysdef/queryblock.h"
#include "tools/sysdef/screenblock.h"
#include "tools/sysdef/sourcereader.h"

#include <QRegularExpression>
#include <QSet>

namespace vexa::tools {

namespace {

using Token = SourceReader::Token;
using Punctuation = SourceReader::Punctuation;

/// BOY written for the types whose size the source need not give.
int defaultSize(QChar type)
{
    // The 0 for V and C is what makes parseColumn ask for a size. A size in the source wins over
    // these: `I` gives 4, `I2` gives 2.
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

// Lives for one source text. The reader's position is its only moving state, and the methods hand
// results on through the model or by return value. The model is held by reference and must outlive
// the parser.
class Parser
{
public:
    Parser(const QString &fileName, const QString &text, SysdefModel &model)
        : m_reader(fileName, text)
        , m_model(model)
    {
    }

    void run()
    {
        static const QRegularExpression blank(QStringLiteral("\\s"));
        QString line;
        while (m_reader.nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (SourceReader::isBlankOrComment(trimmed))
                continue;
            // The keyword is cut from the raw line because it decides how the line is tokenized:
            // the four delegated blocks keep punctuation inside words, while definitions need
            // parentheses and commas as tokens of their own.
            const QString keyword = trimmed.section(blank, 0, 0);
            if (keyword == QLatin1String("screen"))
                ScreenBlock::parse(m_reader, m_reader.tokenize(trimmed, Punctuation::InWords), m_model);
            else if (keyword == QLatin1String("design"))
                DesignBlock::parse(m_reader, m_reader.tokenize(trimmed, Punctuation::InWords), m_model);
            else if (keyword == QLatin1String("menu"))
                MenuBlock::parse(m_reader, m_reader.tokenize(trimmed, Punctuation::InWords), m_model);
            else if (keyword == QLatin1String("query"))
                QueryBlock::parse(m_reader, m_reader.tokenize(trimmed, Punctuation::InWords), m_model);
            else
                parseDefinition(keyword, m_reader.tokenize(trimmed));
        }
    }

private:
    // Reports without a location of its own, so it suits errors found while the reader is still on
    // the faulty line. Checks made after the reader has moved on call failAt() with a saved
    // location. Callers rely on it not returning, for instance before they use a pointer just
    // found to be null.
    [[noreturn]] void fail(const QString &message) const { m_reader.fail(message); }

    // A line that belongs inside a block but stands outside one, such as a second `end`, also
    // arrives here and meets the final error.
    void parseDefinition(const QString &keyword, const QList<Token> &tokens)
    {
        if (keyword == QLatin1String("table") || keyword == QLatin1String("filetable"))
            parseTable(tokens);
        else if (keyword == QLatin1String("extend"))
            parseExtension(tokens);
        else if (keyword == QLatin1String("declare"))
            parseDeclaration(tokens);
        else if (keyword == QLatin1String("rows"))
            parseRows(blockName(tokens));
        else if (keyword == QLatin1String("row"))
            parseRow(blockName(tokens));
        else
            fail(QStringLiteral("malformed line: expected table, filetable, extend, declare, rows, row, screen, "
                                "design, menu or query"));
    }

    // A missing name goes to checkedName as a null pointer, so that the complaint is made in one
    // place. The name must be the second token; parseExtension drops `extend` from the list first
    // to make that true.
    QString blockName(const QList<Token> &tokens) const
    {
        const QString name = m_reader.checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("table"));
        if (tokens.size() > 2)
            fail(QStringLiteral("malformed line: unexpected '%1' after the table name").arg(tokens.at(2).text));
        return name;
    }

    void parseTable(const QList<Token> &tokens)
    {
        static const QStringList attributeNames{QStringLiteral("PRJKOD"), QStringLiteral("DPAR"), QStringLiteral("DSART"),
                                                QStringLiteral("LOBJ"), QStringLiteral("FOBJ"), QStringLiteral("RLTNDOSYA")};
        TableDef table;
        table.where = m_reader.here();
        // A filetable goes to the system-definition file only, a plain table to the dictionary
        // only, and a table with the word `file` to both.
        const bool fileOnly = tokens.first().text == QLatin1String("filetable");
        table.inDictionary = !fileOnly;
        table.inFile = fileOnly;
        table.name = m_reader.checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("table"));
        bool like = false;
        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const Token &t = tokens.at(i);
            if (fileOnly)
                fail(QStringLiteral("malformed line: a filetable takes only its name"));
            if (t.kind == Token::Kind::Quoted && table.caption.isNull()) {
                table.caption = t.text;
            } else if (t.isWord("log")) {
                table.log = true;
            } else if (t.isWord("file")) {
                table.inFile = true;
            } else if (t.isWord("rowtype")) {
                table.rowType = true;
            } else if (t.isWord("like") && !like) {
                // The index is passed by reference and comes back on the last token used, so the
                // loop's own ++i moves past it. In `table B like file A` it goes from 2 (`like`)
                // over 3 (`file`) to 4 (`A`).
                takeColumnsOf(table, tokens, ++i);
                like = true;
            } else if (t.kind == Token::Kind::Attribute && attributeNames.contains(t.text)) {
                table.attributes.insert(t.text, t.value);
            } else {
                fail(QStringLiteral("malformed line: unexpected '%1' in the table line").arg(t.text));
            }
        }
        // Columns taken by `like` are already in the table here, so the block's own columns follow
        // them and a repeated name is caught as a duplicate.
        readColumnsAndKeys(table, QStringLiteral("table %1").arg(table.name), table.where);
        if (table.columns.isEmpty())
            m_reader.failAt(table.where, QStringLiteral("table %1 has no columns").arg(table.name));
        // Checking waits for the end of the block because a key line may stand above the columns
        // it names.
        checkKeys(table);
        // The table enters the model last, so its own block cannot find it by `like`, and a table
        // that failed a check is not added.
        m_model.tables.append(table);
    }

    /// `like NAME` takes the columns of the table NAME of the dictionary,
    /// `like file NAME` those of the system-definition file's table NAME;
    /// either must stand before. The keys stay behind: key names are unique
    /// in a database, so the new table names its own.
    void takeColumnsOf(TableDef &table, const QList<Token> &tokens, qsizetype &i) const
    {
        const bool ofFile = i < tokens.size() && tokens.at(i).isWord("file");
        if (ofFile)
            ++i;
        const QString name = m_reader.checkedName(i < tokens.size() ? &tokens.at(i) : nullptr, QStringLiteral("table"));
        // In a const method the model behind the reference is still non-const, so as_const is what
        // picks the read-only overload of dictionaryTable. parseExtension uses the other one,
        // since it changes the table.
        const TableDef *original = ofFile ? m_model.fileTable(name) : std::as_const(m_model).dictionaryTable(name);
        if (!original)
            fail(QStringLiteral("table %1 like %2%3: no such table is defined before this line")
                     .arg(table.name, ofFile ? QStringLiteral("file ") : QString(), name));
        // This is a copy, so a later `extend` of the original does not reach the new table. The
        // copied columns keep the location of their first definition, which a duplicate-column
        // message then shows.
        table.columns = original->columns;
    }

    void parseExtension(const QList<Token> &tokens)
    {
        if (tokens.size() < 2 || !tokens.at(1).isWord("table"))
            fail(QStringLiteral("malformed line: extend table NAME expected"));
        const QString name = blockName(tokens.mid(1));
        // The pointer leads into the model's own table list, and the block is read straight into
        // that table. It stays valid because nothing adds a table to the model until the block is
        // done.
        TableDef *table = m_model.dictionaryTable(name);
        if (!table)
            fail(QStringLiteral("extend table %1: no table %1 is defined before this line").arg(name));
        readColumnsAndKeys(*table, QStringLiteral("extend table %1").arg(name), m_reader.here());
        checkKeys(*table);
    }

    void parseDeclaration(const QList<Token> &tokens)
    {
        const bool list = tokens.size() > 1 && tokens.at(1).isWord("list");
        if (tokens.size() < 2 || !(list || tokens.at(1).isWord("table")))
            fail(QStringLiteral("malformed line: declare table NAME (COLUMN, ...) or declare list CODE (COLUMN, ...) "
                                "expected"));
        const QString kind = tokens.at(1).text;
        const SourceLocation where = m_reader.here();
        const QString name = m_reader.checkedName(tokens.size() > 2 ? &tokens.at(2) : nullptr, kind);
        qsizetype i = 3;
        // A KeyDef serves here only to reuse the column-list reader. Of its contents just the
        // names go into the declaration; the kind and the name passed as owner make the messages
        // speak of the declaration and not of a key.
        KeyDef columns;
        readKeyColumns(tokens, i, columns, false, kind + QLatin1Char(' ') + name);
        if (i < tokens.size())
            fail(QStringLiteral("malformed line: unexpected '%1' after the columns").arg(tokens.at(i).text));
        QStringList names;
        for (const KeyColumn &c : std::as_const(columns.columns)) {
            // A column marked desc comes back with order 'D' and is refused here, as is a name
            // already collected.
            if (c.order != QLatin1Char('A') || names.contains(c.name))
                fail(QStringLiteral("declare %1 %2: each column once, without asc or desc").arg(kind, name));
            names << c.name;
        }
        if (list)
            m_model.listDeclarations.append({where, name, names});
        else
            m_model.declarations.append({where, name, names});
    }

    void readColumnsAndKeys(TableDef &table, const QString &block, const SourceLocation &start)
    {
        QString trimmed;
        while (m_reader.nextBlockLine(trimmed, block, start)) {
            const QList<Token> lineTokens = m_reader.tokenize(trimmed);
            const Token &first = lineTokens.first();
            // The loop ends at a bare `end`; one with more words after it comes through as an
            // ordinary line and would otherwise be read as a column.
            if (first.isWord("end"))
                fail(QStringLiteral("malformed line: nothing may follow end"));
            // These four words are reserved at the start of a line. Any other first word is taken
            // as a column name.
            if (first.isWord("pk") || first.isWord("unique") || first.isWord("index") || first.isWord("describe"))
                table.keys.append(parseKey(lineTokens));
            else
                addColumn(table, parseColumn(lineTokens));
        }
    }

    void addColumn(TableDef &table, const ColumnDef &column) const
    {
        // The search covers the columns present so far, including those from `like` and, in an
        // extension, those of the original block.
        if (const ColumnDef *previous = table.column(column.name))
            fail(QStringLiteral("duplicate column %1 in table %2 (first at %3)")
                     .arg(column.name, table.name, previous->where.textFrom(column.where)));
        table.columns.append(column);
    }

    ColumnDef parseColumn(const QList<Token> &tokens) const
    {
        static const QStringList attributeNames{QStringLiteral("PDOSYA"), QStringLiteral("PSAHA"),
                                                QStringLiteral("DSART")};
        static const QStringList flagNames{QStringLiteral("AUTOINC"), QStringLiteral("RAPOR"), QStringLiteral("FORM"),
                                           QStringLiteral("LISTE")};
        // The pattern takes any letter, so that a wrong one gets its own message below. `V40`
        // splits into V and 40; `D` has no digits and gets its default of 8.
        static const QRegularExpression typePattern(QStringLiteral("^([A-Za-z])([0-9]*)$"));

        ColumnDef column;
        column.where = m_reader.here();
        column.name = m_reader.checkedName(&tokens.first(), QStringLiteral("column"));
        if (tokens.size() < 2 || tokens.at(1).kind != Token::Kind::Word)
            fail(QStringLiteral("malformed line: column %1 needs a type").arg(column.name));
        const QRegularExpressionMatch type = typePattern.match(tokens.at(1).text);
        if (!type.hasMatch())
            fail(QStringLiteral("malformed column type '%1'").arg(tokens.at(1).text));
        column.type = type.captured(1).at(0);
        if (!QStringLiteral("VCFIDTRB").contains(column.type))
            fail(QStringLiteral("unknown type letter '%1' of column %2").arg(column.type).arg(column.name));
        // toInt() gives 0 for a number too large for an int, so such a size on a V or C column
        // ends in the error below, like a missing one.
        column.size = type.captured(2).isEmpty() ? defaultSize(column.type) : type.captured(2).toInt();
        if ((column.type == QLatin1Char('V') || column.type == QLatin1Char('C')) && column.size <= 0)
            fail(QStringLiteral("column %1 of type %2 needs a size").arg(column.name).arg(column.type));

        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const Token &t = tokens.at(i);
            if (t.isWord("notnull")) {
                column.notNull = true;
            } else if (t.kind == Token::Kind::Quoted && column.caption.isNull()) {
                column.caption = t.text;
            } else if (t.kind == Token::Kind::Attribute && attributeNames.contains(t.text)) {
                column.attributes.insert(t.text, t.value);
            } else if (t.kind == Token::Kind::Attribute && flagNames.contains(t.text)) {
                // Flags are limited to the two letters, while the other attributes take their
                // value as written.
                if (t.value != QLatin1String("E") && t.value != QLatin1String("H"))
                    fail(QStringLiteral("%1 must be E or H").arg(t.text));
                column.attributes.insert(t.text, t.value);
            } else {
                fail(QStringLiteral("malformed line: unexpected '%1' in column %2").arg(t.text, column.name));
            }
        }
        return column;
    }

    // The parts have a fixed order: kind, name, optional caption, `unique` for a described key,
    // the columns, then `include` for an index. The index i moves past each part found, and
    // whatever is left at the end is an error.
    KeyDef parseKey(const QList<Token> &tokens) const
    {
        KeyDef key;
        key.where = m_reader.here();
        const Token &kind = tokens.first();
        key.kind = kind.isWord("pk")       ? KeyDef::Kind::Primary
                 : kind.isWord("unique")   ? KeyDef::Kind::Unique
                 : kind.isWord("describe") ? KeyDef::Kind::Described
                                           : KeyDef::Kind::Index;
        // Primary and unique keys are unique by their kind. A described key starts as not unique
        // and becomes so only by the extra word after its name or caption.
        key.unique = key.kind != KeyDef::Kind::Index && key.kind != KeyDef::Kind::Described;
        key.name = m_reader.checkedName(tokens.size() > 1 ? &tokens.at(1) : nullptr, QStringLiteral("key"));
        qsizetype i = 2;
        if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Quoted)
            key.caption = tokens.at(i++).text;
        if (key.kind == KeyDef::Kind::Described && i < tokens.size() && tokens.at(i).isWord("unique")) {
            key.unique = true;
            ++i;
        }
        readKeyColumns(tokens, i, key, false);
        if (i < tokens.size() && tokens.at(i).isWord("include")) {
            if (key.kind != KeyDef::Kind::Index)
                fail(QStringLiteral("only an index has included columns"));
            ++i;
            // The second list is appended to the same columns with order 'I', so included columns
            // stand after the key columns and are told apart by that letter alone.
            readKeyColumns(tokens, i, key, true);
        }
        if (i < tokens.size())
            fail(QStringLiteral("malformed line: unexpected '%1' after the key columns").arg(tokens.at(i).text));
        return key;
    }

    /// The column list "(A, B desc)" into `key`; `owner` names what the
    /// columns belong to in a message.
    void readKeyColumns(const QList<Token> &tokens, qsizetype &i, KeyDef &key, bool included,
                        const QString &owner = QString()) const
    {
        const QString of = owner.isEmpty() ? QStringLiteral("key ") + key.name : owner;
        if (i >= tokens.size() || tokens.at(i).kind != Token::Kind::Open)
            fail(QStringLiteral("malformed line: '(' and the columns of %1 expected").arg(of));
        // From here i moves token by token and ends just past the closing parenthesis, where the
        // caller looks for what follows. "(A, B desc)" yields A with order 'A' and B with order
        // 'D'.
        ++i;
        for (;;) {
            KeyColumn column;
            column.name = m_reader.checkedName(i < tokens.size() ? &tokens.at(i) : nullptr, QStringLiteral("column"));
            column.order = included ? QLatin1Char('I') : QLatin1Char('A');
            ++i;
            // Included columns have no direction, so an asc or desc there is left unread and ends
            // in the "',' or ')' expected" error.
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
            fail(QStringLiteral("malformed line: ',' or ')' expected in the columns of %1").arg(of));
        }
    }

    /// The keys of a table over its columns: a table block's own, and again
    /// after an extension added columns or keys.
    void checkKeys(const TableDef &table) const
    {
        const KeyDef *primary = nullptr;
        for (const KeyDef &key : table.keys) {
            // The set is new for each key but covers its included columns too, so a column cannot
            // be both a key column and an included one of the same key.
            QSet<QString> seen;
            bool hasKeyColumn = false;
            for (const KeyColumn &kc : key.columns) {
                const ColumnDef *column = table.column(kc.name);
                if (!column)
                    m_reader.failAt(key.where, QStringLiteral("key %1 names column %2, which table %3 does not have")
                                                   .arg(key.name, kc.name, table.name));
                if (seen.contains(kc.name))
                    m_reader.failAt(key.where, QStringLiteral("key %1 names column %2 twice").arg(key.name, kc.name));
                seen.insert(kc.name);
                hasKeyColumn = hasKeyColumn || kc.order != QLatin1Char('I');
                // SQLite lets a primary-key column hold NULL unless it says NOT NULL.
                if (key.kind == KeyDef::Kind::Primary && !column->notNull)
                    m_reader.failAt(key.where, QStringLiteral("primary key column %1 must be notnull").arg(kc.name));
            }
            if (!hasKeyColumn)
                m_reader.failAt(key.where, QStringLiteral("key %1 has no key column").arg(key.name));
            if (key.kind == KeyDef::Kind::Primary) {
                // All keys of the table are walked, so a primary key added by an extension is
                // caught when the table block already had one.
                if (primary)
                    m_reader.failAt(key.where, QStringLiteral("table %1 has a second primary key").arg(table.name));
                if (!key.name.startsWith(QLatin1String("PK_")))
                    m_reader.failAt(key.where, QStringLiteral("primary key name %1 must begin with PK_").arg(key.name));
                primary = &key;
            }
        }
    }

    QStringList splitCells(const QString &line) const
    {
        QStringList cells;
        QString cell;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // A backslash and the character after it are kept together unread, so an escaped bar
            // does not split the cell and unescape() still sees the whole escape. `a\|b | c` gives
            // the two cells `a\|b` and `c`.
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
        const SourceLocation start = m_reader.here();
        QStringList header;
        SourceLocation headerWhere;
        QString line;
        while (m_reader.nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (SourceReader::isBlankOrComment(trimmed))
                continue;
            // `end` is tested before the line is split into cells, so it closes the block whatever
            // the number of columns.
            if (trimmed == QLatin1String("end")) {
                if (header.isEmpty())
                    fail(QStringLiteral("rows of %1 have no column line").arg(tableName));
                return;
            }
            const QStringList cells = splitCells(trimmed);
            if (header.isEmpty()) {
                for (const QString &cell : cells) {
                    if (!SourceReader::isIdentifier(cell))
                        fail(QStringLiteral("invalid column name '%1' in the column line").arg(cell));
                    if (header.contains(cell))
                        fail(QStringLiteral("column %1 appears twice in the column line").arg(cell));
                    header << cell;
                }
                headerWhere = m_reader.here();
                continue;
            }
            // The equal count keeps columns, values and columnWhere the same length, so one index
            // serves all three lists of the row.
            if (cells.size() != header.size())
                fail(QStringLiteral("%1 values for %2 columns of %3").arg(cells.size()).arg(header.size()).arg(tableName));
            DataRow row;
            row.where = m_reader.here();
            row.table = tableName;
            row.form = DataRow::Form::Tabular;
            row.columns = header;
            for (const QString &cell : cells) {
                bool isNull = false;
                const QString value = m_reader.unescape(cell, &isNull);
                // NULL becomes an invalid QVariant, which stays distinct from the empty string of
                // an empty cell.
                row.values << (isNull ? QVariant() : QVariant(value));
                row.columnWhere << headerWhere;
            }
            m_model.rows.append(row);
        }
        m_reader.failAt(start, QStringLiteral("rows of %1 are not closed by end").arg(tableName));
    }

    void parseRow(const QString &tableName)
    {
        // The value is the rest of the line, so it may hold further equals signs: `KOD = a = b`
        // gives the column KOD and the value "a = b".
        static const QRegularExpression valueLine(QStringLiteral("^(\\S+)\\s*(=|<<)\\s*(.*)$"));
        DataRow row;
        row.where = m_reader.here();
        row.table = tableName;
        QString line;
        while (m_reader.nextLine(line)) {
            const QString trimmed = line.trimmed();
            if (SourceReader::isBlankOrComment(trimmed))
                continue;
            if (trimmed == QLatin1String("end")) {
                // The row is added only at its `end`, so a row cut off by the end of the text does
                // not reach the model.
                m_model.rows.append(row);
                return;
            }
            const QRegularExpressionMatch m = valueLine.match(trimmed);
            if (!m.hasMatch())
                fail(QStringLiteral("malformed line: COLUMN = value or COLUMN <<TAG expected"));
            const QString column = m.captured(1);
            if (!SourceReader::isIdentifier(column))
                fail(QStringLiteral("invalid column name '%1'").arg(column));
            if (m.captured(2) == QLatin1String("=")) {
                bool isNull = false;
                const QString text = m_reader.unescape(m.captured(3), &isNull);
                m_reader.setValue(row, column, isNull ? QString() : text);
            } else {
                // The location is saved first because readTextBlock moves the reader on. The
                // column and a duplicate error should both point to the line that opened the text
                // block.
                const SourceLocation where = m_reader.here();
                const QString text = m_reader.readTextBlock(m.captured(3));
                if (row.columns.contains(column))
                    m_reader.failAt(where, QStringLiteral("column %1 is given twice in the row").arg(column));
                row.set(column, text, where);
            }
        }
        m_reader.failAt(row.where, QStringLiteral("row of %1 is not closed by end").arg(tableName));
    }

    SourceReader m_reader;
    SysdefModel &m_model;
};

} // namespace

void SourceParser::parse(const QString &fileName, const QString &text, SysdefModel &model)
{
    // Results are added to whatever the model already holds, so with several sources the order of
    // the calls decides which tables `like` and `extend` can find. A failure leaves in the model
    // what was added before it.
    Parser(fileName, text, model).run();
}

} // namespace vexa::tools
