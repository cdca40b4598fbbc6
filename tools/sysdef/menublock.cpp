/*
 * Reads menu rows that are named by digit codes and builds the ID tree from those codes. parse
 * turns each line into a row without ID or parent, so lines may come in any order and a child may
 * stand before its parent. assignKeys then works on the whole model: it collects and checks the
 * codes, gives the missing IDs, and last looks up each parent by its code. It must run after the
 * last menu row is in the model, or a parent that comes later would be reported as missing.
 */
#include "tools/sysdef/menublock.h"

#include "tools/sysdef/compileerror.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace vexa::tools {

namespace {

using Token = SourceReader::Token;

const QString IdColumn = QStringLiteral("ID");
const QString ParentColumn = QStringLiteral("PARENT_ID");
const QString CodeColumn = QStringLiteral("MENU_SIRA");
const QString CaptionColumn = QStringLiteral("MENU_ADI");
const QString RightColumn = QStringLiteral("MENU_DEFINE");
/// The caption and right code that mark a separator line.
const QString Separator = QStringLiteral("-");
const QString SeparatorRight = QStringLiteral("MENU_SEPARATOR");

const QStringList &menuCompilerColumns()
{
    static const QStringList columns{IdColumn, ParentColumn, CodeColumn};
    return columns;
}

bool isMenuCode(const QString &code)
{
    // One to four pairs of digits: 01 and 010203 match, while 1, 012 and a code of ten digits do
    // not. The even length is what lets assignKeys cut off one pair to reach the parent.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}(?:[0-9]{2}){0,3}$"));
    return pattern.match(code).hasMatch();
}

QString malformedCode(const QString &code)
{
    return QStringLiteral("malformed menu code '%1': two, four, six or eight digits").arg(code);
}

DataRow menuRow(const SourceReader &reader, const QList<Token> &tokens)
{
    const Token &first = tokens.first();
    if (first.kind != Token::Kind::Word || !isMenuCode(first.text))
        reader.fail(malformedCode(first.text));
    DataRow row;
    row.where = reader.here();
    row.table = QLatin1String(MenuBlock::Table);
    row.form = DataRow::Form::Numbered;
    row.set(CodeColumn, first.text, row.where);
    qsizetype i = 1;
    // The only unquoted caption is a bare -. Any other word here fails, so a right code after a
    // forgotten caption is not taken for the caption.
    if (i < tokens.size() && (tokens.at(i).kind == Token::Kind::Quoted || tokens.at(i).isWord("-")))
        reader.setValue(row, CaptionColumn, tokens.at(i++).text);
    else
        reader.fail(QStringLiteral("menu row %1 needs its caption, or - for a separator").arg(first.text));
    if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Word)
        reader.setValue(row, RightColumn, reader.checkedName(&tokens.at(i++), QStringLiteral("right")));
    for (; i < tokens.size(); ++i) {
        if (tokens.at(i).kind != Token::Kind::Attribute)
            reader.fail(QStringLiteral("malformed line: unexpected '%1' in menu row %2").arg(tokens.at(i).text, first.text));
        reader.setAttribute(row, tokens.at(i), menuCompilerColumns());
    }
    // Checked after the attributes, because MENU_DEFINE= can also give the right code. A separator
    // that names a right code keeps it.
    if (!row.columns.contains(RightColumn)) {
        if (row.text(CaptionColumn) != Separator)
            reader.fail(QStringLiteral("menu row %1 needs its right code (MENU_DEFINE)").arg(first.text));
        reader.setValue(row, RightColumn, SeparatorRight);
    }
    return row;
}

} // namespace

void MenuBlock::parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model)
{
    const SourceLocation start = reader.here();
    if (header.size() > 1)
        reader.fail(QStringLiteral("malformed line: nothing follows menu; each row gives its own code"));
    QString trimmed;
    while (reader.nextBlockLine(trimmed, QStringLiteral("menu"), start))
        model.rows.append(menuRow(reader, reader.tokenize(trimmed, SourceReader::Punctuation::InWords)));
}

void MenuBlock::assignKeys(SysdefModel &model)
{
    // Positions are kept instead of pointers, since writing through model.rows may detach the
    // list; no row is added or removed here, so they stay valid.
    QList<qsizetype> menuRows;
    QHash<QString, qsizetype> byCode;
    qint64 last = 0;
    for (qsizetype i = 0; i < model.rows.size(); ++i) {
        const DataRow &row = model.rows.at(i);
        if (row.table != QLatin1String(Table))
            continue;
        menuRows << i;
        if (row.form != DataRow::Form::Numbered)
            last = std::max(last, row.text(IdColumn).toLongLong());
        // A row without a code takes no part in the tree, but its ID has already counted towards
        // the maximum above.
        const QString code = row.text(CodeColumn);
        if (code.isEmpty())
            continue;
        if (!isMenuCode(code))
            throw CompileError(row.whereOf(CodeColumn), malformedCode(code));
        if (byCode.contains(code))
            throw CompileError(row.where, QStringLiteral("menu code %1 is given twice (first at %2)")
                                              .arg(code, model.rows.at(byCode.value(code)).where.textFrom(row.where)));
        byCode.insert(code, i);
    }
    // Every ID must be set before the first parent is looked up: a child that stands before its
    // parent would otherwise copy an empty ID.
    for (const qsizetype i : std::as_const(menuRows))
        if (model.rows.at(i).form == DataRow::Form::Numbered)
            model.rows[i].set(IdColumn, QString::number(++last), model.rows.at(i).where);
    for (const qsizetype i : std::as_const(menuRows)) {
        DataRow &row = model.rows[i];
        const QString code = row.text(CodeColumn);
        if (code.isEmpty())
            continue;
        // With 7 as the highest written ID, the block rows 01 and 0102 get the IDs 8 and 9. For
        // 0102 the code without its last pair is 01, so its PARENT_ID becomes 8, while 01 itself
        // keeps -1.
        QString parentId = QStringLiteral("-1");
        if (code.size() > 2) {
            const QString parentCode = code.chopped(2);
            if (!byCode.contains(parentCode))
                throw CompileError(row.where, QStringLiteral("menu row %1 has no parent: no menu row has the code %2")
                                                  .arg(code, parentCode));
            parentId = model.rows.at(byCode.value(parentCode)).text(IdColumn);
        }
        // Rows of the other forms go through the parent check above but keep the PARENT_ID they
        // were written with.
        if (row.form == DataRow::Form::Numbered)
            row.set(ParentColumn, parentId, row.where);
    }
}

} // namespace vexa::tools
