/*
 * Edits the first worksheet of an .xlsx file in memory and writes the package back over the same
 * file. The constructor unpacks the package, follows the workbook's relations to the sheet's part
 * and parses it into one XML tree. The setters and insertRow change that tree and the readers look
 * at the same tree, so they see changes not saved yet. The style part has a tree of its own,
 * parsed when first needed. The file itself stays as it was until save puts the changed trees back
 * into their parts and writes the package.
 */
#include "printing/excel/xlsxsheet.h"

#include "core/text/textroutines.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/office/officepackage.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <pugixml.hpp>
#include <string>

namespace vexa::printing {

namespace {

// Both numbers are 1-based, so A1 is column 1, row 1; the zeros are where parseAddress starts its
// sums.
struct Address
{
    int column = 0;
    int row = 0;
};

// Reads letters, then digits, each after an optional dollar sign, and takes nothing else: a range
// such as "A1:B2" throws. The letters count in base 26 without a zero: in "$AB$12", A gives 1 and
// B makes it 1 * 26 + 2 = 28, so the result is column 28, row 12.
Address parseAddress(QStringView cell)
{
    Address a;
    qsizetype i = 0;
    const auto skipDollar = [&] {
        if (i < cell.size() && cell[i] == u'$')
            ++i;
    };
    skipDollar();
    const qsizetype lettersFrom = i;
    // The bound of 128 keeps to the letters A to Z: isLetter alone also accepts letters such as
    // "Ç", which would give a meaningless column.
    for (; i < cell.size() && cell[i].isLetter() && cell[i].unicode() < 128; ++i)
        a.column = a.column * 26 + (cell[i].toUpper().unicode() - u'A' + 1);
    const qsizetype letters = i - lettersFrom;
    skipDollar();
    const qsizetype digitsFrom = i;
    for (; i < cell.size() && cell[i].isDigit(); ++i)
        a.row = a.row * 10 + cell[i].digitValue();
    if (letters < 1 || letters > 3 || i == digitsFrom || i != cell.size())
        throw platform::UserError(QStringLiteral("Hatalı hücre adresi: ") + cell.toString());
    return a;
}

Address parseAddress(const char *cell)
{
    return parseAddress(QString::fromLatin1(cell));
}

// Gives the plain form without dollar signs, so addresses spelled differently compare equal as
// text.
QString addressText(Address a)
{
    return core::columnLetters(a.column) + QString::number(a.row);
}

/// A reference ("B12", "$B$12") at or below `row` moves down one row.
QString shiftReferences(const QString &text, int row)
{
    // The look-behind skips what is the tail of a longer name or follows a sheet name
    // ("Sheet2!B5"). The look-ahead skips function names: in "LOG10(" the bracket refuses the
    // match, and refusing a digit as well keeps the pattern from settling for "LOG1".
    static const QRegularExpression reference(
        QStringLiteral("(?<![A-Za-z0-9_!.'\"])(\\$?[A-Z]{1,3}\\$?)([0-9]+)(?![0-9A-Za-z_(])"));
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int n = m.captured(2).toInt();
        // The text between matches is copied as it is. With `row` 5, "SUM($B$4:B5)" becomes
        // "SUM($B$4:B6)": each end of a range is judged alone, so a range across the new row
        // grows.
        result += text.mid(last, m.capturedStart() - last) + m.captured(1) + QString::number(n >= row ? n + 1 : n);
        last = m.capturedEnd();
    }
    return result + text.mid(last);
}

// pugixml copies the characters it is given, so the c_str() of this temporary may be passed to it
// directly.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString qs(const char *text)
{
    return QString::fromUtf8(text);
}

/// The text of a string item (<si> or <is>): its plain <t> or its runs' <t>s.
QString itemText(pugi::xml_node item)
{
    QString text;
    for (pugi::xml_node n : item.children()) {
        if (std::string_view(n.name()) == "t")
            text += qs(n.text().get());
        else if (std::string_view(n.name()) == "r")
            text += qs(n.child("t").text().get());
    }
    return text;
}

class StringWriter : public pugi::xml_writer
{
public:
    // pugixml may hand over a large document in several pieces, so each piece is appended.
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    QByteArray bytes;
};

} // namespace

struct XlsxSheet::Private
{
    QString path;
    OfficePackage package;
    QString sheetName;
    pugi::xml_document sheet;
    /// Whether any cell holds a formula (writes never add one).
    bool hasFormulas = false;
    // The row that row() found or made last, null before its first call. Rows are never removed
    // from the tree, so the handle stays good; insertRow may renumber it, which row() copes with
    // by searching both ways.
    pugi::xml_node lastRow;
    /// The cell formats, read when a cell first needs a wrapping one, and
    /// the wrapping format made for each format.
    pugi::xml_document styles;
    // Set even when the workbook has no style part, so the part is looked for once.
    bool stylesRead = false;
    bool stylesChanged = false;
    // From a format's index to the index of its wrapping copy, so cells of one format share one
    // copy instead of adding a format each.
    QHash<int, int> wrapping;

