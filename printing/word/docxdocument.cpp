/*
 * Edits a Word document in place: its parts are parsed into XML trees, changed through node
 * handles and written back on save. Construction loads the body first, then the headers and
 * footers, and indexes the bookmarks of them all and the outermost tables of the body. Callers
 * address these by zero-based index; a removed bookmark keeps its slot and copied rows join at the
 * end, so indexes given out earlier stay good. Appended cell text takes its formatting from the
 * paragraph mark, so clearing a cell or setting its mark font has to come before the text it
 * should shape.
 */
#include "printing/word/docxdocument.h"

#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "printing/office/officepackage.h"
#include "printing/word/wordmessages.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace vexa::printing {

namespace {

using pugi::xml_node;

constexpr const char *RelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char *PackageRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char *ContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char *DrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char *GraphicNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char *PictureNs = "http://schemas.openxmlformats.org/drawingml/2006/picture";
// The common start of the relation types; "officeDocument", "header", "footer" or "image" is
// joined to it.
const QString RelationshipType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Keeping the declaration lets save write it back. The last option keeps white space that is the
// sole content of an element; without it a run holding a single space would lose its text.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
/// English Metric Units: 914,400 an inch, 635 a twentieth of a point.
constexpr double EmuPerInch = 914400;
constexpr double EmuPerTwip = 635;
/// The left and right margin of a cell when its table names none.
constexpr int DefaultCellMargin = 108;

// An empty node has an empty name and so matches no element, which lets the climbing and walking
// loops test without a separate null check.
bool is(xml_node n, std::string_view name)
{
    return name == n.name();
}

/// The next node in document order after `n`'s subtree; none past the end
/// of `within` when given.
xml_node nextAfter(xml_node n, xml_node within = {})
{
    // Climbs until an ancestor has a next sibling. The test against `within` comes before its
    // sibling is looked at, so a walk bounded by a paragraph ends at its last descendant and does
    // not run into the next paragraph.
    for (; n && n != within; n = n.parent())
        if (xml_node sibling = n.next_sibling())
            return sibling;
    return {};
}

/// The next node in document order, into `n`'s children first; none past
/// the end of `within` when given.
xml_node nextInOrder(xml_node n, xml_node within = {})
{
    if (xml_node child = n.first_child())
        return child;
    return nextAfter(n, within);
}

bool contains(xml_node outer, xml_node inner)
{
    // A node contains itself here, and an empty `inner` is contained in nothing.
    for (; inner; inner = inner.parent())
        if (inner == outer)
            return true;
    return false;
}

/// Containers whose content is paragraphs and tables: where the search for
/// the paragraph of a node ends.
bool isBlockContainer(xml_node n)
{
    // A text box counts too, although it sits inside a run of an outer paragraph: a node between
    // the blocks of the box must not be taken as part of that outer paragraph.
    return is(n, "w:body") || is(n, "w:tc") || is(n, "w:tbl") || is(n, "w:tr") || is(n, "w:txbxContent")
           || is(n, "w:hdr") || is(n, "w:ftr") || is(n, "w:document");
}

/// The paragraph `n` stands in, or none when it stands between blocks.
xml_node paragraphOf(xml_node n)
{
    for (n = n.parent(); n && !isBlockContainer(n); n = n.parent())
        if (is(n, "w:p"))
            return n;
    return {};
}

/// The child `name` of `parent`, made where the schema's `order` puts it
/// when missing.
xml_node orderedChild(xml_node parent, const char *name, std::initializer_list<std::string_view> order)
{
    if (xml_node existing = parent.child(name))
        return existing;
    // A name the order does not list ranks -1, below all listed ones, so such children are passed
    // over when the place is sought.
    const auto rank = [&](std::string_view n) {
        const auto it = std::find(order.begin(), order.end(), n);
        return it == order.end() ? -1 : int(it - order.begin());
    };
    const int mine = rank(name);
    // The new element goes before the first child that ranks higher. With w:b and w:sz present,
    // w:color lands between them; with w:b alone it is appended.
    for (xml_node c : parent.children())
        if (rank(c.name()) > mine)
            return parent.insert_child_before(name, c);
    return parent.append_child(name);
}

// The position in this list is the rank orderedChild compares, so the sequence is what matters.
// The schema fixes the order of these children, and an element out of place can make Word refuse
// the document. The revision marks come first because the properties of a paragraph mark may open
// with them.
const std::initializer_list<std::string_view> RunPropertyOrder{"w:ins",
                                                               "w:del",
                                                               "w:moveFrom",
                                                               "w:moveTo",
                                                               "w:rStyle",
                                                               "w:rFonts",
                                                               "w:b",
                                                               "w:bCs",
                                                               "w:i",
                                                               "w:iCs",
                                                               "w:caps",
                                                               "w:smallCaps",
                                                               "w:strike",
                                                               "w:dstrike",
                                                               "w:outline",
                                                               "w:shadow",
                                                               "w:emboss",
                                                               "w:imprint",
                                                               "w:noProof",
                                                               "w:snapToGrid",
                                                               "w:vanish",
                                                               "w:webHidden",
                                                               "w:color",
                                                               "w:spacing",
                                                               "w:w",
                                                               "w:kern",
                                                               "w:position",
                                                               "w:sz",
                                                               "w:szCs",
                                                               "w:highlight",
                                                               "w:u",
                                                               "w:effect",
                                                               "w:bdr",
                                                               "w:shd",
                                                               "w:fitText",
                                                               "w:vertAlign",
                                                               "w:rtl",
                                                               "w:cs",
                                                               "w:em",
                                                               "w:lang",
                                                               "w:eastAsianLayout",
                                                               "w:specVanish",
                                                               "w:oMath",
                                                               "w:rPrChange"};

// Used to place the mark's w:rPr, which has to stand after the other paragraph settings but before
// w:sectPr and w:pPrChange.
const std::initializer_list<std::string_view> ParagraphPropertyOrder{"w:pStyle",
                                                                     "w:keepNext",
                                                                     "w:keepLines",
                                                                     "w:pageBreakBefore",
                                                                     "w:framePr",
                                                                     "w:widowControl",
                                                                     "w:numPr",
                                                                     "w:suppressLineNumbers",
                                                                     "w:pBdr",
                                                                     "w:shd",
                                                                     "w:tabs",
                                                                     "w:suppressAutoHyphens",
                                                                     "w:kinsoku",
                                                                     "w:wordWrap",
                                                                     "w:overflowPunct",
                                                                     "w:topLinePunct",
                                                                     "w:autoSpaceDE",
                                                                     "w:autoSpaceDN",
                                                                     "w:bidi",
                                                                     "w:adjustRightInd",
                                                                     "w:snapToGrid",
                                                                     "w:spacing",
                                                                     "w:ind",
                                                                     "w:contextualSpacing",
                                                                     "w:mirrorIndents",
                                                                     "w:suppressOverlap",
                                                                     "w:jc",
                                                                     "w:textDirection",
                                                                     "w:textAlignment",
                                                                     "w:textboxTightWrap",
                                                                     "w:outlineLvl",
                                                                     "w:divId",
                                                                     "w:cnfStyle",
                                                                     "w:rPr",
                                                                     "w:sectPr",
                                                                     "w:pPrChange"};

bool toggleOn(xml_node property)
{
    // A missing value means on, as in a bare w:b. "none" is there for w:u, whose value is a line
    // style: "single" and "double" both read as underlined, "none" as not.
    const std::string_view value = property.attribute("w:val").value();
    return value != "0" && value != "false" && value != "off" && value != "none";
}

WordFont fontOf(xml_node rPr)
{
    // A field stays unset when its element is missing, which is different from being switched off.
    // What the run inherits from a style is not looked up.
    WordFont font;
    if (!rPr)
        return font;
    if (xml_node fonts = rPr.child("w:rFonts")) {
        // The name for plain Latin text comes first, the one for other Western characters stands
        // in for it. A font given by theme alone has neither and leaves the name unset.
        const char *name
            = fonts.attribute("w:ascii") ? fonts.attribute("w:ascii").value() : fonts.attribute("w:hAnsi").value();
        if (*name)
            font.name = QString::fromUtf8(name);
    }
    // Stored in half points: 21 is 10.5 points.
    if (xml_node size = rPr.child("w:sz"))
        font.points = size.attribute("w:val").as_double() / 2;
    if (xml_node b = rPr.child("w:b"))
        font.bold = toggleOn(b);
    if (xml_node i = rPr.child("w:i"))
        font.italic = toggleOn(i);
    if (xml_node u = rPr.child("w:u"))
        font.underline = toggleOn(u);
    if (xml_node color = rPr.child("w:color")) {
        bool ok = false;
        // The value "auto" is not a hexadecimal number, so the automatic colour leaves the field
        // unset.
        const int value = QString::fromUtf8(color.attribute("w:val").value()).toInt(&ok, 16);
        if (ok)
            font.color = value;
    }
    return font;
}

void setToggle(xml_node rPr, const char *name, bool on)
{
    xml_node property = orderedChild(rPr, name, RunPropertyOrder);
    // On is the bare element. Off has to be written out as 0, because leaving the element away
    // would let a bold or italic style show through.
    property.remove_attribute("w:val");
    if (!on)
        property.append_attribute("w:val") = "0";
}

/// Gives `rPr` what `font` sets, leaving the rest as it is.
void overlay(xml_node rPr, const WordFont &font)
{
    if (font.name) {
        xml_node fonts = orderedChild(rPr, "w:rFonts", RunPropertyOrder);
        // A theme font would win over the name.
        for (const char *theme : {"w:asciiTheme", "w:hAnsiTheme", "w:cstheme", "w:eastAsiaTheme"})
            fonts.remove_attribute(theme);
        // Held in a variable so that the pointer handed to the three attributes stays valid
        // through the loop.
        const QByteArray name = font.name->toUtf8();
        for (const char *attribute : {"w:ascii", "w:hAnsi", "w:cs"}) {
            fonts.remove_attribute(attribute);
            fonts.append_attribute(attribute) = name.constData();
        }
    }
    if (font.bold)
        setToggle(rPr, "w:b", *font.bold);
    if (font.italic)
        setToggle(rPr, "w:i", *font.italic);
    if (font.color) {
        xml_node color = orderedChild(rPr, "w:color", RunPropertyOrder);
        // Clears the theme colour attributes along with the old value; they would otherwise win
        // over the colour set here.
        color.remove_attributes();
        // Padded to six digits: 0x0000FF becomes "0000FF", not "FF".
        color.append_attribute("w:val")
            = QStringLiteral("%1").arg(*font.color, 6, 16, QLatin1Char('0')).toUpper().toUtf8().constData();
    }
    if (font.points) {
        xml_node size = orderedChild(rPr, "w:sz", RunPropertyOrder);
        size.remove_attributes();
        // Half points again, rounded to whole ones: 10.5 points is stored as 21.
        size.append_attribute("w:val") = int(std::lround(*font.points * 2));
    }
    if (font.underline) {
        xml_node underline = orderedChild(rPr, "w:u", RunPropertyOrder);
        underline.remove_attributes();
        // "none" is written rather than the element removed, so that an underline coming from a
        // style is switched off as well.
        underline.append_attribute("w:val") = *font.underline ? "single" : "none";
    }
}

/// A paragraph mark's formatting as a run's: without the mark's revisions.
void copyAsRunProperties(xml_node run, xml_node markRPr)
{
    if (!markRPr)
        return;
    // Put in front because a run's properties must be its first child. `markRPr` has to be a w:rPr
    // element, as the copy keeps its name.
    xml_node rPr = run.prepend_copy(markRPr);
    // On a paragraph mark these say that the mark itself was inserted, deleted or moved. Carried
    // into a run they would turn new text into a tracked change.
    for (const char *revision : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (xml_node r = rPr.child(revision))
            rPr.remove_child(r);
}

/// `text` as the content of run `run`: line breaks, tabs and the text
/// between them; characters XML cannot hold are left out.
void appendText(xml_node run, const QString &text)
{
    QString pending;
    // Closes the text gathered so far into one w:t. It runs before each break or tab and once at
    // the end, so the children keep the order of the characters: "a\r\nb\tc" gives text, break,
    // text, tab, text.
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        xml_node t = run.append_child("w:t");
        // Without this, spaces at the start or end of the text would be dropped on reading.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(pending.toUtf8().constData());
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The CR of a CR LF pair is skipped and its LF makes the break, so the pair gives one
        // break. A CR on its own makes one itself.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x0B)) {
            flush();
            run.append_child("w:br");
        } else if (c == QLatin1Char('\t')) {
            flush();
            run.append_child("w:tab");
        } else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            // Surrogates pass through here one by one. They meet again in `pending`, which is
            // converted to UTF-8 as a whole, so a character beyond U+FFFF survives.
            pending += c;
        }
    }
    flush();
}

