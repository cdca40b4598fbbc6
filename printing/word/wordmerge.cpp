/*
 * Turns a template into a finished document in two passes over the same WordDocument. The bookmark
 * pass writes single values from each dataset's current record; the table pass then repeats the
 * template rows and writes one value per record. Both split a "dataset__word" name at its
 * separator, look the dataset up by name and turn field values into paragraphs with valueText().
 * Table values are fetched by record number, which is why no cursor has to move.
 */
#include "printing/word/wordmerge.h"

#include "core/text/amountwords.h"
#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"
#include "platform/usererror.h"
#include "printing/text/rtfreader.h"
#include "printing/word/wordmessages.h"

#include <optional>
#include <utility>

namespace vexa::printing {

namespace {

using platform::Dataset;
using platform::Field;
using platform::FieldType;

// The code that steps past it adds a literal 2, so a separator of another length needs those
// places changed as well.
const QString Separator = QStringLiteral("__");
const QString LineNumber = QStringLiteral("DETSIRA");
const QString Picture = QStringLiteral("TEKRESIM");
const QString StockCode = QStringLiteral("STOKKOD");
const QString Subtotal = QStringLiteral("ARATUTAR");

/// The amount-in-words words of a bookmark and their currencies.
const QList<std::pair<QString, QString>> AmountWords{{QStringLiteral("PARAYAZTL"), QStringLiteral("Tl")},
                                                     {QStringLiteral("PARAYAZDOLAR"), QStringLiteral("Dolar")},
                                                     {QStringLiteral("PARAYAZEURO"), QStringLiteral("Euro")},
                                                     {QStringLiteral("PARAYAZSTERLIN"), QStringLiteral("Sterlin")}};

int records(const Dataset &d)
{
    // A closed dataset counts as having no records, so its placeholders are emptied and nothing is
    // written for them.
    return d.isActive() ? d.recordCount() : 0;
}

/// A placeholder of a line table's template row.
struct Placeholder
{
    // Counted from 0, where row 0 is the heading, so it is at least 1. It also serves as the
    // offset within each copied block of rows.
    int row;
    int cell;
    QString name;
    /// The cell holds several (";"): each is written in its own font.
    bool ownFont;
    // Set only with ownFont; otherwise it stays the default.
    WordFont font;
};

/// A cell's text as one string, its paragraphs separated by "\r", and the
/// font of each of its characters.
struct FlatText
{
    QString text;
    // Must stay as long as text, one entry per character, since positions found in text index this
    // list. Paragraphs "ab" and "c" give "ab\rc" and four fonts.
    QList<WordFont> fonts;

    explicit FlatText(const QList<WordParagraph> &paragraphs)
    {
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            if (p > 0) {
                text += QLatin1Char('\r');
                // The separator borrows the font before it, or the default when the first
                // paragraph was empty.
                fonts << (fonts.isEmpty() ? WordFont() : fonts.last());
            }
            for (const WordRun &r : paragraphs.at(p)) {
                text += r.text;
                for (qsizetype i = 0; i < r.text.size(); ++i)
                    fonts << r.font;
            }
        }
    }
};

class Merge
{
public:
    Merge(const WordMergeData &data, WordDocument &document) : m_data(data), m_document(document) { }

    void bookmarkPass()
    {
        // From the last, so that a removed bookmark leaves the others' numbers.
        for (int b = m_document.bookmarkCount() - 1; b >= 0; --b) {
            const QString name = m_document.bookmarkName(b);
            const qsizetype split = name.indexOf(Separator);
            if (split >= 0) {
                // The tail after a second "__" only makes the name unique.
                const QString rest = name.mid(split + 2);
                // For "kart__FIRMA__2" the rest is "FIRMA__2" and the field "FIRMA". Without a
                // second separator indexOf() gives -1, and left(-1) returns the whole string.
                const QString field = rest.left(rest.indexOf(Separator));
                if (Dataset *d = dataset(name.left(split)))
                    fillBookmark(b, *d, name.left(split), field);
            }
            // Comes after the filling, which addresses the bookmark by the same number b.
            // Bookmarks with no separator or an unknown dataset are removed too, with no text set.
            m_document.removeBookmark(b);
        }
    }

