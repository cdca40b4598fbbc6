#include "printing/excel/xlsxreader.h"

#include "printing/excel/excelmessages.h"
#include "printing/excel/workbookcells.h"
#include "printing/office/packagepartreader.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <charconv>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>
#include <zip.h>

namespace vexa::printing {

namespace {

/// Why the reading stopped: one of the reasons of excelmessages.h.
struct ReadRefusal
{
    QString reason;
};

// Days from the 1904 date system's first day to the 1900 system's.
constexpr double Days1904 = 1462;

// Whitespace-only texts are kept (a cell of one blank).
constexpr unsigned XmlParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

/// An element's name without its namespace prefix: some writers spell the
/// spreadsheet's elements "x:row", "x:c".
std::string_view xmlLocalName(pugi::xml_node node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node xmlChild(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (xmlLocalName(n) == name)
            return n;
    return {};
}

bool hasEnding(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// The zip archive of the workbook's parts, read within its limits.
class ZipPackage
{
public:
    ZipPackage(const QString &path, const PackageLimits &limits)
        : m_zip(opened(path))
        , m_parts(m_zip, limits)
    {
    }
    ~ZipPackage() { zip_discard(m_zip); }
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    /// The bytes of part `name` (part names ignore case) into `bytes`;
    /// false without such a part.
    bool read(const std::string &name, QByteArray &bytes)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return false;
        switch (m_parts.read(zip_uint64_t(index), bytes)) {
        case PackagePartReader::Outcome::Read:
            return true;
        case PackagePartReader::Outcome::Encrypted:
            throw ReadRefusal{messages::WorkbookEncrypted};
        case PackagePartReader::Outcome::Damaged:
            break;
        }
        throw ReadRefusal{messages::WorkbookCorrupt};
    }

    /// Part `name` parsed into `doc` over `buffer`; false without such a
    /// part.
    bool load(const std::string &name, QByteArray &buffer, pugi::xml_document &doc)
    {
        if (!read(name, buffer))
            return false;
        if (!doc.load_buffer_inplace(buffer.data(), std::size_t(buffer.size()), XmlParseOptions))
            throw ReadRefusal{messages::WorkbookCorrupt};
        return true;
    }

private:
    static zip_t *opened(const QString &path)
    {
        int error = 0;
        zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        // It starts as a zip does: one that does not open further is damaged.
        if (!zip)
            throw ReadRefusal{error == ZIP_ER_OPEN ? messages::WorkbookNotOpened : messages::WorkbookCorrupt};
        return zip;
    }

    zip_t *m_zip;
    PackagePartReader m_parts;
};

/// `path` with its "." and ".." steps taken.
std::string partPath(std::string_view path)
{
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (step == "..") {
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".")
            steps.push_back(step);
    }
    std::string result;
    for (std::string_view step : steps)
        (result += result.empty() ? "" : "/") += step;
    return result;
}

struct PartRelation
{
    std::string id;
    std::string type;
    /// The target part's name in the package.
    std::string part;
};

/// The relations of part `from` ("" for the package's own), from its
/// ".rels" part; none without one.
std::vector<PartRelation> partRelations(ZipPackage &package, const std::string &from)
{
    const std::size_t slash = from.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : from.substr(0, slash + 1);
    QByteArray buffer;
    pugi::xml_document doc;
    std::vector<PartRelation> result;
    if (!package.load(folder + "_rels/" + from.substr(folder.size()) + ".rels", buffer, doc))
        return result;
    for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
        if (xmlLocalName(r) != "Relationship" || std::string_view(r.attribute("TargetMode").value()) == "External")
            continue;
        const std::string_view target = r.attribute("Target").value();
        result.push_back({r.attribute("Id").value(), r.attribute("Type").value(),
                          partPath(target.starts_with('/') ? std::string(target) : folder + std::string(target))});
    }
    return result;
}

/// Whether cells of number format `id` (with the format text `code` when
/// the workbook defines one) show a date or a time: the built-in date and
/// time formats, and formats that show a day, month, year, hour or second
/// outside quoted texts and brackets ("dd.mm.yyyy", "[$-41F]d mmmm",
/// "hh:mm"; a "d" inside a quoted " adet" is text).
bool isDateFormat(int id, std::string_view code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        switch (code[i]) {
        case '"': {
            const std::size_t close = code.find('"', i + 1);
            i = close == std::string_view::npos ? code.size() : close;
            break;
        }
        case '\\':
        case '_':
        case '*':
            ++i;
            break;
        case '[': {
            const std::size_t close = code.find(']', i + 1);
            i = close == std::string_view::npos ? code.size() : close;
            break;
        }
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

/// For each cell format of the style sheet, whether it shows a date.
std::vector<bool> dateStyles(pugi::xml_node styleSheet)
{
    QHash<int, std::string_view> codes;
    for (pugi::xml_node f = xmlChild(styleSheet, "numFmts").first_child(); f; f = f.next_sibling())
        if (xmlLocalName(f) == "numFmt")
            codes.insert(f.attribute("numFmtId").as_int(), f.attribute("formatCode").value());
    std::vector<bool> dates;
    for (pugi::xml_node xf = xmlChild(styleSheet, "cellXfs").first_child(); xf; xf = xf.next_sibling())
        if (xmlLocalName(xf) == "xf") {
            const int id = xf.attribute("numFmtId").as_int();
            dates.push_back(isDateFormat(id, codes.value(id)));
        }
    return dates;
}

/// `text` with the spreadsheet's escapes of characters XML cannot carry
/// ("_x000D_" a carriage return, "_x005F_" an underscore) turned back.
QString unescapedText(const QString &text)
{
    if (!text.contains(u"_x"))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool hex = false;
        const uint code = i + 6 < text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_'
                              ? text.mid(i + 2, 4).toUInt(&hex, 16)
                              : 0;
        if (hex) {
            result += QChar(char16_t(code));
            i += 6;
        } else
            result += text[i];
    }
    return result;
}

/// The text of a string item (<si> of the shared strings, <is> of a cell):
/// its plain text or its runs' texts, without the phonetic guides.
QString stringItemText(pugi::xml_node item)
{
    QString text;
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
        const std::string_view name = xmlLocalName(n);
        if (name == "t")
            text += QString::fromUtf8(n.child_value());
        else if (name == "r")
            text += QString::fromUtf8(xmlChild(n, "t").child_value());
    }
    return unescapedText(text);
}

class XlsxSheetReader
{
public:
    std::vector<QString> shared;
    std::vector<bool> dates;
    bool date1904 = false;