    // The list of cell formats, or a null node without a style part. A cell's "s" attribute is a
    // position among this list's "xf" elements.
    pugi::xml_node cellFormats()
    {
        if (!stylesRead && part(QStringLiteral("xl/styles.xml")))
            load(QStringLiteral("xl/styles.xml"), styles);
        stylesRead = true;
        return styles.document_element().child("cellXfs");
    }

    /// The format like `style` that wraps its text; `style` itself without
    /// a style part.
    int wrappingStyle(int style)
    {
        pugi::xml_node formats = cellFormats();
        if (!formats)
            return style;
        if (const auto found = wrapping.constFind(style); found != wrapping.cend())
            return *found;
        pugi::xml_node base;
        int i = 0;
        for (pugi::xml_node xf : formats.children("xf"))
            if (i++ == std::max(style, 0))
                base = xf;
        // A copy is changed, not the format itself, since other cells may use that one. An index
        // past the list starts from an empty format.
        pugi::xml_node made = base ? formats.append_copy(base) : formats.append_child("xf");
        if (!made.attribute("applyAlignment"))
            made.append_attribute("applyAlignment");
        made.attribute("applyAlignment") = "1";
        // The schema puts the alignment before the format's other children, hence the prepending.
        pugi::xml_node alignment = made.child("alignment") ? made.child("alignment") : made.prepend_child("alignment");
        if (!alignment.attribute("wrapText"))
            alignment.append_attribute("wrapText");
        alignment.attribute("wrapText") = "1";
        // The new format stands last: with 5 formats before, the count becomes 6 and the new index
        // is 5. Earlier indexes stay as they are, so no other cell needs changing.
        const int count = int(std::distance(formats.children("xf").begin(), formats.children("xf").end()));
        if (!formats.attribute("count"))
            formats.append_attribute("count");
        formats.attribute("count") = count;
        stylesChanged = true;
        return wrapping[style] = count - 1;
    }

    // The bytes inside the package, null when it has no such part; assigning through the pointer
    // changes what the package writes.
    QByteArray *part(const QString &name) { return package.part(name); }

    // load_buffer works on a copy, so the part's bytes may be replaced while `doc` lives. The XML
    // declaration is kept as a node and so is written back on saving; format_no_declaration only
    // stops pugixml from adding one of its own.
    void load(const QString &name, pugi::xml_document &doc)
    {
        const QByteArray *p = part(name);
        if (!p || !doc.load_buffer(p->constData(), size_t(p->size()),
                                   pugi::parse_default | pugi::parse_declaration))
            throw platform::UserError(messages::WorkbookUnreadable + path);
    }

    pugi::xml_node sheetData() { return sheet.document_element().child("sheetData"); }

    /// The row `number`, made when missing; searched from the row found last,
    /// since a block of lines is written row after row.
    pugi::xml_node row(int number)
    {
        // Relies on the rows being in ascending order and keeps them so. With rows 1, 2 and 5, the
        // last found 2 and `number` 4, the search goes forward to 5, back to 2, and puts the new
        // row after 2.
        pugi::xml_node data = sheetData();
        pugi::xml_node r = lastRow ? lastRow : data.last_child();
        while (r && r.attribute("r").as_int() < number)
            r = r.next_sibling("row");
        // Now r is the first row at or past `number` when coming from below.
        if (!r)
            r = data.last_child();
        while (r && r.attribute("r").as_int() > number)
            r = r.previous_sibling("row");
        if (r && r.attribute("r").as_int() == number)
            return lastRow = r;
        // No row left means that `number` lies before the first one, so the new row goes to the
        // front.
        pugi::xml_node made = r ? data.insert_child_after("row", r) : data.prepend_child("row");
        made.append_attribute("r") = number;
        return lastRow = made;
    }