    void tablePass()
    {
        for (int t = 0; t < m_document.tableCount(); ++t) {
            // Rows count from 0, so a table needs its heading and at least one template row with a
            // cell.
            if (m_document.rowCount(t) < 2 || m_document.cellCount(t, 1) < 1)
                continue;
            // Only this cell decides whether the table is a line table and which dataset sets its
            // number of rows. Placeholders in other cells do not make it one.
            const QString first = FlatText(m_document.cellText(t, 1, 0)).text;
            const qsizetype split = first.indexOf(Separator);
            if (split < 0)
                continue;
            const Dataset *lines = dataset(first.left(split));
            if (!lines)
                continue;
            fillTable(t, records(*lines));
        }
    }

private:
    Dataset *dataset(QString name) const
    {
        // Cell text can carry paragraph breaks and character 7, which would spoil the comparison.
        // The name is taken by value because remove() edits it in place.
        name = name.remove(QLatin1Char('\r')).remove(QChar(7)).trimmed();
        // Entries with a null dataset are passed over, and of two entries with the same name the
        // first wins.
        for (const framework::NamedDataset &d : m_data.datasets)
            if (d.dataset && d.name.compare(name, Qt::CaseInsensitive) == 0)
                return d.dataset;
        return nullptr;
    }

    static WordFont ownFont(const RtfCharFormat &format)
    {
        // What the format leaves open (no font name, a size of 0 or less, a negative color) keeps
        // WordFont's default, while bold, italic and underline are copied in either state. A size
        // of 21 half-points becomes 10.5 points.
        WordFont font;
        if (!format.font.isEmpty())
            font.name = format.font;
        if (format.halfPoints > 0)
            font.points = format.halfPoints / 2.0;
        font.bold = format.bold;
        font.italic = format.italic;
        font.underline = format.underline;
        if (format.color >= 0)
            font.color = format.color;
        return font;
    }

    /// A memo's paragraphs, in their own formatting or in their place's.
    QList<WordParagraph> richText(const QString &stored) const
    {
        QList<WordParagraph> paragraphs;
        for (const RtfParagraph &p : readRtf(stored)) {
            WordParagraph paragraph;
            for (const RtfRun &r : p.runs)
                paragraph.append({r.text, m_data.keepTextFormat ? ownFont(r.format) : WordFont()});
            // A paragraph without runs is appended too, so a memo's blank lines survive.
            paragraphs.append(paragraph);
        }
        return paragraphs;
    }

    /// Field `f`'s value `value` as written: a float in its display format,
    /// a memo as its rich text, anything else as its text.
    QList<WordParagraph> valueText(const Field &f, const QVariant &value) const
    {
        // The field supplies only type and format; the value comes separately, so a table can pass
        // any record's value without moving to it.
        if (f.type() == FieldType::Memo)
            return richText(value.toString());
        const QString text = f.type() == FieldType::Float ? platform::DisplayFormatter::displayText(f, value)
                                                          : platform::fieldvalue::text(value, f.type());
        return {{WordRun{text, WordFont()}}};
    }

    void fillBookmark(int b, const Dataset &d, const QString &name, const QString &fieldName)
    {
        // When false, a field bookmark is set to no text at all, and an amount in words is left
        // unwritten.
        const bool current = d.isActive() && !d.isEmpty();
        if (const Field *f = d.findField(fieldName)) {
            QList<WordRun> runs;
            const QList<WordParagraph> text = current ? valueText(*f, f->value()) : QList<WordParagraph>();
            for (qsizetype p = 0; p < text.size(); ++p) {
                // A bookmark takes one flat list of runs, so paragraphs are joined by "\n" runs:
                // "A" and "B" become "A", "\n", "B".
                if (p > 0)
                    runs.append({QStringLiteral("\n"), WordFont()});
                runs.append(text.at(p));
            }
            m_document.setBookmarkText(b, runs);
        }
        // Runs whether or not a field was found above, so a field named like one of these words
        // would have its text replaced by the amount.
        for (const auto &[word, currency] : AmountWords)
            if (fieldName.compare(word, Qt::CaseInsensitive) == 0 && current) {
                const Field *amount = d.findField(Subtotal);
                // The field is required only once a bookmark asks for an amount in words and there
                // is a current record.
                if (!amount)
                    throw platform::UserError(messages::NoSuchField.arg(name, Subtotal));
                m_document.setBookmarkText(
                    b, {{core::TutarYaziyla(amount->asFloat(), core::AmountUnit::Write, currency), WordFont()}});
            }
    }

    /// The placeholders of the template rows (rows 1 … templateRows), whose
    /// cells are emptied once read.
    QList<Placeholder> readPlaceholders(int t, int templateRows)
    {
        QList<Placeholder> found;
        for (int row = 1; row <= templateRows; ++row)
            for (int cell = 0; cell < m_document.cellCount(t, row); ++cell) {
                const FlatText flat(m_document.cellText(t, row, cell));
                // A cell without a separator keeps its fixed text, which therefore appears in
                // every copy of the row.
                if (!flat.text.contains(Separator))
                    continue;
                const bool ownFont = flat.text.contains(QLatin1Char(';'));
                // The font of each placeholder's second character.
                qsizetype at = 0;
                for (const QString &part : flat.text.split(QLatin1Char(';'))) {
                    if (!part.isEmpty()) {
                        WordFont font;
                        // In "A__B;C__D" the second part starts at 5, so the font of character 6
                        // is taken. A part on a new paragraph begins with "\r", which carries the
                        // font before it, so the second character is the first with the
                        // placeholder's own. A part of one character uses that one.
                        if (ownFont)
                            font = flat.fonts.value(at + std::min<qsizetype>(1, part.size() - 1));
                        QString placeholder = part;
                        found.append({row, cell, placeholder.remove(QLatin1Char('\r')).remove(QChar(7)).trimmed(),
                                      ownFont, font});
                    }
                    // Counts empty parts as well, and the 1 is the ";" that split() dropped;
                    // otherwise later parts would read the wrong fonts.
                    at += part.size() + 1;
                }
                m_document.clearCell(t, row, cell);
            }
        return found;
    }

