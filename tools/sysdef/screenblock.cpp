/*
 * Turns one `screen` block into numbered data rows: the block's own line becomes the form row,
 * each further line an item row, and they reach the model in source order. parse() checks the
 * object code first, because the form row and the items all carry it in XOBJ. Both row builders
 * start from screenRow(), sort the tokens of their line into columns by kind and spelling, and
 * fill in defaults last, so that what the line says wins. A token that fits nowhere is reported
 * through the reader's fail().
 */
#include "tools/sysdef/screenblock.h"

#include <QMap>
#include <QRegularExpression>

namespace vexa::tools {

namespace {

using Token = SourceReader::Token;

/// The columns that the block numbers itself.
const QStringList &screenCompilerColumns()
{
    static const QStringList columns{QStringLiteral("XOBJ"), QStringLiteral("XITM")};
    return columns;
}

/// The item kinds, as the screen designer writes XTYP, and whether the item
/// shows a field of the form's dataset (the others show a caption).
const QMap<QString, bool> &itemKinds()
{
    // value() gives false for a word it does not know, the same as for a caption item, so
    // screenItemRow asks contains() before it trusts the flag. The map is sorted, so the error
    // message lists the kinds alphabetically.
    static const QMap<QString, bool> kinds{
        {QStringLiteral("label"), false},  {QStringLiteral("button"), false}, {QStringLiteral("dbedit"), true},
        {QStringLiteral("dbledit"), true}, {QStringLiteral("dbcedit"), true}, {QStringLiteral("dblabel"), true},
        {QStringLiteral("dbchkbx"), true}, {QStringLiteral("dbimage"), true}, {QStringLiteral("dbmemo"), true},
        {QStringLiteral("dbtime"), true},  {QStringLiteral("dbtkbar"), true},
    };
    return kinds;
}

/// The sub-kinds of a dbedit item (XITMTIP) by their words.
const QMap<QString, QString> &editKinds()
{
    // screenItemRow tries isIdentifier() before it looks here or in flagColumns(). A new word in
    // either map must therefore fail that test, or it would be taken for the item's field.
    static const QMap<QString, QString> kinds{{QStringLiteral("date"), QStringLiteral("D")},
                                              {QStringLiteral("number"), QStringLiteral("F")},
                                              {QStringLiteral("password"), QStringLiteral("P")},
                                              {QStringLiteral("mail"), QStringLiteral("Eee")},
                                              {QStringLiteral("web"), QStringLiteral("Www")}};
    return kinds;
}

/// The item's flags by their words; an item without the word has "H".
const QMap<QString, QString> &flagColumns()
{
    static const QMap<QString, QString> flags{{QStringLiteral("key"), QStringLiteral("XINDEX")},
                                              {QStringLiteral("required"), QStringLiteral("XNULL")},
                                              {QStringLiteral("readonly"), QStringLiteral("XREADONLY")}};
    return flags;
}

/// "LEFT,TOP" or "WIDTHxHEIGHT" as the row's geometry; false for another word.
bool readGeometry(const SourceReader &reader, DataRow &row, const QString &word)
{
    // Only the position may be negative: "-4,10" gives XLEFT "-4" and XTOP "10", while "200x21"
    // gives XWIDTH "200" and XHEIGHT "21". Both patterns are anchored, so a word with anything
    // left over sets no column and the caller reports it.
    static const QRegularExpression position(QStringLiteral("^(-?[0-9]+),(-?[0-9]+)$"));
    static const QRegularExpression size(QStringLiteral("^([0-9]+)x([0-9]+)$"));
    if (const QRegularExpressionMatch m = position.match(word); m.hasMatch()) {
        reader.setValue(row, QStringLiteral("XLEFT"), m.captured(1));
        reader.setValue(row, QStringLiteral("XTOP"), m.captured(2));
        return true;
    }
    if (const QRegularExpressionMatch m = size.match(word); m.hasMatch()) {
        reader.setValue(row, QStringLiteral("XWIDTH"), m.captured(1));
        reader.setValue(row, QStringLiteral("XHEIGHT"), m.captured(2));
        return true;
    }
    return false;
}

DataRow screenRow(const SourceReader &reader, const QString &objkod, const QString &itm)
{
    DataRow row;
    row.where = reader.here();
    row.table = QLatin1String(ScreenBlock::Table);
    row.form = DataRow::Form::Numbered;
    row.set(QStringLiteral("XOBJ"), objkod, row.where);
    row.set(QStringLiteral("XITM"), itm, row.where);
    return row;
}

DataRow formRow(const SourceReader &reader, const QList<Token> &header, const QString &objkod)
{
    DataRow row = screenRow(reader, objkod, QStringLiteral("0000"));
    // Tokens 0 and 1 are `screen` and the object code, which parse() has already checked. The rest
    // may come in any order, since each is recognised by its kind or form and not by its place.
    for (qsizetype i = 2; i < header.size(); ++i) {
        const Token &t = header.at(i);
        if (t.kind == Token::Kind::Quoted)
            reader.setValue(row, QStringLiteral("XOBJNAME"), t.text);
        else if (t.kind == Token::Kind::Word && SourceReader::isIdentifier(t.text))
            reader.setValue(row, QStringLiteral("XTABLE"), t.text);
        else if (t.kind == Token::Kind::Attribute)
            reader.setAttribute(row, t, screenCompilerColumns());
        else if (t.kind != Token::Kind::Word || !readGeometry(reader, row, t.text))
            reader.fail(QStringLiteral("malformed line: unexpected '%1' in the screen line").arg(t.text));
    }
    // The default waits until the whole line is read, so an XTAB given as an attribute is kept.
    // The form's "0" sorts before the items, whose defaults start at 1.
    if (!row.columns.contains(QStringLiteral("XTAB")))
        reader.setValue(row, QStringLiteral("XTAB"), QStringLiteral("0"));
    return row;
}

DataRow screenItemRow(const SourceReader &reader, const QList<Token> &tokens, const QString &objkod, int item)
{
    const Token &first = tokens.first();
    const QString kind = first.text;
    if (first.kind != Token::Kind::Word || !itemKinds().contains(kind))
        reader.fail(QStringLiteral("unknown screen item '%1' (one of %2)")
                        .arg(kind, itemKinds().keys().join(QLatin1String(", "))));
    const bool bound = itemKinds().value(kind);
    // The number is padded to four digits, so item 7 becomes "0007" and item 12 "0012". Four is a
    // minimum width: item 10000 would get five digits.
    DataRow row = screenRow(reader, objkod, QStringLiteral("%1").arg(item, 4, 10, QLatin1Char('0')));
    reader.setValue(row, QStringLiteral("XTYP"), kind);
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        const bool word = t.kind == Token::Kind::Word;
        if (t.kind == Token::Kind::Quoted) {
            if (bound)
                reader.fail(QStringLiteral("a %1 item shows its field, not a caption").arg(kind));
            reader.setValue(row, QStringLiteral("XITMSAY"), t.text);
        } else if (word && SourceReader::isIdentifier(t.text)) {
            if (!bound)
                reader.fail(QStringLiteral("a %1 item shows a caption, not a field").arg(kind));
            reader.setValue(row, QStringLiteral("XITMGET"), t.text);
        } else if (word && editKinds().contains(t.text)) {
            if (kind != QLatin1String("dbedit"))
                reader.fail(QStringLiteral("'%1' is a kind of dbedit, not of %2").arg(t.text, kind));
            reader.setValue(row, QStringLiteral("XITMTIP"), editKinds().value(t.text));
        } else if (word && flagColumns().contains(t.text)) {
            reader.setValue(row, flagColumns().value(t.text), QStringLiteral("E"));
        } else if (t.kind == Token::Kind::Attribute) {
            reader.setAttribute(row, t, screenCompilerColumns());
        } else if (!word || !readGeometry(reader, row, t.text)) {
            reader.fail(QStringLiteral("malformed line: unexpected '%1' in the %2 item").arg(t.text, kind));
        }
    }
    // The field may stand anywhere after the kind, so its absence shows only once all tokens are
    // read. Captions have no such check: a label or button may go without one.
    if (bound && !row.columns.contains(QStringLiteral("XITMGET")))
        reader.fail(QStringLiteral("a %1 item needs its field").arg(kind));
    // Iterating a QMap yields its values, here the column names XINDEX, XREADONLY and XNULL. Each
    // item row thus states all three flags, "E" where the word was given and "H" otherwise.
    for (const QString &flag : flagColumns())
        if (!row.columns.contains(flag))
            reader.setValue(row, flag, QStringLiteral("H"));
    if (!row.columns.contains(QStringLiteral("XTAB")))
        reader.setValue(row, QStringLiteral("XTAB"), QString::number(item));
    return row;
}

} // namespace

void ScreenBlock::parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model)
{
    static const QRegularExpression objectCode(QStringLiteral("^[0-9A-Z]{4}$"));
    const SourceLocation start = reader.here();
    if (header.size() < 2 || header.at(1).kind != Token::Kind::Word || !objectCode.match(header.at(1).text).hasMatch())
        reader.fail(QStringLiteral("malformed line: a screen begins with its four-character object code, e.g. screen 0027"));
    const QString objkod = header.at(1).text;
    model.rows.append(formRow(reader, header, objkod));
    QString trimmed;
    int item = 0;
    // The item count is raised before use, so the first item is 1 and "0000" stays with the form
    // row. InWords keeps a position such as "10,20" in one token, which readGeometry needs.
    while (reader.nextBlockLine(trimmed, QStringLiteral("screen ") + objkod, start))
        model.rows.append(screenItemRow(reader, reader.tokenize(trimmed, SourceReader::Punctuation::InWords), objkod, ++item));
}

} // namespace vexa::tools