/// A run of `runText` in the formatting `base` (a run's or a mark's
/// properties) overlaid with the run's own, placed by `place`.
template <class Place> xml_node newRun(const WordRun &r, xml_node base, Place place)
{
    // `place` creates the empty run where the caller wants it; the properties must follow before
    // the text, since they have to stand first in the run.
    xml_node run = place();
    copyAsRunProperties(run, base);
    // A run without a font of its own gets no properties element beyond the one copied from
    // `base`, if there was one.
    if (r.font != WordFont()) {
        xml_node rPr = run.child("w:rPr") ? run.child("w:rPr") : run.prepend_child("w:rPr");
        overlay(rPr, r.font);
    }
    appendText(run, r.text);
    return run;
}

// Reads back what appendText writes. A break counts as a line break whatever its type, so a page
// break gives '\n' too; children other than text, tabs and breaks add nothing.
QString runText(xml_node run)
{
    QString text;
    for (xml_node c : run.children()) {
        if (is(c, "w:t"))
            text += QString::fromUtf8(c.text().get());
        else if (is(c, "w:tab"))
            text += QLatin1Char('\t');
        else if (is(c, "w:br") || is(c, "w:cr"))
            text += QLatin1Char('\n');
    }
    return text;
}

/// The runs of `paragraph` itself (not those of a text box in it), in order.
std::vector<xml_node> runsOf(xml_node paragraph)
{
    // The walk goes into wrappers such as hyperlinks, content controls and insertions, so their
    // runs are found as well. It does not go into a run, which also keeps out a text box anchored
    // in one.
    std::vector<xml_node> runs;
    for (xml_node n = paragraph.first_child(); n;) {
        if (is(n, "w:r")) {
            runs.push_back(n);
            n = nextAfter(n, paragraph);
        } else if (is(n, "w:txbxContent")) {
            n = nextAfter(n, paragraph);
        } else {
            n = nextInOrder(n, paragraph);
        }
    }
    return runs;
}

