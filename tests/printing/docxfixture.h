/*
 * Builds small Word documents for tests and reads them back for comparison. The docx helpers
 * produce fragments of body markup, which writeDocx wraps into a complete package and stores as a
 * zip. zipPart later fetches one part of such a file, and normalisedXml brings it to a uniform
 * layout so that two parts can be compared as text. The helpers insert text as it stands, so a
 * caller must pass characters such as & and < already escaped.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <utility>
#include <zip.h>

namespace vexa::testing {

/// Writes a Word document whose <w:body> holds `body` (and a header part
/// holding `header` when given), with the parts, relations and content
/// types a word processor saves, so that the .docx layer meets what it
/// will meet.
inline void writeDocx(const QString &path, const QString &body, const QString &header = QString())
{
    const QByteArray w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // The content types and the relations are left open here, since a header adds an entry to
    // each; both are closed further down.
    QByteArray types
        = declaration
          + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>";
    // rId1 is the styles part and rId2, when present, the header. The ids need to be unique only
    // within one relations part, so the package relations can use rId1 again.
    QByteArray relations = declaration + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                           + "/styles\" Target=\"styles.xml\"/>";
    QByteArray sectionHeader;
    // A header takes four matching pieces: a content type, a relation, a reference to rId2 in the
    // section and the part itself, which is added below under the same condition. A missing piece
    // would leave the header unconnected.
    if (!header.isEmpty()) {
        types += "<Override PartName=\"/word/header1.xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>";
        relations += "<Relationship Id=\"rId2\" Type=\"" + rel + "/header\" Target=\"header1.xml\"/>";
        sectionHeader = "<w:headerReference w:type=\"default\" r:id=\"rId2\"/>";
    }
    types += "</Types>";
    relations += "</Relationships>";
    const QByteArray root = "xmlns:w=\"" + w + "\" xmlns:r=\"" + rel + "\"";
    // Each part's path in the zip with its bytes. The page is 11906 by 16838 twips, which is A4,
    // and the default size 22 counts half points, so 11 pt.
    QList<std::pair<const char *, QByteArray>> parts{
        {"[Content_Types].xml", types},
        {"_rels/.rels", declaration + "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                            + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", declaration + "<w:document " + root + "><w:body>" + body.toUtf8() + "<w:sectPr>"
                                  + sectionHeader
                                  + "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>"},
        {"word/_rels/document.xml.rels", relations},
        {"word/styles.xml", declaration + "<w:styles " + root
                                + "><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/>"
                                  "</w:rPr></w:rPrDefault></w:docDefaults></w:styles>"},
    };
    if (!header.isEmpty())
        parts.append({"word/header1.xml", declaration + "<w:hdr " + root + ">" + header.toUtf8() + "</w:hdr>"});
    int error = 0;
    // Creates the file when there is none and drops the old contents of one that exists, so no
    // part of an earlier document remains.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // libzip does not copy a source buffer and reads it only at zip_close, so the bytes must live
    // until then. The copies share their data with the originals, and a growing list does not move
    // that data.
    QList<QByteArray> kept;
    for (const auto &[name, data] : parts) {
        kept << data;
        // The final 0 of zip_source_buffer leaves the buffer's ownership here; libzip will not
        // free it.
        zip_file_add(archive, name, zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_OVERWRITE);
    }
    // The parts are compressed and written at this point; until now they were only registered.
    zip_close(archive);
}

/// The bytes of part `name` of a zip; empty when it has none.
inline QByteArray zipPart(const QString &path, const QString &name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // A file that is absent or is no zip gives the same empty result as a missing part.
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t stat;
    // The stat supplies the uncompressed size, which the buffer needs before the read. A name that
    // is not found skips the block and leaves data empty.
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0)) {
            data.resize(qsizetype(stat.size));
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
    }
    // Closes the archive without writing anything, which suits a read.
    zip_discard(archive);
    return data;
}

/// An XML part laid out one element a line, so that two documents compare
/// by their structure and text, not by how they were written.
inline QString normalisedXml(const QByteArray &xml)
{
    pugi::xml_document document;
    // Blanks between elements are dropped, but a blank that is an element's only content is kept.
    // A run holding a single space thus still differs from an empty one, while indentation does
    // not count.
    document.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // pugixml hands over its output in pieces, so write appends to what came before.
    struct Writer : pugi::xml_writer
    {
        void write(const void *data, size_t size) override
        {
            text.append(static_cast<const char *>(data), qsizetype(size));
        }
        QByteArray text;
    } writer;
    // The declaration is left out, so parts that differ only in it compare equal.
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration);
    return QString::fromUtf8(writer.text);
}

/// The pieces of a document body.
namespace docx {

inline QString run(const QString &text, const QString &properties = QString())
{
    // Without properties no <w:rPr> is written at all. xml:space="preserve" keeps blanks at the
    // ends of the text, as in "Total ", which a word processor may otherwise drop.
    return QStringLiteral("<w:r>")
           + (properties.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + properties + QStringLiteral("</w:rPr>"))
           + QStringLiteral("<w:t xml:space=\"preserve\">") + text + QStringLiteral("</w:t></w:r>");
}

inline QString paragraph(const QString &content)
{
    return QStringLiteral("<w:p>") + content + QStringLiteral("</w:p>");
}

/// A bookmark around `content` (nothing: a collapsed one).
inline QString bookmark(int id, const QString &name, const QString &content = QString())
{
    // The id fills both %1 places, which ties the end mark to its start. Name and content go in
    // with one arg call, so a "%3" inside the name is not taken for a place to fill.
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>")
        .arg(id)
        .arg(name, content);
}

/// A table of 2,000-twip cells; each row a list of cell contents (runs).
inline QString table(const QList<QStringList> &rows)
{
    QString xml = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid>");
    // The grid takes its column count from the first row, so rows are expected to be equally long.
    // The test for an empty list comes first because first() needs an element; no rows give a
    // table without columns.
    for (qsizetype c = 0; c < (rows.isEmpty() ? 0 : rows.first().size()); ++c)
        xml += QStringLiteral("<w:gridCol w:w=\"2000\"/>");
    xml += QStringLiteral("</w:tblGrid>");
    for (const QStringList &row : rows) {
        xml += QStringLiteral("<w:tr>");
        // A cell must hold a paragraph to be valid, so the runs are wrapped in a centred one here,
        // and an empty string still yields a proper empty cell.
        for (const QString &cell : row)
            xml += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:jc "
                                  "w:val=\"center\"/></w:pPr>")
                   + cell + QStringLiteral("</w:p></w:tc>");
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

} // namespace docx

} // namespace vexa::testing
