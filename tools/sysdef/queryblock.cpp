/*
 * Reads a `query` block into one row for the query and one per condition line, and offers the
 * checks that need the whole model. A table of line kinds drives the reading: it says how many
 * edit names a line takes and whether a table or a table with a column follows. Names are tracked
 * per block, so two queries may use the same edit name. checkNames and references look at rows of
 * every form, so they belong after all sources are read; references only collects what the rows
 * name, and the caller compares it with the known tables.
 */
#include "tools/sysdef/queryblock.h"

#include "tools/sysdef/compileerror.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vexa::tools {

namespace {

using namespace Qt::Literals::StringLiterals;
using Token = SourceReader::Token;

const QString SorguColumn = u"SORGU"_s;
const QString SiraColumn = u"SIRA"_s;
const QString TipColumn = u"TIP"_s;
const QString AdlarColumn = u"ADLAR"_s;
const QString BaslikColumn = u"BASLIK"_s;
const QString XlTableColumn = u"XLTABLE"_s;
const QString XlKeyColumn = u"XLKEY"_s;
const QString XDefValueColumn = u"XDEFVALUE"_s;

/// The columns that the block's words give, never an attribute.
const QStringList &queryCompilerColumns()
{
    // The list goes along with each attribute of the query line and the condition lines. XLTABLE,
    // XLKEY, BASLIK and XDEFVALUE are not in it, so an attribute may set those.
    static const QStringList columns{SorguColumn, SiraColumn, TipColumn, AdlarColumn};
    return columns;
}

/// What a line's word after its names stands for besides its caption.
enum class LookedUp { Nothing, Table, TableAndColumn };

/// A kind of line: its word, how many edits it names and what it looks up.
struct QueryLineKind
{
    // The word serves twice: it is matched against the first token of a line and stored as the
    // row's TIP.
    const char *word;
    int fewestNames;
    int mostNames;
    LookedUp looks;
};

// A kind with mostNames 0 takes no names, and queryLineRow then refuses a caption and attributes
// too, so `column` stands alone on its line. A new kind that needs no special check takes just an
// entry here.
constexpr QueryLineKind QueryLineKinds[] = {
    {"date", 1, 2, LookedUp::Nothing},  {"lookup", 1, 2, LookedUp::TableAndColumn}, {"text", 1, 1, LookedUp::Nothing},
    {"whole", 1, 1, LookedUp::Nothing}, {"number", 1, 1, LookedUp::Nothing},     {"choice", 1, 1, LookedUp::Nothing},
    {"radio", 1, 1, LookedUp::Nothing}, {"check", 1, 1, LookedUp::Nothing},      {"free", 3, 3, LookedUp::Table},
    {"note", 1, 1, LookedUp::Nothing},  {"column", 0, 0, LookedUp::Nothing},
};

const QueryLineKind *queryLineKind(const QString &word)
{
    // The comparison is exact, so Date or DATE is an unknown kind.
    for (const QueryLineKind &kind : QueryLineKinds)
        if (word == QLatin1String(kind.word))
            return &kind;
    return nullptr;
}

QString queryLineKindWords()
{
    QStringList words;
    for (const QueryLineKind &kind : QueryLineKinds)
        words << QLatin1String(kind.word);
    return words.join(u", "_s);
}

/// The defaults a date line takes: the working date, or its year (the
/// first day, and on a range's second edit the last).
const QStringList &queryDateDefaults()
{
    static const QStringList words{u"TODAY"_s, u"YEAR"_s};
    return words;
}

DataRow queryRow(const SourceReader &reader, const QString &query, int line)
{
    DataRow row;
    row.where = reader.here();
    row.table = QLatin1String(QueryBlock::Table);
    row.form = DataRow::Form::Numbered;
    row.set(SorguColumn, query, row.where);
    // The query's own row passes 0 here, and checkNames and the row order rely on that number to
    // tell it from the condition lines.
    row.set(SiraColumn, QString::number(line), row.where);
    return row;
}

DataRow queryHeaderRow(const SourceReader &reader, const QList<Token> &header)
{
    // The size is a single word without blanks: 400x300 gives XWIDTH 400 and XHEIGHT 300, while
    // "400 x 300" falls apart into words that the loop refuses.
    static const QRegularExpression size(u"^([0-9]+)x([0-9]+)$"_s);
    const QString query = reader.checkedName(header.size() > 1 ? &header.at(1) : nullptr, u"query"_s);
    DataRow row = queryRow(reader, query, 0);
    reader.setValue(row, TipColumn, u"query"_s);
    for (qsizetype i = 2; i < header.size(); ++i) {
        const Token &t = header.at(i);
        // Caption, size and attributes may follow the query's name in any order, and each may be
        // left out.
        if (t.kind == Token::Kind::Quoted) {
            reader.setValue(row, BaslikColumn, t.text);
        } else if (const QRegularExpressionMatch m = size.match(t.text); t.kind == Token::Kind::Word && m.hasMatch()) {
            reader.setValue(row, u"XWIDTH"_s, m.captured(1));
            reader.setValue(row, u"XHEIGHT"_s, m.captured(2));
        } else if (t.kind == Token::Kind::Attribute) {
            reader.setAttribute(row, t, queryCompilerColumns());
        } else {
            reader.fail(u"malformed line: unexpected '%1' in the query line"_s.arg(t.text));
        }
    }
    return row;
}

/// The edits' names of a line, each once in its query.
QString queryLineNames(const SourceReader &reader, const Token *token, const QueryLineKind &kind, QSet<QString> &taken)
{
    static const QRegularExpression objectName(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    // A missing token arrives as a null pointer and gets the same message as one that is no word.
    // The code below reads the token, so fail must not return.
    if (!token || token->kind != Token::Kind::Word)
        reader.fail(u"malformed line: a %1 line names its edit first"_s.arg(QLatin1String(kind.word)));
    // The names are one word joined by commas, without blanks. The split keeps empty parts: "A,"
    // counts as two names for a date line, and the empty second one then fails the pattern. For a
    // date line A,B,C the message reads "a date line names 1 or 2 edits, not 3".
    const QStringList names = token->text.split(u',');
    if (names.size() < kind.fewestNames || names.size() > kind.mostNames)
        reader.fail(u"a %1 line names %2 edits, not %3"_s.arg(QLatin1String(kind.word))
                        .arg(kind.fewestNames == kind.mostNames ? QString::number(kind.mostNames)
                                                                : u"%1 or %2"_s.arg(kind.fewestNames).arg(kind.mostNames))
                        .arg(names.size()));
    for (const QString &name : names) {
        if (!objectName.match(name).hasMatch())
            reader.fail(u"invalid edit name '%1' (letters, digits and _)"_s.arg(name));
        // The set is shared by the lines of one block and filled name by name, so this catches a
        // repeat within a line (A,A) as well as one from an earlier line. Names that differ in
        // case count as different.
        if (taken.contains(name))
            reader.fail(u"the edit %1 is named twice in the query"_s.arg(name));
        taken.insert(name);
    }
    return token->text;
}

DataRow queryLineRow(const SourceReader &reader, const QList<Token> &tokens, const QString &query, int line,
                QSet<QString> &taken)
{
    const Token &first = tokens.first();
    // A quoted first token never names a kind, even if its text is one of the words. kind is
    // dereferenced right after the check, which again relies on fail not returning.
    const QueryLineKind *kind = first.kind == Token::Kind::Word ? queryLineKind(first.text) : nullptr;
    if (!kind)
        reader.fail(u"unknown query line '%1' (one of %2)"_s.arg(first.text, queryLineKindWords()));
    const QString word = QLatin1String(kind->word);
    DataRow row = queryRow(reader, query, line);
    reader.setValue(row, TipColumn, word);
    qsizetype i = 1;
    // The names have a fixed place after the kind's word; what follows them may come in any order.
    if (kind->mostNames > 0) {
        reader.setValue(row, AdlarColumn, queryLineNames(reader, i < tokens.size() ? &tokens.at(i) : nullptr, *kind, taken));
        ++i;
    }
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        const bool isWord = t.kind == Token::Kind::Word;
        // The branches test the token's kind together with the line's kind, so a token that is
        // valid on one line falls through to the last branch on another. A table word on a date
        // line ends there, for example.
        if (t.kind == Token::Kind::Quoted && kind->mostNames > 0) {
            reader.setValue(row, BaslikColumn, t.text);
        } else if (isWord && kind->looks == LookedUp::TableAndColumn && t.text.count(u'.') == 1) {
            // KART.KOD splits into the table KART and the column KOD. A word with no dot or with
            // two does not get here and is reported as unexpected instead.
            const QString table = t.text.section(u'.', 0, 0);
            const QString column = t.text.section(u'.', 1);
            if (!SourceReader::isIdentifier(table) || !SourceReader::isIdentifier(column))
                reader.fail(u"invalid lookup '%1': TABLE.COLUMN in upper case"_s.arg(t.text));
            reader.setValue(row, XlTableColumn, table);
            reader.setValue(row, XlKeyColumn, column);
        } else if (isWord && kind->looks == LookedUp::Table && SourceReader::isIdentifier(t.text)) {
            reader.setValue(row, XlTableColumn, t.text);
        } else if (t.kind == Token::Kind::Attribute && kind->mostNames > 0) {
            reader.setAttribute(row, t, queryCompilerColumns());
        } else {
            reader.fail(u"malformed line: unexpected '%1' in the %2 line"_s.arg(t.text, word));
        }
    }
    // The checks for what is missing follow the loop, since the parts may come in any order and
    // XLTABLE may also have come from an attribute.
    if (kind->looks == LookedUp::TableAndColumn && !row.columns.contains(XlTableColumn))
        reader.fail(u"a %1 line needs the TABLE.COLUMN it looks up"_s.arg(word));
    if (kind->looks == LookedUp::Table && !row.columns.contains(XlTableColumn))
        reader.fail(u"a %1 line needs the table whose columns it offers"_s.arg(word));
    if (word == QLatin1String("note") && !row.columns.contains(BaslikColumn))
        reader.fail(u"a note line needs its text"_s);
    // A date line without a default passes; only a value that is given must be one of the two
    // words, spelled in upper case.
    if (word == QLatin1String("date") && row.columns.contains(XDefValueColumn)
        && !queryDateDefaults().contains(row.text(XDefValueColumn)))
        reader.fail(u"a date line's XDEFVALUE is one of %1"_s.arg(queryDateDefaults().join(u", "_s)));
    return row;
}

QList<const DataRow *> queryRows(const SysdefModel &model)
{
    // The pointers lead into model.rows, so the result may be used only while the model stays
    // unchanged.
    QList<const DataRow *> rows;
    for (const DataRow &row : model.rows)
        if (row.table == QLatin1String(QueryBlock::Table))
            rows << &row;
    return rows;
}

} // namespace