xml_node markProperties(xml_node paragraph)
{
    // A missing w:pPr gives an empty node, whose child is empty in turn, so the result is empty
    // when the mark has no formatting.
    return paragraph.child("w:pPr").child("w:rPr");
}

xml_node setMarkProperties(xml_node paragraph, xml_node rPr)
{
    // `rPr` must not be the paragraph's present mark formatting, because that is removed before
    // the children are copied. An empty `rPr` leaves the mark with an empty properties element,
    // ready to be filled.
    xml_node pPr = paragraph.child("w:pPr") ? paragraph.child("w:pPr") : paragraph.prepend_child("w:pPr");
    if (xml_node old = pPr.child("w:rPr"))
        pPr.remove_child(old);
    xml_node mark = orderedChild(pPr, "w:rPr", ParagraphPropertyOrder);
    if (rPr)
        for (xml_node c : rPr.children())
            mark.append_copy(c);
    return mark;
}

/// Children of a table or a row, looking through the content controls
/// and custom XML that may wrap them.
void collect(xml_node parent, const char *name, std::vector<xml_node> &out)
{
    // Goes down through the wrappers but not into what it finds or into other elements, so the
    // rows of a table nested in a cell are not mixed with those of the outer one.
    for (xml_node c : parent.children()) {
        if (is(c, name))
            out.push_back(c);
        else if (is(c, "w:sdt"))
            collect(c.child("w:sdtContent"), name, out);
        else if (is(c, "w:customXml"))
            collect(c, name, out);
    }
}

class Writer : public pugi::xml_writer
{
public:
    void write(const void *data, size_t size) override
    {
        // The serialiser hands over the document in pieces, so each is added to the ones before.
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
    QByteArray bytes;
};

/// The folder of a part ("word/" of "word/document.xml").
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

/// A relation's target as a part name.
QString targetPart(const QString &folder, const QString &target)
{
    // A leading slash makes the target absolute within the package: "/word/document.xml" is the
    // part "word/document.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Otherwise it is relative to the folder of the part that owns the relation: "word/" with
    // "../media/a.png" gives "media/a.png".
    const QStringList parts = QString(folder + target).split(QLatin1Char('/'));
    QStringList resolved;
    for (const QString &p : std::as_const(parts)) {
        if (p == QLatin1String(".."))
            resolved.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            resolved << p;
    }
    return resolved.join(QLatin1Char('/'));
}

QString relationsOf(const QString &part)
{
    // The relations of "word/document.xml" are in "word/_rels/document.xml.rels".
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
}

} // namespace