    /// The cell at `cell`, made empty of its value, its style kept.
    pugi::xml_node emptyCell(const QString &cell)
    {
        // Makes the row and the cell when they are missing. A formula goes with the value, as both
        // are children of the cell.
        const Address a = parseAddress(cell);
        pugi::xml_node r = row(a.row);
        const std::string name = utf8(addressText(a));
        pugi::xml_node c;
        for (pugi::xml_node existing : r.children("c")) {
            const int column = parseAddress(existing.attribute("r").value()).column;
            if (column == a.column) {
                c = existing;
                break;
            }
            // The first cell further right marks the place of the missing one, which keeps the
            // row's cells in column order.
            if (column > a.column) {
                c = r.insert_child_before("c", existing);
                break;
            }
        }
        if (!c)
            c = r.append_child("c");
        if (!c.attribute("r"))
            c.append_attribute("r") = name.c_str();
        // The type describes the old value: a number left under "s" would be read as an index of
        // the shared strings.
        c.remove_attribute("t");
        while (pugi::xml_node child = c.first_child())
            c.remove_child(child);
        return c;
    }

    // A cell without a style, or no cell at all, has format 0, the default one.
    int styleOfCell(const QString &address)
    {
        const pugi::xml_attribute s = cell(address).attribute("s");
        return s ? s.as_int() : 0;
    }

    // Looks without making anything: a missing cell is a null node, whose attributes and children
    // read as empty.
    pugi::xml_node cell(const QString &address)
    {
        const std::string wanted = utf8(addressText(parseAddress(address)));
        for (pugi::xml_node r : sheetData().children("row"))
            for (pugi::xml_node c : r.children("c"))
                if (wanted == c.attribute("r").value())
                    return c;
        return {};
    }

    QStringList sharedStrings()
    {
        QStringList strings;
        if (!part(QStringLiteral("xl/sharedStrings.xml")))
            return strings;
        pugi::xml_document doc;
        load(QStringLiteral("xl/sharedStrings.xml"), doc);
        // Each item adds one entry, even an empty one, because cells refer to the strings by
        // position.
        for (pugi::xml_node si : doc.document_element().children("si"))
            strings << itemText(si);
        return strings;
    }

    void read(const PackageLimits &limits)
    {
        if (!package.read(path, limits))
            throw platform::UserError(messages::WorkbookUnreadable + path);
    }

    /// The part of the first worksheet, through the workbook's relations.
    QString firstSheet()
    {
        pugi::xml_document workbook;
        load(QStringLiteral("xl/workbook.xml"), workbook);
        const pugi::xml_node first = workbook.document_element().child("sheets").child("sheet");
        const char *id = first.attribute("r:id").value();
        pugi::xml_document relations;
        load(QStringLiteral("xl/_rels/workbook.xml.rels"), relations);
        for (pugi::xml_node rel : relations.document_element().children("Relationship")) {
            if (std::string_view(rel.attribute("Id").value()) != id)
                continue;
            const QString target = qs(rel.attribute("Target").value());
            // A target with a leading slash counts from the package's root, any other from the
            // workbook's folder: "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" name the
            // same part.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                        : QDir::cleanPath(QStringLiteral("xl/") + target);
        }
        throw platform::UserError(messages::WorkbookUnreadable + path);
    }

    /// Drops the formula chain, whose cell list no longer holds after rows move.
    void dropCalcChain()
    {
        package.removePart(QStringLiteral("xl/calcChain.xml"));
        // Removes the entries of part `name` that mention `needle`, so that neither the content
        // types nor the relations point to the removed chain.
        const auto drop = [this](const QString &name, const char *element, const char *attribute, const char *needle) {
            pugi::xml_document doc;
            if (!part(name))
                return;
            load(name, doc);
            pugi::xml_node root = doc.document_element();
            for (pugi::xml_node n = root.child(element); n;) {
                // Taken before the removal, since a removed node has no next sibling to go on to.
                pugi::xml_node next = n.next_sibling(element);
                if (std::string_view(n.attribute(attribute).value()).find(needle) != std::string_view::npos)
                    root.remove_child(n);
                n = next;
            }
            StringWriter writer;
            doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
            *part(name) = writer.bytes;
        };
        drop(QStringLiteral("[Content_Types].xml"), "Override", "PartName", "calcChain");
        drop(QStringLiteral("xl/_rels/workbook.xml.rels"), "Relationship", "Target", "calcChain");
    }
};

XlsxSheet::XlsxSheet(const QString &path, const PackageLimits &limits)
    : d(std::make_unique<Private>())
{
    // The order matters: reading needs the path, as do the error texts, and the sheet's part can
    // be found only once the package is read.
    d->path = path;
    d->read(limits);
    d->sheetName = d->firstSheet();
    d->load(d->sheetName, d->sheet);
    if (!d->sheetData())
        throw platform::UserError(messages::WorkbookUnreadable + path);
    // Looked up once so that insertRow can skip its pass over the cells. The flag stays true when
    // a setter overwrites the last formula, which costs only that pass.
    d->hasFormulas = bool(d->sheetData().find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "f"; }));
}

