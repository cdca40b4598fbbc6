/*
 * Turns a `design` block into rows for one table and later numbers them. The block's own line
 * becomes the header row, and each further line becomes an item row that copies code, number and
 * kind from that finished header, so the header is built first. Rows leave parse with the form
 * Numbered and without a RAPHARNO; assignKeys fills it in. It has to run once the model holds the
 * rows of the last source, because a number it gives must lie above those written by hand.
 */
#include "tools/sysdef/designblock.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vexa::tools {

namespace {

using Token = SourceReader::Token;

const QString NumberColumn = QStringLiteral("RAPHARNO");

/// The columns of the header row that the block line gives or the compiler
/// numbers; an item row also repeats the design's kind.
const QStringList &headerColumns()
{
    // SECDIZ is left out because a design line may give it as an attribute; headerRow then keeps
    // it in place of the kind read from the code.
    static const QStringList columns{NumberColumn, QStringLiteral("RKODU"), QStringLiteral("RAPNO"), QStringLiteral("SECTIP")};
    return columns;
}

const QStringList &itemColumns()
{
    // SECDIZ is listed here because an item copies it from its header; a line with a kind of its
    // own could disagree with its design.
    static const QStringList columns{NumberColumn, QStringLiteral("RKODU"), QStringLiteral("RAPNO"), QStringLiteral("SECDIZ")};
    return columns;
}

/// The kind that a design code's prefix names: "L_" list, "F_" form, "R_"
/// report.
QString kindOfCode(const QString &code)
{
    // The match is case-sensitive and includes the underscore: L_KART gives "L", while LKART and
    // l_KART give an empty string, which headerRow reads as no kind.
    for (const char *kind : {"L", "F", "R"})
        if (code.startsWith(QLatin1String(kind) + QLatin1Char('_')))
            return QLatin1String(kind);
    return {};
}

DataRow designRow(const SourceReader &reader, const QString &code, const QString &number)
{
    DataRow row;
    row.where = reader.here();
    row.table = QLatin1String(DesignBlock::Table);
    row.form = DataRow::Form::Numbered;
    row.set(QStringLiteral("RKODU"), code, row.where);
    row.set(QStringLiteral("RAPNO"), number, row.where);
    return row;
}

DataRow headerRow(const SourceReader &reader, const QList<Token> &header)
{
    static const QRegularExpression numberPattern(QStringLiteral("^[0-9]{2}$"));
    const QString code = reader.checkedName(header.size() > 1 ? &header.at(1) : nullptr, QStringLiteral("design"));
    // Tokens 0 and 1 are `design` and the code. The optional number can stand only at 2 and needs
    // two digits, so a 7 there, or a 02 after the caption, ends in the fail of the loop below.
    qsizetype i = 2;
    QString number = QStringLiteral("01");
    if (i < header.size() && header.at(i).kind == Token::Kind::Word && numberPattern.match(header.at(i).text).hasMatch())
        number = header.at(i++).text;
    DataRow row = designRow(reader, code, number);
    row.set(QStringLiteral("SECTIP"), QStringLiteral("M"), row.where);
    for (; i < header.size(); ++i) {
        const Token &t = header.at(i);
        if (t.kind == Token::Kind::Quoted)
            reader.setValue(row, QStringLiteral("SADI"), t.text);
        else if (t.kind == Token::Kind::Attribute)
            reader.setAttribute(row, t, headerColumns());
        else
            reader.fail(QStringLiteral("malformed line: unexpected '%1' in the design line").arg(t.text));
    }
    // This waits until the loop is done, since SECDIZ= may stand at any place after the code.
    if (!row.columns.contains(QStringLiteral("SECDIZ"))) {
        const QString kind = kindOfCode(code);
        if (kind.isEmpty())
            reader.fail(QStringLiteral("design %1 needs SECDIZ=: its code begins with none of L_, F_, R_").arg(code));
        reader.setValue(row, QStringLiteral("SECDIZ"), kind);
    }
    // The engines find a code's design by DEFRAP "E" when no number is given.
    if (!row.columns.contains(QStringLiteral("DEFRAP")) && number == QLatin1String("01"))
        reader.setValue(row, QStringLiteral("DEFRAP"), QStringLiteral("E"));
    return row;
}

DataRow designItemRow(const SourceReader &reader, const QList<Token> &tokens, const DataRow &header)
{
    DataRow row = designRow(reader, header.text(QStringLiteral("RKODU")), header.text(QStringLiteral("RAPNO")));
    row.set(QStringLiteral("SECDIZ"), header.value(QStringLiteral("SECDIZ")), row.where);
    const Token &first = tokens.first();
    if (first.kind != Token::Kind::Word && first.kind != Token::Kind::Quoted)
        reader.fail(QStringLiteral("malformed line: a design line begins with its field (SAHA), quoted when it has blanks"));
    reader.setValue(row, QStringLiteral("SAHA"), first.text);
    qsizetype i = 1;
    // A quoted token counts as the caption only directly after the field; further on, the loop
    // refuses it.
    if (i < tokens.size() && tokens.at(i).kind == Token::Kind::Quoted)
        reader.setValue(row, QStringLiteral("SADI"), tokens.at(i++).text);
    for (; i < tokens.size(); ++i) {
        if (tokens.at(i).kind != Token::Kind::Attribute)
            reader.fail(QStringLiteral("malformed line: unexpected '%1' after the field and its caption")
                            .arg(tokens.at(i).text));
        reader.setAttribute(row, tokens.at(i), itemColumns());
    }
    return row;
}

} // namespace

void DesignBlock::parse(SourceReader &reader, const QList<SourceReader::Token> &header, SysdefModel &model)
{
    const SourceLocation start = reader.here();
    // A local copy, not a reference into model.rows: the appends below may move the stored rows
    // while the items still read from the header.
    const DataRow headRow = headerRow(reader, header);
    model.rows.append(headRow);
    const QString block = QStringLiteral("design %1 %2")
                              .arg(headRow.text(QStringLiteral("RKODU")), headRow.text(QStringLiteral("RAPNO")));
    QString trimmed;
    while (reader.nextBlockLine(trimmed, block, start))
        model.rows.append(designItemRow(reader, reader.tokenize(trimmed, SourceReader::Punctuation::InWords), headRow));
}

void DesignBlock::assignKeys(SysdefModel &model)
{
    // Two passes, since a hand-numbered row may stand after a block row in the sources. With 10
    // and 40 written by hand, the block rows get 41, 42 and so on; with none they start at 1. A
    // text that is no number reads as 0 and leaves the maximum alone.
    qint64 last = 0;
    for (const DataRow &row : std::as_const(model.rows))
        if (row.table == QLatin1String(Table) && row.form != DataRow::Form::Numbered)
            last = std::max(last, qint64(QLocale::c().toDouble(row.text(NumberColumn))));
    for (DataRow &row : model.rows)
        if (row.table == QLatin1String(Table) && row.form == DataRow::Form::Numbered)
            row.set(NumberColumn, QString::number(++last), row.where);
}

} // namespace vexa::tools