// Holds the parsed parts and the handles into them. A handle is good as long as its tree lives and
// its node has not been removed, so the trees stay loaded for the life of the document.
struct DocxDocument::Private
{
    // Kept behind a pointer, so the XML document does not move when the vector grows and the node
    // handles taken from it stay valid.
    struct Story
    {
        QString name;
        pugi::xml_document xml;
    };
    struct Bookmark
    {
        int story;
        xml_node start;
        // Empty when the part has no end marker with the start's id.
        xml_node end;
        // Set instead of erasing the entry, which would shift the indexes of the bookmarks after
        // it.
        bool removed = false;
    };

    QString path;
    OfficePackage package;
    /// The body first, then the headers and footers.
    std::vector<std::unique_ptr<Story>> stories;
    std::vector<Bookmark> bookmarks;
    std::vector<xml_node> tables;
    // Runs parallel to `tables`: rows[t] are the rows of tables[t] in document order, with copied
    // rows added as they are made.
    std::vector<std::vector<xml_node>> rows;
    // The relations of the body. This tree and the content types are stored on save just when
    // their flag says they were changed.
    pugi::xml_document relations;
    bool relationsChanged = false;
    pugi::xml_document contentTypes;
    bool contentTypesChanged = false;
    /// The relation of each picture file stored.
    QHash<QString, QString> pictures;
    // The highest drawing id met in any loaded part, and the highest number of an "rId" relation.
    // New ones count on from here, so they do not meet existing ones.
    int lastDrawingId = 0;
    int lastRelation = 0;

    // Depends on the body being the first story added.
    QString bodyName() const { return stories.front()->name; }

    // The one answer to a file that cannot be opened, a part that is missing or malformed, and a
    // package without a Word body.
    [[noreturn]] void unreadable() const { throw platform::UserError(messages::DocumentUnreadable + path); }

    void parse(const QString &name, pugi::xml_document &xml) const
    {
        const QByteArray *data = package.part(name);
        // load_buffer takes its own copy of the bytes, so the tree does not depend on the
        // package's data and the part may be replaced later.
        if (!data || !xml.load_buffer(data->constData(), size_t(data->size()), ParseOptions))
            unreadable();
    }

    void read(const PackageLimits &limits)
    {
        if (!package.read(path, limits))
            unreadable();
        // The package's root relations name the main document, so its part name is looked up here
        // rather than assumed to be "word/document.xml".
        pugi::xml_document root;
        parse(QStringLiteral("_rels/.rels"), root);
        QString body;
        for (xml_node r : root.document_element().children("Relationship"))
            if (QString::fromUtf8(r.attribute("Type").value()) == RelationshipType + QStringLiteral("officeDocument"))
                body = targetPart(QString(), QString::fromUtf8(r.attribute("Target").value()));
        if (body.isEmpty())
            unreadable();
        // Must come before the headers and footers, because the front story is taken as the body
        // everywhere else.
        addStory(body);
        if (!stories.front()->xml.document_element().child("w:body"))
            unreadable();

        const QString relationsName = relationsOf(body);
        // A body may have no relations part. An empty tree is prepared then, so that a picture can
        // add its relation in the same way.
        if (package.part(relationsName))
            parse(relationsName, relations);
        else
            relations.append_child("Relationships").append_attribute("xmlns") = PackageRelationshipsNs;
        for (xml_node r : relations.document_element().children("Relationship")) {
            const QString type = QString::fromUtf8(r.attribute("Type").value());
            if (type == RelationshipType + QStringLiteral("header")
                || type == RelationshipType + QStringLiteral("footer"))
                addStory(targetPart(folderOf(body), QString::fromUtf8(r.attribute("Target").value())));
            // One pass serves both the stories and the numbering. "rId12" raises the count to 12;
            // an id with no number after the prefix converts to 0 and changes nothing.
            const QString id = QString::fromUtf8(r.attribute("Id").value());
            if (id.startsWith(QLatin1String("rId")))
                lastRelation = std::max(lastRelation, id.mid(3).toInt());
        }
        parse(QStringLiteral("[Content_Types].xml"), contentTypes);

        // Runs once all parts are loaded. Bookmarks are therefore numbered through the body first
        // and then through the headers and footers in the order of their relations.
        for (std::size_t s = 0; s < stories.size(); ++s)
            findBookmarks(int(s));
        findTables();
    }

    void addStory(const QString &name)
    {
        auto story = std::make_unique<Story>();
        story->name = name;
        parse(name, story->xml);
        // Drawing ids are gathered from headers and footers too, since a new picture's id should
        // be unique in the whole document.
        for (xml_node n = story->xml.first_child(); n; n = nextInOrder(n))
            if (is(n, "wp:docPr"))
                lastDrawingId = std::max(lastDrawingId, n.attribute("id").as_int());
        stories.push_back(std::move(story));
    }

    void findBookmarks(int story)
    {
        // Starts and ends are paired by id, not by nesting, as bookmarks may overlap or reach
        // across paragraphs. The pairing waits until the whole part has been walked; should an id
        // be ended twice, the later end counts.
        QHash<QString, xml_node> ends;
        std::vector<xml_node> starts;
        for (xml_node n = stories[std::size_t(story)]->xml.first_child(); n; n = nextInOrder(n)) {
            if (is(n, "w:bookmarkStart"))
                starts.push_back(n);
            else if (is(n, "w:bookmarkEnd"))
                ends.insert(QString::fromUtf8(n.attribute("w:id").value()), n);
        }
        for (xml_node start : starts)
            bookmarks.push_back({story, start, ends.value(QString::fromUtf8(start.attribute("w:id").value()))});
    }