XlsxSheet::~XlsxSheet() = default;

// The text is stored in the cell itself, so the shared strings need no change. Without "preserve",
// blanks at its ends could be lost.
void XlsxSheet::setText(const QString &cell, const QString &text)
{
    pugi::xml_node c = d->emptyCell(cell);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t = c.append_child("is").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(utf8(text).c_str());
}

void XlsxSheet::setNumber(const QString &cell, double value)
{
    pugi::xml_node c = d->emptyCell(cell);
    // A cell without a type is a number. The shortest digits that read back as the same value are
    // written, with a point whatever the locale: 0.1 gives "0.1".
    c.append_child("v").text().set(utf8(QString::number(value, 'g', QLocale::FloatingPointShortest)).c_str());
}

void XlsxSheet::setRichText(const QString &cell, const QList<TextRun> &runs)
{
    const int style = d->styleOfCell(cell);
    pugi::xml_node c = d->emptyCell(cell);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node is = c.append_child("is");
    // Line breaks are counted over all runs together, since a run may go on in the line of the one
    // before.
    int lines = 1;
    for (const TextRun &run : runs) {
        lines += int(run.text.count(QLatin1Char('\n')));
        pugi::xml_node r = is.append_child("r");
        // In the order the format's schema gives its elements.
        pugi::xml_node format = r.append_child("rPr");
        if (!run.font.isEmpty())
            format.append_child("rFont").append_attribute("val") = utf8(run.font).c_str();
        if (run.bold)
            format.append_child("b");
        if (run.italic)
            format.append_child("i");
        // The file wants alpha first and six digits: 0x1A2B3C gives "FF1A2B3C", and 0xFF is padded
        // to "FF0000FF". A negative colour leaves the run with the default one.
        if (run.color >= 0)
            format.append_child("color").append_attribute("rgb")
                = utf8(QStringLiteral("FF%1").arg(run.color, 6, 16, QLatin1Char('0')).toUpper()).c_str();
        if (run.points > 0)
            format.append_child("sz").append_attribute("val") = run.points;
        if (run.underline)
            format.append_child("u");
        if (!format.first_child())
            r.remove_child(format);
        pugi::xml_node t = r.append_child("t");
        t.append_attribute("xml:space") = "preserve";
        t.text().set(utf8(run.text).c_str());
    }
    // A line break shows as one only in a cell that wraps its text.
    const int wrapped = d->wrappingStyle(style);
    if (wrapped >= 0) {
        if (!c.attribute("s"))
            c.append_attribute("s");
        c.attribute("s") = wrapped;
    }
    // As the spreadsheet's auto-fit would, and 10 points more.
    pugi::xml_node row = d->row(parseAddress(cell).row);
    // Three lines give 3 * 15 + 10 = 55 points; a row that is already higher keeps its height.
    const double height = std::max(row.attribute("ht").as_double(), lines * 15.0 + 10);
    for (const char *name : {"ht", "customHeight"})
        if (!row.attribute(name))
            row.append_attribute(name);
    row.attribute("ht") = height;
    // Marks the height as set by hand, so the spreadsheet keeps it.
    row.attribute("customHeight") = "1";
}

// Only frees the number: with rows 4, 5 and 6, inserting at 5 leaves 4, 6 and 7, and row 5 comes
// into being when a setter first writes to it.
void XlsxSheet::insertRow(int row)
{
    pugi::xml_node root = d->sheet.document_element();
    // The rows are in order: only those from the end up to `row` move.
    for (pugi::xml_node r = d->sheetData().last_child(); r; r = r.previous_sibling("row")) {
        const int n = r.attribute("r").as_int();
        if (n < row)
            break;
        r.attribute("r") = n + 1;
        for (pugi::xml_node c : r.children("c")) {
            Address a = parseAddress(c.attribute("r").value());
            a.row += 1;
            c.attribute("r") = utf8(addressText(a)).c_str();
        }
    }
    const auto shift = [row](pugi::xml_attribute attribute) {
        if (attribute)
            attribute = utf8(shiftReferences(qs(attribute.value()), row)).c_str();
    };
    // Rows above the new one are visited too, as their formulas may refer to cells below it.
    if (d->hasFormulas)
        for (pugi::xml_node r : d->sheetData().children("row"))
            for (pugi::xml_node c : r.children("c"))
                if (pugi::xml_node f = c.child("f")) {
                    f.text().set(utf8(shiftReferences(qs(f.text().get()), row)).c_str());
                    shift(f.attribute("ref"));
                }
    // A merge below moves, and one across the new row grows: at row 5, "A5:C5" becomes "A6:C6" and
    // "A3:C5" becomes "A3:C6".
    for (pugi::xml_node m : root.child("mergeCells").children("mergeCell"))
        shift(m.attribute("ref"));
    for (pugi::xml_node h : root.child("hyperlinks").children("hyperlink"))
        shift(h.attribute("ref"));
    // An "sqref" may list several ranges with blanks between them; each reference in it is shifted
    // separately.
    for (pugi::xml_node v : root.child("dataValidations").children("dataValidation"))
        shift(v.attribute("sqref"));
    for (pugi::xml_node f : root.children("conditionalFormatting"))
        shift(f.attribute("sqref"));
    shift(root.child("dimension").attribute("ref"));
}