    void fillTable(int t, int lineCount)
    {
        const int templateRows = m_document.rowCount(t) - 1;
        // Must come before the copying: it empties the placeholder cells, and a copy made earlier
        // would repeat the placeholder names in the document.
        const QList<Placeholder> placeholders = readPlaceholders(t, templateRows);
        // The template rows, emptied, once for every line past the first.
        for (int copy = 1; copy < lineCount; ++copy)
            m_document.appendRowCopies(t, 1, templateRows);
        for (const Placeholder &p : placeholders)
            fillPlaceholder(t, templateRows, p);
    }

    void fillPlaceholder(int t, int templateRows, const Placeholder &p)
    {
        const qsizetype split = p.name.indexOf(Separator);
        // Parts without a separator, unknown datasets and unknown words are skipped; their text is
        // already gone from the cell.
        if (split < 0)
            return;
        const QString name = p.name.left(split).trimmed();
        const QString word = p.name.mid(split + 2).trimmed();
        const Dataset *d = dataset(name);
        if (!d)
            return;
        const bool lineNumber = word.compare(LineNumber, Qt::CaseInsensitive) == 0;
        const bool picture = word.compare(Picture, Qt::CaseInsensitive) == 0;
        const Field *f = d->findField(word);
        if (!lineNumber && !picture && !f)
            return;
        // Counts the placeholder's own dataset, which need not be the one that set the table's
        // number of rows.
        const int count = records(*d);
        QHash<QString, WordPicture> pictures;
        const Field *code = nullptr;
        if (picture) {
            code = d->findField(StockCode);
            if (!code)
                throw platform::UserError(messages::NoSuchField.arg(name, StockCode));
            QStringList codes;
            // Records count from 1 here. All codes are gathered first so that the pictures are
            // asked for in one call.
            for (int k = 1; k <= count; ++k)
                codes << d->valueTextAt(k, code->index());
            if (m_data.stockPictures)
                pictures = m_data.stockPictures(codes);
        }
        // Only the test for blank is trimmed: a prefix "No " keeps its space and gives "No 1".
        const QString prefix = m_data.lineNumberPrefix.trimmed().isEmpty() ? QString() : m_data.lineNumberPrefix;
        for (int k = 0; k < count; ++k) {
            // With 2 template rows, a placeholder in row 1 goes to rows 1, 3 and 5 for three
            // records.
            const int row = p.row + k * templateRows;
            // Reached when this dataset has more records than the one that sized the table. The
            // message counts table and row from 1.
            if (row >= m_document.rowCount(t))
                throw platform::UserError(messages::NoSuchRow.arg(t + 1).arg(row + 1));
            // A cell already holding text, such as an earlier placeholder's value, gets a new
            // paragraph, so values stack in the order the placeholders were read.
            if (m_document.cellHasText(t, row, p.cell))
                m_document.startCellParagraph(t, row, p.cell);
            if (p.ownFont)
                m_document.setCellMarkFont(t, row, p.cell, p.font);
            if (lineNumber) {
                // By record: a line block of several rows numbers its lines, not its rows.
                m_document.appendCellText(t, row, p.cell, {{WordRun{prefix + QString::number(k + 1), WordFont()}}});
            } else if (picture) {
                // The key is read the same way as when the codes were gathered. A code without a
                // picture, or with empty data, adds none and is no error.
                const auto found = pictures.constFind(d->valueTextAt(k + 1, code->index()));
                if (found != pictures.cend() && !found->data.isEmpty())
                    m_document.setCellPicture(t, row, p.cell, *found);
            } else {
                m_document.appendCellText(t, row, p.cell, valueText(*f, d->valueAt(k + 1, f->index())));
            }
        }
    }

    // Both members are references, so the data and the document must outlive this object.
    const WordMergeData &m_data;
    WordDocument &m_document;
};

} // namespace

// An exception from either pass leaves the document partly filled, so a caller must save only
// after this returns.
void mergeDocument(const WordMergeData &data, WordDocument &document)
{
    Merge merge(data, document);
    merge.bookmarkPass();
    merge.tablePass();
}

} // namespace vexa::printing