    void findTables()
    {
        xml_node body = stories.front()->xml.document_element().child("w:body");
        for (xml_node n = body.first_child(); n;) {
            if (is(n, "w:tbl")) {
                tables.push_back(n);
                rows.emplace_back();
                collect(n, "w:tr", rows.back());
                // Stepping past the table keeps nested tables out of the numbering. Tables in text
                // boxes are left out as well, while those inside content controls are reached by
                // the ordinary walk.
                n = nextAfter(n, body);
            } else if (is(n, "w:txbxContent")) {
                n = nextAfter(n, body);
            } else {
                n = nextInOrder(n, body);
            }
        }
    }

    const Bookmark &bookmark(int i) const
    {
        // A wrong index here is a programming error and not the user's, unlike a missing row or
        // cell, which may come from the document chosen.
        if (i < 0 || i >= int(bookmarks.size()) || bookmarks[std::size_t(i)].removed)
            throw platform::LogicError(QStringLiteral("Yer imi %1 yok").arg(i));
        return bookmarks[std::size_t(i)];
    }

    xml_node row(int table, int r) const
    {
        // The message counts from 1: row 0 of table 0 is reported as table 1, row 1.
        if (table < 0 || table >= int(rows.size()) || r < 0 || r >= int(rows[std::size_t(table)].size()))
            throw platform::UserError(messages::NoSuchRow.arg(table + 1).arg(r + 1));
        return rows[std::size_t(table)][std::size_t(r)];
    }

    std::vector<xml_node> cells(xml_node row) const
    {
        // Gathered afresh at each call. A cell spanning several columns is one entry, so a cell
        // index is not a grid column.
        std::vector<xml_node> out;
        collect(row, "w:tc", out);
        return out;
    }

    xml_node cell(int table, int r, int c) const
    {
        const std::vector<xml_node> all = cells(row(table, r));
        if (c < 0 || c >= int(all.size()))
            throw platform::UserError(messages::NoSuchCell.arg(table + 1).arg(r + 1).arg(c + 1));
        return all[std::size_t(c)];
    }

    /// The cell's own paragraphs (those of a table nested in it too).
    static std::vector<xml_node> paragraphs(xml_node tc)
    {
        // A paragraph is not entered once found, so the paragraphs of a text box anchored in it
        // are left out.
        std::vector<xml_node> out;
        for (xml_node n = tc.first_child(); n;) {
            if (is(n, "w:p")) {
                out.push_back(n);
                n = nextAfter(n, tc);
            } else {
                n = nextInOrder(n, tc);
            }
        }
        return out;
    }

    static xml_node lastParagraph(xml_node tc)
    {
        xml_node last;
        // Looks at direct children alone, so a paragraph of a nested table is not taken for the
        // cell's own. A cell without one gets one, since Word requires a paragraph in each cell.
        for (xml_node p : tc.children("w:p"))
            last = p;
        return last ? last : tc.append_child("w:p");
    }

    /// Empties `tc` down to its first paragraph, which keeps its
    /// properties; returns it.
    static xml_node emptyCell(xml_node tc)
    {
        xml_node kept = tc.child("w:p") ? tc.child("w:p") : tc.append_child("w:p");
        // The cell properties stay, and with them width, borders and shading. The next sibling is
        // fetched before the removal, because a removed node no longer leads to it.
        for (xml_node c = tc.first_child(); c;) {
            xml_node next = c.next_sibling();
            if (c != kept && !is(c, "w:tcPr"))
                tc.remove_child(c);
            c = next;
        }
        // The paragraph properties hold the alignment and the mark's formatting, which text
        // appended later takes up.
        for (xml_node c = kept.first_child(); c;) {
            xml_node next = c.next_sibling();
            if (!is(c, "w:pPr"))
                kept.remove_child(c);
            c = next;
        }
        return kept;
    }

    /// The width a picture may take in `tc`, in EMU; 0 when unknown.
    double cellWidth(xml_node tc) const
    {
        double twips = 0;
        xml_node width = tc.child("w:tcPr").child("w:tcW");
        const std::string_view type = width.attribute("w:type").value();
        // A width in twentieths of a point is used as it stands. Other types, such as a percentage
        // or automatic, say nothing absolute, so the grid is measured instead.
        if (width && (type.empty() || type == "dxa")) {
            twips = width.attribute("w:w").as_double();
        } else {
            // Its columns of the table's grid.
            xml_node tr = tc.parent();
            while (tr && !is(tr, "w:tr"))
                tr = tr.parent();
            xml_node tbl = tr.parent();
            while (tbl && !is(tbl, "w:tbl"))
                tbl = tbl.parent();
            // Columns the row leaves free before its first cell shift all its cells to the right
            // in the grid.
            int column = tr.child("w:trPr").child("w:gridBefore").attribute("w:val").as_int();
            for (xml_node c : cells(tr)) {
                const int span = std::max(1, c.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int());
                if (c == tc) {
                    // `i` is already one further in the second test. For column 1 and span 2 the
                    // grid columns 1 and 2 are added, counted from 0.
                    int i = 0;
                    for (xml_node g : tbl.child("w:tblGrid").children("w:gridCol"))
                        if (i++ >= column && i <= column + span)
                            twips += g.attribute("w:w").as_double();
                    break;
                }
                column += span;
            }
        }
        xml_node margins = tc.child("w:tcPr").child("w:tcMar");
        const auto margin = [&](const char *a, const char *b) {
            // A side may be named either way, left or start, right or end. One the cell itself
            // does not name takes the default.
            xml_node m = margins.child(a) ? margins.child(a) : margins.child(b);
            return m ? m.attribute("w:w").as_double() : DefaultCellMargin;
        };
        // A cell of 2880 twips with default margins leaves 2880 - 216 = 2664 twips, which is
        // 1,691,640 EMU. When the margins use up the width, or none was found, the result is 0 and
        // the caller does not scale.
        twips -= margin("w:left", "w:start") + margin("w:right", "w:end");
        return twips > 0 ? twips * EmuPerTwip : 0;
    }