void XlsxSheet::save()
{
    StringWriter writer;
    d->sheet.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    *d->part(d->sheetName) = writer.bytes;
    if (d->stylesChanged) {
        StringWriter styles;
        d->styles.save(styles, "", pugi::format_raw | pugi::format_no_declaration);
        *d->part(QStringLiteral("xl/styles.xml")) = styles.bytes;
    }
    // Has to come before the package is written. The chain is optional, and the spreadsheet builds
    // it anew.
    d->dropCalcChain();

    if (!d->package.write(d->path))
        throw platform::UserError(messages::WorkbookNotSaved + d->path);
}

// Keyed by address in text order, so "A10" comes before "A2". A formula cell gives its stored
// result, booleans and errors give their raw text, and a cell without a value is left out.
QMap<QString, QVariant> XlsxSheet::cells() const
{
    const QStringList shared = d->sharedStrings();
    QMap<QString, QVariant> result;
    for (pugi::xml_node r : d->sheetData().children("row"))
        for (pugi::xml_node c : r.children("c")) {
            const std::string_view type = c.attribute("t").value();
            const QString value = qs(c.child("v").text().get());
            const QString address = qs(c.attribute("r").value());
            if (type == "inlineStr")
                result.insert(address, itemText(c.child("is")));
            else if (type == "s")
                result.insert(address, shared.value(value.toInt()));
            else if (!c.child("v"))
                continue;
            else if (type.empty() || type == "n")
                result.insert(address, value.toDouble());
            else
                result.insert(address, value);
        }
    return result;
}

QStringList XlsxSheet::merges() const
{
    QStringList ranges;
    for (pugi::xml_node m : d->sheet.document_element().child("mergeCells").children("mergeCell"))
        ranges << qs(m.attribute("ref").value());
    return ranges;
}

QString XlsxSheet::formula(const QString &cell) const
{
    return qs(d->cell(cell).child("f").text().get());
}

// A cell without a style has index -1, which matches no format, so it does not wrap.
bool XlsxSheet::wraps(const QString &cell) const
{
    const int style = styleIndex(cell);
    int i = 0;
    for (pugi::xml_node xf : d->cellFormats().children("xf"))
        if (i++ == style)
            return xf.child("alignment").attribute("wrapText").as_bool();
    return false;
}

// In points; 0 for a missing row as well as for one without a height of its own.
double XlsxSheet::rowHeight(int row) const
{
    for (pugi::xml_node r : d->sheetData().children("row"))
        if (r.attribute("r").as_int() == row)
            return r.attribute("ht").as_double();
    return 0;
}

// Finds only runs stored in the cell itself, as setRichText writes them; a cell that refers to the
// shared strings gives an empty list.
QList<TextRun> XlsxSheet::runs(const QString &cell) const
{
    QList<TextRun> runs;
    for (pugi::xml_node r : d->cell(cell).child("is").children("r")) {
        const pugi::xml_node f = r.child("rPr");
        TextRun run;
        run.text = qs(r.child("t").text().get());
        run.font = qs(f.child("rFont").attribute("val").value());
        run.points = f.child("sz").attribute("val").as_double();
        run.bold = bool(f.child("b"));
        run.italic = bool(f.child("i"));
        run.underline = bool(f.child("u"));
        const QString rgb = qs(f.child("color").attribute("rgb").value());
        // The last six digits drop the alpha: "FF1A2B3C" gives 0x1A2B3C. A run without an RGB
        // colour gets -1, the value for which setRichText writes none.
        run.color = rgb.isEmpty() ? -1 : rgb.right(6).toInt(nullptr, 16);
        runs << run;
    }
    return runs;
}

// Unlike styleOfCell, tells a cell without a style (-1) from one that names format 0.
int XlsxSheet::styleIndex(const QString &cell) const
{
    const pugi::xml_attribute s = d->cell(cell).attribute("s");
    return s ? s.as_int() : -1;
}

} // namespace vexa::printing
