/*
 * Fills a sheet from a form design. fillSheet builds one Filler, whose run sorts the design's
 * items by section and hands each to fieldRow, which splits the item's SAHA at "+" and writes the
 * parts' values. Master cells come first, then detail blocks that insert rows, then group totals
 * and summary cells placed by the counts those blocks leave in m_inserted and m_written, so the
 * order of the items decides where later cells land. Values travel as CellValue: no value leaves
 * the sheet's cell alone, a double becomes a number and the rest becomes text.
 */
#include "printing/excel/excelfill.h"

#include "core/dictionary/valuelookup.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/text/amountwords.h"
#include "core/text/textroutines.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "printing/designs/formdesign.h"
#include "printing/engine/designwords.h"
#include "printing/excel/sheet.h"
#include "printing/text/rtfreader.h"

#include <QTime>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace vexa::printing {

namespace {

using platform::Dataset;
using platform::Field;
using platform::FieldType;
using platform::SqlCondition;

/// What a part writes: a double goes into a numeric cell, a text into a
/// text cell.
using CellValue = std::optional<QVariant>;

// Integer fields count too: field passes both kinds on as doubles, which write puts into numeric
// cells.
bool isNumeric(const Field &f)
{
    return f.type() == FieldType::Float || f.type() == FieldType::Integer;
}

// A limit of 0 or less means no limit.
QString cut(const QString &text, int limit)
{
    return limit > 0 ? text.left(limit) : text;
}

/// A number's text with "." as the decimal point and no trailing zeros.
QString numberText(double value)
{
    // Ten decimals put a point into the text, which stops the loop below from eating the zeros of
    // a whole number: 100 goes from "100.0000000000" to "100." and then "100".
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

/// A number cut to the length limit as its text would be: 1234.5 under a
/// limit of 3 is 123.
QVariant limitedNumber(double value, int limit)
{
    // The sign and the decimal point count towards the limit: -12.5 under a limit of 2 is cut to
    // "-1".
    return limit > 0 ? QVariant(cut(numberText(value), limit).toDouble()) : QVariant(value);
}

/// The text between the first "(" and the last ")" of a function part.
QString arguments(const QString &part)
{
    const qsizetype open = part.indexOf(QLatin1Char('('));
    const qsizetype close = part.lastIndexOf(QLatin1Char(')'));
    // Without a ")" behind the "(", the rest of the part is taken.
    return close > open ? part.mid(open + 1, close - open - 1) : part.mid(open + 1);
}

// Looks at the opening quote alone. Callers then drop the first and the last character, so a
// quoted part has to end with its quote.
bool quoted(const QString &part)
{
    return part.startsWith(QLatin1Char('"')) || part.startsWith(QLatin1Char('\''));
}

QString plainText(const QString &stored)
{
    // A memo may hold rich or plain text. Carriage returns are dropped so that "\n" alone breaks
    // the lines.
    QString text = isRtf(stored) ? rtfToPlainText(stored) : stored;
    return text.remove(QLatin1Char('\r'));
}

// Serves for a single run: m_inserted only grows and m_previous carries over from item to item.
class Filler
{
public:
    Filler(core::Session &session, const FormDesign &design, const ExcelData &data, Sheet &sheet, bool formatted)
        : m_session(session)
        , m_design(design)
        , m_data(data)
        , m_sheet(sheet)
        , m_formatted(formatted)
    {
    }

    void run()
    {
        // Sorts a copy, as the design is const. An empty DOKTIP comes before "H", "I" and "S", so
        // master cells are written before any row moves and summary cells after the last insertion
        // is counted. The stable sort keeps the design's order within a section, which the block
        // detection in fieldRow relies on.
        QList<FormDesignItem> items = m_design.items;
        std::stable_sort(items.begin(), items.end(), [](const FormDesignItem &a, const FormDesignItem &b) {
            return a.DOKTIP.trimmed().toUpper() < b.DOKTIP.trimmed().toUpper();
        });
        // Has to be known before the first detail pass, which may write a group subtotal into the
        // last detail column while it fills an earlier one.
        for (const FormDesignItem &item : std::as_const(items))
            if (item.DOKTIP.trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0)
                m_lastDetailColumn = std::max(m_lastDetailColumn, item.DIKEY);
        for (const FormDesignItem &item : std::as_const(items))
            fieldRow(item);
    }

private:
    // The named datasets are tried first, then the lines under detailName; an empty detailName
    // matches nothing. For a name that is not found, fieldRow skips the part.
    Dataset *dataset(const QString &name) const
    {
        for (const framework::NamedDataset &d : m_data.datasets)
            if (d.dataset && d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                return d.dataset;
        if (m_data.detail && !m_data.detailName.isEmpty()
            && m_data.detailName.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return m_data.detail;
        return nullptr;
    }

    QString address(int column, int row) const { return core::ExcelSutunHarfi(column) + QString::number(row); }

    void write(const QString &cell, const CellValue &value)
    {
        // Without a value the cell keeps what the sheet already holds; an empty text is still
        // written.
        if (!value)
            return;
        if (value->typeId() == QMetaType::Double)
            m_sheet.setNumber(cell, value->toDouble());
        else
            m_sheet.setText(cell, value->toString());
    }

    // A memo is turned into plain text before the cut, so the limit counts readable characters and
    // not markup. A number stays a number after its cut.
    CellValue field(Dataset &d, const QString &name, int limit) const
    {
        const Field &f = d.fieldByName(name.trimmed());
        if (isNumeric(f))
            return limitedNumber(f.asFloat(), limit);
        return cut(f.type() == FieldType::Memo ? plainText(f.asString()) : f.text(), limit);
    }

    // Used where a number becomes part of a text (IFNOTNULL, SUBSTR); no length limit applies.
    QString fieldText(Dataset &d, const QString &name) const
    {
        const Field &f = d.fieldByName(name.trimmed());
        return isNumeric(f) ? numberText(f.asFloat()) : f.text();
    }

    /// A master or summary cell's part; `words` says whether the time, the
    /// look-up and quoted texts are known.
    CellValue masterValue(const QString &part, Dataset *d, int limit, bool words) const
    {
        // Function names are matched in upper case, but arguments come from the part as written,
        // which keeps the case of quoted texts. The time, the look-up and quoted texts need no
        // dataset and so come before the check of `d`.
        const QString upper = part.toUpper();
        if (words && upper == QLatin1String("SAATNOW"))
            return QTime::currentTime().toString(QStringLiteral("HH:mm"));
        if (words && upper.startsWith(QLatin1String("SAHABUL(")))
            return lookUp(arguments(part));
        if (words && quoted(part))
            return part.mid(1, part.size() - 2);
        if (!d)
            return std::nullopt;
        const auto amount = [&](const QString &name) { return d->fieldByName(name.trimmed()).asFloat(); };
        // The bracket is part of each prefix, so "PARAYAZ(" does not catch "PARAYAZTL(". The
        // fraction is dropped here: 1234.75 is spelled out from "1234".
        if (upper.startsWith(QLatin1String("PARAYAZ("))) {
            const double value = amount(arguments(part));
            return value != 0 ? core::SayiYaziyla(QString::number(qint64(value))) : QStringLiteral("Sıfır");
        }
        static const QList<std::pair<QString, QString>> currencies{{QStringLiteral("PARAYAZYTL("), QStringLiteral("Ytl")},
                                                                   {QStringLiteral("PARAYAZTL("), QStringLiteral("Tl")},
                                                                   {QStringLiteral("PARAYAZEURO("), QStringLiteral("Euro")},
                                                                   {QStringLiteral("PARAYAZDOLAR("), QStringLiteral("Dolar")}};
        for (const auto &[prefix, currency] : currencies)
            if (upper.startsWith(prefix)) {
                const double value = amount(arguments(part));
                return value != 0 ? core::TutarYaziyla(value, core::AmountUnit::Write, currency) : QStringLiteral("Sıfır");
            }
        // A zero amount leaves the cell alone. Without a comma, both left and mid return the whole
        // argument, so the same field is tested and written.
        if (upper.startsWith(QLatin1String("IFNOTNULL("))) {
            const QString args = arguments(part);
            const qsizetype comma = args.indexOf(QLatin1Char(','));
            if (amount(args.left(comma)) == 0)
                return std::nullopt;
            const QString other = args.mid(comma + 1).trimmed();
            return quoted(other) ? other.mid(1, other.size() - 2) : fieldText(*d, other);
        }
        if (upper.startsWith(QLatin1String("ALLTRIM(")))
            return d->fieldByName(arguments(part).trimmed()).text().trimmed();
        if (upper.startsWith(QLatin1String("CARP("))) {
            const QString args = arguments(part);
            const qsizetype semicolon = args.indexOf(QLatin1Char(';'));
            // The arguments are parted by a semicolon because the factor may have a decimal comma:
            // CARP(FIYAT;1,18) with a FIYAT of 100 gives 118.
            QString factor = args.mid(semicolon + 1).trimmed();
            return amount(args.left(semicolon)) * factor.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        if (upper.startsWith(QLatin1String("SUBSTR("))) {
            const QStringList args = arguments(part).split(QLatin1Char(','));
            if (args.size() < 3)
                return std::nullopt;
            // The start counts from 1: SUBSTR(KOD,2,3) takes "BCD" out of "ABCDE". A start below 1
            // is read as 1.
            return fieldText(*d, args.at(0)).mid(std::max(0, args.at(1).trimmed().toInt() - 1), args.at(2).trimmed().toInt());
        }
        return field(*d, part, limit);
    }

    /// SAHABUL(table, expression): the value of the row the master names
    /// under the key the table's subsystem registered (the device of a
    /// ticket by its SISNO), else the table's first row's; the look-up
    /// checks both names.
    QString lookUp(const QString &args) const
    {
        const qsizetype comma = args.indexOf(QLatin1Char(','));
        const QString table = args.left(comma).trimmed().toUpper();
        const QString expression = args.mid(comma + 1).trimmed().toUpper();
        SqlCondition condition;
        const LookupKey *key = m_session.registry().part<DesignWords>().lookupKey(table, DesignSection::EveryPage);
        // The key's column serves twice, as the field read from the master and as the column
        // compared in the table. Without a key or a master the condition stays empty.
        if (key && m_data.master)
            condition = SqlCondition::equals(key->column, m_data.master->fieldByName(key->column).asString());
        return core::DegerAl(m_session, table, expression, condition);
    }

    // DETSIRA is the row's place in the block, from 1; `written` also counts group heading and
    // subtotal rows. CARP is the one function known here, and any other part is read as a field
    // name.
    CellValue detailValue(const QString &part, Dataset &d, int limit, int written) const
    {
        const QString upper = part.toUpper();
        if (upper == QLatin1String("DETSIRA"))
            return limitedNumber(written + 1, limit);
        if (upper.startsWith(QLatin1String("CARP(")))
            return masterValue(part, &d, limit, false);
        return field(d, part, limit);
    }

    /// The stored rich text a detail part writes: a stock card's
    /// description (XSTOKDETAY, 2, 3) or a memo field of the lines.
    std::optional<QString> richSource(const QString &part, Dataset &d) const
    {
        // What follows the ten letters of "XSTOKDETAY" picks the column: XSTOKDETAY2 reads
        // STOKDETAY2, and the bare word reads STOKDETAY.
        const QString upper = part.toUpper();
        if (upper == QLatin1String("XSTOKDETAY") || upper == QLatin1String("XSTOKDETAY2")
            || upper == QLatin1String("XSTOKDETAY3"))
            return core::DegerAl(m_session, QStringLiteral("STOK"), QStringLiteral("STOKDETAY") + upper.mid(10),
                                 SqlCondition::equals(QStringLiteral("STOKKOD"),
                                                      d.fieldByName(QStringLiteral("STOKKOD")).asString()));
        // The part need not be a field here: DETSIRA or a CARP part finds none and falls through
        // to detailValue.
        if (const Field *f = d.findField(part); f && f->type() == FieldType::Memo)
            return f->asString();
        return std::nullopt;
    }

    /// A rich text's lines into a wrapping cell, each run in its format
    /// when the firm keeps the formatting, else the cell's own.
    void writeRich(const QString &cell, const QString &stored)
    {
        QList<TextRun> runs;
        if (m_formatted && isRtf(stored)) {
            const RtfText text = readRtf(stored);
            for (qsizetype p = 0; p < text.size(); ++p) {
                for (const RtfRun &r : text.at(p).runs) {
                    TextRun run;
                    // U+2028 is a line break within a paragraph; the cell knows only "\n".
                    run.text = QString(r.text).replace(QChar(0x2028), QLatin1Char('\n'));
                    run.font = r.format.font;
                    // Sizes come in half points: 21 is 10.5 points.
                    run.points = r.format.halfPoints / 2.0;
                    run.bold = r.format.bold;
                    run.italic = r.format.italic;
                    run.underline = r.format.underline;
                    run.color = r.format.color;
                    runs << run;
                }
                if (p + 1 < text.size()) {
                    // A break is added to the end of the run before it, so an empty first
                    // paragraph needs a run of its own to carry it. The last paragraph gets no
                    // break.
                    if (runs.isEmpty())
                        runs << TextRun();
                    runs.last().text += QLatin1Char('\n');
                }
            }
        } else {
            TextRun plain;
            plain.text = plainText(stored);
            runs << plain;
        }
        m_sheet.setRichText(cell, runs);
    }

    void fieldRow(const FormDesignItem &item)
    {
        // An item without a row is left before m_previous is set, so it does not end the current
        // block.
        if (item.YATAY < 1)
            return;
        const int column = item.DIKEY + m_design.master.XLEFT;
        const int row = item.YATAY + m_design.master.XTOP;
        const QString section = item.DOKTIP.trimmed().toUpper();
        QString name = item.DOSYA.trimmed();
        // GECFAT is replaced by the lines' own name, so its items count as part of the lines'
        // block when they stand next to it.
        const bool unitPrices = name.compare(QLatin1String("GECFAT"), Qt::CaseInsensitive) == 0;
        if (unitPrices)
            name = m_data.detailName;
        // Every part of one row writes the same cells: the first detail pass
        // of a new block inserts its rows, the others reuse them.
        bool newBlock = name.compare(m_previous, Qt::CaseInsensitive) != 0;
        for (QString part : item.SAHA.split(QLatin1Char('+'))) {
            part = part.trimmed();
            if (part.isEmpty())
                continue;
            // newBlock stays as it is, because this pass inserts no rows and a later part may
            // still have to open the block.
            if (unitPrices && part.compare(QLatin1String("mbirfiyat"), Qt::CaseInsensitive) == 0) {
                unitPricePass(column, row, item.BOY, newBlock);
                continue;
            }
            const QString upper = part.toUpper();
            const bool word = upper == QLatin1String("SAATNOW") || upper.startsWith(QLatin1String("SAHABUL(")) || quoted(part);
            Dataset *d = word ? nullptr : dataset(name);
            if (!word && !d)
                continue;
            if (section.isEmpty()) {
                write(address(column, row), masterValue(part, d, item.BOY, true));
            } else if (section == QLatin1String("H")) {
                if (d)
                    detailPass(*d, name, part, column, row, item.BOY, newBlock);
                // The item's other parts write over the rows that now exist and must not insert
                // them again.
                newBlock = false;
            } else if (section == QLatin1String("I")) {
                groupTotal(name, column, row);
            } else if (section == QLatin1String("S")) {
                // With 4 rows inserted, a summary cell placed at row 20 is written to row 23.
                // Words are not known in this section, so a quoted text writes nothing.
                write(address(column, row + m_inserted - 1), masterValue(part, d, item.BOY, false));
            }
        }
        m_previous = name;
    }

    // Writes one cell per line of the detail dataset and inserts nothing. The price is multiplied
    // by its rate unless the rate is 0: a FIYAT of 10 at a DOVKUR of 32.5 gives 325.
    void unitPricePass(int column, int row, int limit, bool newBlock)
    {
        Dataset *d = m_data.detail;
        if (!d || !d->isActive())
            return;
        // Beside the lines' block when it is the current one.
        const int base = newBlock ? m_inserted : m_blockBase;
        m_written = 0;
        for (d->first(); !d->eof(); d->next()) {
            const double rate = d->fieldByName(QStringLiteral("DOVKUR")).asFloat();
            const double price = d->fieldByName(QStringLiteral("FIYAT")).asFloat();
            write(address(column, row + m_written + base), limitedNumber(rate != 0 ? price * rate : price, limit));
            ++m_written;
        }
        d->first();
    }

    void detailPass(Dataset &d, const QString &name, const QString &part, int column, int row, int limit, bool newBlock)
    {
        if (!d.isActive())
            return;
        // The base stays fixed for the block's later passes although m_inserted grows after this
        // one. A block of 3 lines at row 10 fills rows 10 to 12 and inserts 2, so a next block
        // designed at row 15 starts at row 17.
        if (newBlock)
            m_blockBase = m_inserted;
        const bool quotationLines = name.compare(QLatin1String("tekhar"), Qt::CaseInsensitive) == 0;
        m_written = 0;
        m_group.clear();
        m_groupSubtotal = 0;
        d.first();
        while (!d.eof()) {
            int r = row + m_written + m_blockBase;
            // The first line takes the design's own row; each further one gets a new row before
            // anything is written to it.
            if (newBlock && m_written >= 1)
                m_sheet.insertRow(r);
            if (quotationLines) {
                const QString group = d.fieldByName(QStringLiteral("MAHAL")).asString();
                // A change of group uses up rows but not the record: `continue` comes back to the
                // same line. Lines of 100 and 50 in group A and 70 in B, from row 10, give heading
                // A in 10, lines in 11 and 12, subtotal 150 in 13, an empty row 14, heading B in
                // 15 and its line in 16.
                if (group.toUpper() != m_group.toUpper()) {
                    // With no subtotal open the heading can be written; otherwise the finished
                    // group's subtotal goes first, and the heading follows on the next turn of the
                    // loop.
                    if (m_groupSubtotal <= 0) {
                        m_sheet.setText(address(m_design.master.XLEFT + 1, r), group);
                        m_group = group;
                    } else {
                        m_sheet.setNumber(address(m_design.master.XLEFT + m_lastDetailColumn, r), m_groupSubtotal);
                        m_groupSubtotal = 0;
                        ++m_written;
                        // The empty row below the subtotal, which the second count of m_written
                        // then steps over.
                        if (newBlock)
                            m_sheet.insertRow(row + m_written + m_blockBase);
                    }
                    ++m_written;
                    continue;
                }
                // The last group's sum is still held when the loop ends, for groupTotal to write.
                m_groupSubtotal += d.fieldByName(QStringLiteral("NETTUTAR")).asFloat();
            }
            if (const std::optional<QString> rich = richSource(part, d))
                writeRich(address(column, r), *rich);
            else
                write(address(column, r), detailValue(part, d, limit, m_written));
            ++m_written;
            d.next();
        }
        // One less than the rows written, since the first was already in the design. An empty
        // dataset inserts nothing.
        if (newBlock && m_written > 0)
            m_inserted += m_written - 1;
        d.first();
    }

    // Writes the sum of the last group, which no change of group has closed. It reads m_written
    // and m_groupSubtotal as the latest detail pass left them, so it has to follow that pass.
    void groupTotal(const QString &name, int column, int row)
    {
        if (name.compare(QLatin1String("tekhar"), Qt::CaseInsensitive) != 0 || m_groupSubtotal <= 0)
            return;
        const int r = row + m_written + m_inserted;
        m_sheet.setNumber(address(column, r), m_groupSubtotal);
        // Cleared so that a further part or "I" item does not write the sum again.
        m_groupSubtotal = 0;
        // Inserting at the total's own row moves the total down to r + 1 and leaves an empty row
        // above it.
        m_sheet.insertRow(r);
        ++m_written;
        ++m_inserted;
    }

    core::Session &m_session;
    const FormDesign &m_design;
    const ExcelData &m_data;
    Sheet &m_sheet;
    bool m_formatted;
    // Largest DIKEY of the "H" items, before XLEFT is added.
    int m_lastDetailColumn = 0;
    // Rows inserted into the sheet so far, by all blocks together.
    int m_inserted = 0;
    // Rows the current pass has filled or stepped over, headings and subtotals included.
    int m_written = 0;
    // The value of m_inserted when the current block began.
    int m_blockBase = 0;
    // Dataset name of the item before; a different name starts a new block.
    QString m_previous;
    QString m_group;
    double m_groupSubtotal = 0;
};

} // namespace

// Leaves the filled sheet unsaved; saving is up to the caller.
void fillSheet(core::Session &session, const FormDesign &design, const ExcelData &data, Sheet &sheet)
{
    Filler(session, design, data, sheet, data.keepTextFormat).run();
}

} // namespace vexa::printing