    /// The relation of the body to the image part of `picture`, made once
    /// per file.
    QString pictureRelation(const WordPicture &picture)
    {
        // The path is the key, so the same file placed in many cells is stored once and its cells
        // share one relation.
        if (const auto it = pictures.constFind(picture.path); it != pictures.cend())
            return *it;
        QString media;
        // Starts after the pictures stored so far and goes on while the name is taken, so a part
        // the document already has is not overwritten.
        for (int n = int(pictures.size()) + 1;; ++n) {
            media = QStringLiteral("media/resim%1.jpeg").arg(n);
            if (!package.part(folderOf(bodyName()) + media))
                break;
        }
        package.setPart(folderOf(bodyName()) + media, picture.data);
        const QString id = QStringLiteral("rId%1").arg(++lastRelation);
        xml_node r = relations.document_element().append_child("Relationship");
        r.append_attribute("Id") = id.toUtf8().constData();
        r.append_attribute("Type") = (RelationshipType + QStringLiteral("image")).toUtf8().constData();
        // Relative to the body's folder, which is also where the part was put.
        r.append_attribute("Target") = media.toUtf8().constData();
        relationsChanged = true;

        xml_node types = contentTypes.document_element();
        bool known = false;
        // Each part needs a content type, here by its extension. Extensions are compared without
        // regard to case, and a second entry for the same one would make the package invalid. The
        // data must be JPEG, since the part is declared as such.
        for (xml_node def : types.children("Default"))
            known = known
                    || QString::fromUtf8(def.attribute("Extension").value())
                               .compare(QLatin1String("jpeg"), Qt::CaseInsensitive)
                           == 0;
        if (!known) {
            xml_node def = types.prepend_child("Default");
            def.append_attribute("Extension") = "jpeg";
            def.append_attribute("ContentType") = "image/jpeg";
            contentTypesChanged = true;
        }
        pictures.insert(picture.path, id);
        return id;
    }

    /// Declares on the body's root the name spaces a picture's elements use.
    void declarePictureNamespaces()
    {
        // The wp and r prefixes are used by setCellPicture without being declared there, and an
        // undeclared prefix makes the XML invalid. The a and pic prefixes are declared on the
        // picture's own elements. The body's root is enough, because the indexed tables are all in
        // the body.
        xml_node root = stories.front()->xml.document_element();
        for (const auto &[prefix, uri] : {std::pair{"xmlns:wp", DrawingNs}, std::pair{"xmlns:r", RelationshipsNs}})
            if (!root.attribute(prefix))
                root.append_attribute(prefix) = uri;
    }

    void renumberDrawings(xml_node copy)
    {
        // A copied row brings its drawings with their old ids, so each gets a new number to keep
        // them unique.
        for (xml_node n = copy.first_child(); n; n = nextInOrder(n, copy))
            if (is(n, "wp:docPr"))
                n.attribute("id") = ++lastDrawingId;
    }

    void setBookmarkText(int i, const QList<WordRun> &values)
    {
        const Bookmark &b = bookmark(i);
        // What the bookmark spans goes; so do the paragraphs it spans whole.
        std::vector<xml_node> spanned;
        std::vector<xml_node> wholeParagraphs;
        // Without an end nothing is spanned, and the values are just inserted at the start marker.
        if (b.end) {
            // With the start in paragraph 1 and the end in paragraph 3, the later runs of 1, the
            // whole of 2 and the runs of 3 before the end are taken. Paragraphs 1 and 3 both
            // remain and are not joined.
            for (xml_node n = nextInOrder(b.start); n && n != b.end;) {
                if (is(n, "w:r")) {
                    spanned.push_back(n);
                    n = nextAfter(n);
                } else if (is(n, "w:p") && !contains(n, b.end) && !is(n.parent(), "w:tc")) {
                    wholeParagraphs.push_back(n);
                    n = nextAfter(n);
                } else {
                    // A paragraph directly in a table cell comes here even when spanned whole: it
                    // loses its runs but stays, because a cell may not be without a paragraph.
                    n = nextInOrder(n);
                }
            }
        }
        xml_node paragraph = paragraphOf(b.start);
        xml_node after = b.start;
        if (!paragraph) {
            // Between blocks: at the start of the next paragraph.
            for (xml_node n = nextInOrder(b.start); n; n = nextInOrder(n))
                if (is(n, "w:p") && !std::count(wholeParagraphs.begin(), wholeParagraphs.end(), n)) {
                    // Paragraphs about to be removed are passed over, since text put into one of
                    // them would vanish with it.
                    paragraph = n;
                    break;
                }
            // Nothing has been removed yet at this point, so a bookmark with no paragraph to write
            // to leaves the document as it was.
            if (!paragraph)
                return;
            // New runs must follow the paragraph's properties. When there are none this is empty,
            // and the first run is put at the front.
            after = paragraph.child("w:pPr");
        }
        // The first replaced run gives the formatting for all the new ones, even where later ones
        // looked different.
        xml_node base = spanned.empty() ? xml_node() : spanned.front().child("w:rPr");
        if (spanned.empty()) {
            // The formatting of the text before the place, else after it.
            xml_node before;
            xml_node following;
            bool passed = false;
            for (xml_node n = paragraph.first_child(); n;) {
                if (n == b.start)
                    passed = true;
                if (is(n, "w:r")) {
                    // `before` is overwritten until the marker is met and so ends as the nearest
                    // run ahead of it; `following` keeps the first run after it.
                    if (!passed)
                        before = n;
                    else if (!following)
                        following = n;
                    n = nextAfter(n, paragraph);
                } else {
                    n = nextInOrder(n, paragraph);
                }
            }
            base = before ? before.child("w:rPr") : following ? following.child("w:rPr") : markProperties(paragraph);
        }
        // The formatting is copied before what carries it goes.
        pugi::xml_document format;
        // `base` points into a run that may be removed just below, so it is copied into a document
        // of its own. Without a base that document stays empty and newRun adds no properties.
        if (base)
            format.append_copy(base);
        // Removed through its own parent, which may be a hyperlink or content control rather than
        // the paragraph. No run here lies in a paragraph of the other list, as those were not
        // entered.
        for (xml_node r : spanned)
            r.parent().remove_child(r);
        for (xml_node p : wholeParagraphs)
            p.parent().remove_child(p);
        // The marker may stand inside a wrapper, and the new runs go in beside it there.
        xml_node parent = after ? after.parent() : paragraph;
        // Each new run becomes the place for the next, which keeps the order of the values. A
        // marker inside a paragraph keeps its runs between start and end, so setting the text
        // again replaces them; an empty list just removes what was there.
        for (const WordRun &value : values)
            after = newRun(value, format.first_child(), [&] {
                return after ? parent.insert_child_after("w:r", after) : parent.prepend_child("w:r");
            });
    }
};