    void read(pugi::xml_node worksheet, WorkbookCells &cells) const
    {
        int rowNumber = 0;
        for (pugi::xml_node row = xmlChild(worksheet, "sheetData").first_child(); row; row = row.next_sibling()) {
            if (xmlLocalName(row) != "row")
                continue;
            const int r = row.attribute("r").as_int();
            // A row or cell without its place is the one after the previous.
            rowNumber = r > 0 ? r : rowNumber + 1;
            int column = 0;
            for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
                if (xmlLocalName(c) != "c")
                    continue;
                const CellPlace place = cellPlace(std::string_view(c.attribute("r").value()));
                column = place.row ? place.column : column + 1;
                cells.add(place.row ? place.row : rowNumber, column, value(c));
            }
        }
    }

private:
    WorkbookCell value(pugi::xml_node c) const
    {
        using Kind = WorkbookCell::Kind;
        const std::string_view type = c.attribute("t").value();
        if (type == "inlineStr") {
            const pugi::xml_node is = xmlChild(c, "is");
            return is ? WorkbookCell{Kind::Text, 0, stringItemText(is)} : WorkbookCell();
        }
        const pugi::xml_node v = xmlChild(c, "v");
        if (!v)
            return {};
        const std::string_view raw = v.child_value();
        if (type == "s") {
            std::size_t index = 0;
            const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), index);
            if (error != std::errc() || end != raw.data() + raw.size() || index >= shared.size())
                throw ReadRefusal{messages::WorkbookCorrupt};
            return {Kind::Text, 0, shared[index]};
        }
        if (type == "str")
            return {Kind::Text, 0, unescapedText(QString::fromUtf8(raw.data(), qsizetype(raw.size())))};
        if (type == "b")
            return {Kind::Boolean, raw == "1" || raw == "true" ? 1.0 : 0.0, {}};
        if (type == "e")
            return {Kind::Error, 0, QString::fromUtf8(raw.data(), qsizetype(raw.size()))};
        if (type == "d") {
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(raw.data(), qsizetype(raw.size())), Qt::ISODate);
            if (!at.isValid())
                throw ReadRefusal{messages::WorkbookCorrupt};
            return {Kind::Date, serialDay(at.date(), at.time()), {}};
        }
        double number = 0;
        const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), number);
        if (error != std::errc() || end != raw.data() + raw.size())
            throw ReadRefusal{messages::WorkbookCorrupt};
        const int style = c.attribute("s").as_int();
        if (style >= 0 && std::size_t(style) < dates.size() && dates[std::size_t(style)])
            return {Kind::Date, date1904 ? number + Days1904 : number, {}};
        return {Kind::Number, number, {}};
    }
};