void QueryBlock::parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model)
{
    const SourceLocation start = reader.here();
    const DataRow query = queryHeaderRow(reader, header);
    model.rows.append(query);
    const QString name = query.text(SorguColumn);
    // Starts empty for each block, which limits the rule of unique edit names to one query.
    QSet<QString> taken;
    QString trimmed;
    // Raised before each use, so the first condition line gets SIRA 1 and 0 stays with the query's
    // own row.
    int line = 0;
    while (reader.nextBlockLine(trimmed, u"query "_s + name, start))
        model.rows.append(queryLineRow(reader, reader.tokenize(trimmed, SourceReader::Punctuation::InWords), name, ++line, taken));
}

void QueryBlock::checkNames(const SysdefModel &model)
{
    QHash<QString, const DataRow *> queries;
    for (const DataRow *row : queryRows(model)) {
        // Only a query's own row defines it; the condition lines repeat its name by design. An
        // empty SIRA also converts to 0 and so counts as such a row.
        if (row->text(SiraColumn).toInt() != 0)
            continue;
        const QString name = row->text(SorguColumn);
        if (const DataRow *first = queries.value(name))
            throw CompileError(row->where,
                               u"query %1 is defined twice (first at %2)"_s.arg(name, first->where.textFrom(row->where)));
        queries.insert(name, row);
    }
}

QList<QueryBlock::Reference> QueryBlock::references(const SysdefModel &model)
{
    QList<Reference> found;
    for (const DataRow *row : queryRows(model)) {
        // Lines without a lookup table name nothing to check and drop out here.
        const QString table = row->text(XlTableColumn);
        if (table.isEmpty())
            continue;
        const QString who = u"query %1 line %2"_s.arg(row->text(SorguColumn), row->text(SiraColumn));
        const SourceLocation where = row->whereOf(XlTableColumn);
        // The column is empty when the row has no XLKEY, which the caller takes as a reference to
        // the table alone. A line `free A,B,C KART XDEFVALUE=KOD` yields two entries: KART alone,
        // and KART with the column KOD, each with the place of its own cell.
        found << Reference{where, who, table, row->text(XlKeyColumn)};
        // A free condition starts on the column its default names.
        if (row->text(TipColumn) == QLatin1String("free") && !row->text(XDefValueColumn).isEmpty())
            found << Reference{row->whereOf(XDefValueColumn), who, table, row->text(XDefValueColumn)};
    }
    return found;
}

} // namespace vexa::tools