DocxDocument::DocxDocument(const QString &path, const PackageLimits &limits) : d(std::make_unique<Private>())
{
    // The path is stored first because the error raised during reading names it.
    d->path = path;
    d->read(limits);
}

DocxDocument::~DocxDocument() = default;

int DocxDocument::bookmarkCount() const
{
    // Counts removed bookmarks too, so it is the bound for indexes and not the number still in the
    // document. Asking for a removed one throws.
    return int(d->bookmarks.size());
}

QString DocxDocument::bookmarkName(int bookmark) const
{
    return QString::fromUtf8(d->bookmark(bookmark).start.attribute("w:name").value());
}

void DocxDocument::setBookmarkText(int bookmark, const QList<WordRun> &runs)
{
    d->setBookmarkText(bookmark, runs);
}

void DocxDocument::removeBookmark(int bookmark)
{
    // Called for its check alone: it throws for a bad index or a bookmark already removed. The
    // entry is then fetched again because the check returns it as constant.
    d->bookmark(bookmark);
    Private::Bookmark &b = d->bookmarks[std::size_t(bookmark)];
    // The two markers go, while the text between them stays.
    b.start.parent().remove_child(b.start);
    if (b.end)
        b.end.parent().remove_child(b.end);
    b.removed = true;
}

int DocxDocument::tableCount() const
{
    return int(d->tables.size());
}

int DocxDocument::rowCount(int table) const
{
    // An unknown table has 0 rows and an unknown row 0 cells, so callers can loop without a check,
    // whereas reading a cell that does not exist throws.
    return table >= 0 && table < tableCount() ? int(d->rows[std::size_t(table)].size()) : 0;
}

int DocxDocument::cellCount(int table, int row) const
{
    return row >= 0 && row < rowCount(table) ? int(d->cells(d->row(table, row)).size()) : 0;
}

QList<WordParagraph> DocxDocument::cellText(int table, int row, int cell) const
{
    QList<WordParagraph> text;
    // An empty paragraph gives an empty entry, so the result has as many entries as the cell has
    // paragraphs, those of nested tables included.
    for (xml_node p : Private::paragraphs(d->cell(table, row, cell))) {
        WordParagraph paragraph;
        for (xml_node r : runsOf(p))
            if (const QString t = runText(r); !t.isEmpty())
                paragraph.append({t, fontOf(r.child("w:rPr"))});
        text.append(paragraph);
    }
    return text;
}

bool DocxDocument::cellHasText(int table, int row, int cell) const
{
    xml_node tc = d->cell(table, row, cell);
    // Walks the whole cell, so text in a nested table or a text box counts as well.
    for (xml_node n = tc.first_child(); n; n = nextInOrder(n, tc))
        if (is(n, "w:t"))
            for (const char *c = n.text().get(); *c; ++c)
                if (static_cast<unsigned char>(*c) > ' ')
                    return true;
    return false;
}

void DocxDocument::appendRowCopies(int table, int first, int count)
{
    std::vector<xml_node> &rows = d->rows[std::size_t(table)];
    // Gathered before anything is copied, so a row out of range throws while the table is still
    // unchanged, and growing `rows` does not disturb the source.
    std::vector<xml_node> block;
    for (int r = first; r < first + count; ++r)
        block.push_back(d->row(table, r));
    // The table must have a row. Each copy goes after the one before it, which keeps the block in
    // order: copying 2 rows from row 2 of a table of 5 makes them rows 5 and 6.
    xml_node last = rows.back();
    for (xml_node r : block) {
        last = last.parent().insert_copy_after(r, last);
        d->renumberDrawings(last);
        rows.push_back(last);
    }
}

void DocxDocument::clearCell(int table, int row, int cell)
{
    xml_node tc = d->cell(table, row, cell);
    // Keeps the formatting of the first run with text, copied out because emptying the cell
    // removes that run.
    pugi::xml_document format;
    for (xml_node n = tc.first_child(); n; n = nextInOrder(n, tc))
        if (is(n, "w:t") && is(n.parent(), "w:r")) {
            if (xml_node rPr = n.parent().child("w:rPr"))
                format.append_copy(rPr);
            // The search ends at the first text even if its run has no formatting; the mark is
            // then left as it is.
            break;
        }
    xml_node kept = Private::emptyCell(tc);
    // Handed to the paragraph mark, from which appendCellText takes the base for new runs. Text
    // put in later thus looks like the text that was cleared.
    if (format.first_child())
        setMarkProperties(kept, format.first_child());
}