const PartRelation *relationOfType(const std::vector<PartRelation> &relations, std::string_view type, std::string_view id = {})
{
    for (const PartRelation &r : relations)
        if (hasEnding(r.type, type) && (id.empty() || r.id == id))
            return &r;
    return nullptr;
}

void readFirstSheet(const QString &path, const PackageLimits &limits, WorkbookCells &cells)
{
    ZipPackage package(path, limits);
    const std::vector<PartRelation> own = partRelations(package, {});
    const PartRelation *office = relationOfType(own, "/officeDocument");
    const std::string workbookPart = office ? office->part : "xl/workbook.xml";
    QByteArray workbookBytes;
    pugi::xml_document workbook;
    if (!package.load(workbookPart, workbookBytes, workbook) || xmlLocalName(workbook.document_element()) != "workbook")
        throw ReadRefusal{messages::NotAWorkbook};
    const pugi::xml_node root = workbook.document_element();
    const std::vector<PartRelation> parts = partRelations(package, workbookPart);

    // The first of the workbook's sheets that is a worksheet (not a chart).
    const PartRelation *sheet = nullptr;
    for (pugi::xml_node s = xmlChild(root, "sheets").first_child(); s && !sheet; s = s.next_sibling()) {
        if (xmlLocalName(s) != "sheet")
            continue;
        for (pugi::xml_attribute a = s.first_attribute(); a && !sheet; a = a.next_attribute()) {
            const std::string_view name = a.name();
            if (name.size() > 3 && hasEnding(name, ":id"))
                sheet = relationOfType(parts, "/worksheet", a.value());
        }
    }
    if (!sheet)
        throw ReadRefusal{messages::WorkbookWithoutSheet};

    XlsxSheetReader reader;
    reader.date1904 = xmlChild(root, "workbookPr").attribute("date1904").as_bool();
    QByteArray buffer;
    pugi::xml_document doc;
    if (const PartRelation *strings = relationOfType(parts, "/sharedStrings"); strings && package.load(strings->part, buffer, doc))
        for (pugi::xml_node si = doc.document_element().first_child(); si; si = si.next_sibling())
            if (xmlLocalName(si) == "si")
                reader.shared.push_back(stringItemText(si));
    if (const PartRelation *styles = relationOfType(parts, "/styles"); styles && package.load(styles->part, buffer, doc))
        reader.dates = dateStyles(doc.document_element());
    if (!package.load(sheet->part, buffer, doc))
        throw ReadRefusal{messages::WorkbookCorrupt};
    reader.read(doc.document_element(), cells);
}

} // namespace

QString readXlsx(const QString &path, const PackageLimits &limits, WorkbookCells &cells)
{
    try {
        readFirstSheet(path, limits, cells);
    } catch (const ReadRefusal &refusal) {
        return refusal.reason;
    }
    return {};
}

} // namespace vexa::printing