void DocxDocument::startCellParagraph(int table, int row, int cell)
{
    xml_node tc = d->cell(table, row, cell);
    xml_node last = Private::lastParagraph(tc);
    xml_node next = tc.insert_child_after("w:p", last);
    // Takes alignment, spacing and the mark's formatting along, so text appended to the new
    // paragraph continues in the same look.
    if (xml_node pPr = last.child("w:pPr"))
        next.append_copy(pPr);
}

void DocxDocument::setCellMarkFont(int table, int row, int cell, const WordFont &font)
{
    xml_node paragraph = Private::lastParagraph(d->cell(table, row, cell));
    // The mark is emptied first, so it ends up with what `font` sets and nothing of its earlier
    // formatting. Runs already in the cell do not change.
    overlay(setMarkProperties(paragraph, xml_node()), font);
}

void DocxDocument::appendCellText(int table, int row, int cell, const QList<WordParagraph> &paragraphs)
{
    xml_node tc = d->cell(table, row, cell);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // The first paragraph continues the cell's last one, and each later one opens its own:
        // three paragraphs add two to the cell.
        if (i > 0)
            startCellParagraph(table, row, cell);
        xml_node paragraph = Private::lastParagraph(tc);
        // The base for each run of this paragraph; what a run's own font sets is laid over a copy
        // of it, so the mark itself does not change.
        xml_node mark = markProperties(paragraph);
        for (const WordRun &r : paragraphs.at(i))
            newRun(r, mark, [&] { return paragraph.append_child("w:r"); });
    }
}

void DocxDocument::setCellPicture(int table, int row, int cell, const WordPicture &picture)
{
    xml_node tc = d->cell(table, row, cell);
    const QString relation = d->pictureRelation(picture);
    d->declarePictureNamespaces();
    // Pixels to inches to EMU, with 96 dots an inch where the picture states no resolution: 960
    // pixels at 96 are 10 inches, or 9,144,000 EMU.
    double cx = picture.width / (picture.dpiX > 0 ? picture.dpiX : 96) * EmuPerInch;
    double cy = picture.height / (picture.dpiY > 0 ? picture.dpiY : 96) * EmuPerInch;
    if (const double room = d->cellWidth(tc); room > 0 && cx > room) {
        // The height is scaled while `cx` still holds the old width. A picture of 9,144,000 by
        // 4,572,000 with room for 4,572,000 becomes 4,572,000 by 2,286,000. A smaller picture is
        // not enlarged.
        cy = cy * room / cx;
        cx = room;
    }
    // Rounded once, as the same size has to be given both to the frame and to the shape below.
    const long long width = std::llround(cx);
    const long long height = std::llround(cy);
    const int id = ++d->lastDrawingId;
    const QByteArray name = QStringLiteral("Resim %1").arg(id).toUtf8();

    // The picture replaces the cell's content but stands in the kept paragraph, so its alignment
    // applies to the picture.
    xml_node paragraph = Private::emptyCell(tc);
    xml_node inline_ = paragraph.append_child("w:r").append_child("w:drawing").append_child("wp:inline");
    for (const char *distance : {"distT", "distB", "distL", "distR"})
        inline_.append_attribute(distance) = 0;
    // The children of wp:inline follow the order the schema sets: extent, then docPr, then
    // graphic.
    xml_node extent = inline_.append_child("wp:extent");
    extent.append_attribute("cx") = width;
    extent.append_attribute("cy") = height;
    xml_node docPr = inline_.append_child("wp:docPr");
    docPr.append_attribute("id") = id;
    docPr.append_attribute("name") = name.constData();
    xml_node graphic = inline_.append_child("a:graphic");
    graphic.append_attribute("xmlns:a") = GraphicNs;
    xml_node data = graphic.append_child("a:graphicData");
    data.append_attribute("uri") = PictureNs;
    xml_node pic = data.append_child("pic:pic");
    pic.append_attribute("xmlns:pic") = PictureNs;
    xml_node nv = pic.append_child("pic:nvPicPr");
    xml_node cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id") = 0;
    cNvPr.append_attribute("name") = name.constData();
    nv.append_child("pic:cNvPicPr");
    xml_node fill = pic.append_child("pic:blipFill");
    // The relation id is what ties the drawing to the stored image part.
    fill.append_child("a:blip").append_attribute("r:embed") = relation.toUtf8().constData();
    // Stretches the image over the whole frame, whatever its size in pixels.
    fill.append_child("a:stretch").append_child("a:fillRect");
    xml_node shape = pic.append_child("pic:spPr");
    xml_node transform = shape.append_child("a:xfrm");
    xml_node offset = transform.append_child("a:off");
    offset.append_attribute("x") = 0;
    offset.append_attribute("y") = 0;
    xml_node ext = transform.append_child("a:ext");
    ext.append_attribute("cx") = width;
    ext.append_attribute("cy") = height;
    xml_node geometry = shape.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
}

void DocxDocument::save(const QString &path)
{
    const auto store = [this](const QString &name, const pugi::xml_document &xml) {
        Writer writer;
        // Raw output adds no indentation or line breaks of its own between the elements.
        xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
        d->package.setPart(name, writer.bytes);
    };
    // Stories are stored whether changed or not, since edits are made straight in their trees and
    // leave no flag.
    for (const auto &story : d->stories)
        store(story->name, story->xml);
    if (d->relationsChanged)
        store(relationsOf(d->bodyName()), d->relations);
    if (d->contentTypesChanged)
        store(QStringLiteral("[Content_Types].xml"), d->contentTypes);
    // The parts are replaced in the package in memory before this, and the file is written in this
    // one step. A failure is reported with the target path, not the one the document was read
    // from.
    if (!d->package.write(path))
        throw platform::UserError(messages::DocumentNotSaved + path);
}

} // namespace vexa::printing
