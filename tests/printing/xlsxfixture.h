/*
 * Builds small xlsx files for tests and lists what such a file holds, with libzip underneath.
 * writeWorkbook composes the XML parts around the caller's sheet body and shared strings and hands
 * them to writeZip, which stores them under their names in list order. workbookParts goes the
 * other way: it opens a file read-only and returns its entry names, so a test can tell which parts
 * a workbook has. The calls share nothing but the file at the given path.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <utility>
#include <zip.h>

namespace vexa::testing {

/// Writes a zip of the parts given, in their order.
inline void writeZip(const QString &path, const QList<std::pair<const char *, QByteArray>> &parts)
{
    int error = 0;
    // ZIP_TRUNCATE drops what a file already at the path held, so a second call on one path leaves
    // only its own parts.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto &[name, data] : parts)
        zip_file_add(archive, name, zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_OVERWRITE);
    // libzip reads the buffers only here, and the 0 passed to zip_source_buffer leaves their
    // memory with the caller, so `parts` has to live until the archive is closed.
    zip_close(archive);
}

/// Writes a workbook of one sheet whose <sheetData> and what follows it are
/// `sheetBody`, with the shared strings given and a formula chain, so that
/// the sheet layer meets what a spreadsheet program saves.
inline void writeWorkbook(const QString &path, const QString &sheetBody, const QStringList &shared = {})
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    QByteArray strings = "<sst xmlns=\"" + main + "\">";
    // Strings go into the XML as they are, so markup characters must be escaped beforehand. A cell
    // of type s finds them by position, from 0: with "A", "B" the value 1 means B.
    for (const QString &s : shared)
        strings += "<si><t>" + s.toUtf8() + "</t></si>";
    strings += "</sst>";
    // The parts find each other by relationship ids: rId7 in xl/workbook.xml leads through
    // xl/_rels/workbook.xml.rels to worksheets/sheet1.xml, so an id has to be changed in both
    // places.
    const QList<std::pair<const char *, QByteArray>> parts{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
         "</Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel
                            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                                + "\"><sheets><sheet name=\"Fatura\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId7\" Type=\"" + rel
             + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId8\" Type=\"" + rel
             + "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId9\" Type=\"" + rel
             + "/calcChain\" Target=\"calcChain.xml\"/><Relationship Id=\"rId10\" Type=\"" + rel
             + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\"><fonts count=\"1\"><font><sz val=\"11\"/></font></fonts>"
                          "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                          "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
                          "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                          "</styleSheet>"},
        {"xl/sharedStrings.xml", strings},
        {"xl/calcChain.xml", "<calcChain xmlns=\"" + main + "\"><c r=\"A1\" i=\"1\"/></calcChain>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
                                         + sheetBody.toUtf8() + "</worksheet>"},
    };
    writeZip(path, parts);
}

/// The names of a workbook's parts.
inline QStringList workbookParts(const QString &path)
{
    QStringList names;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    // A file that cannot be opened gives an empty list, the same as an archive without entries.
    if (!archive)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    // Closes the archive without writing. The names were copied into QStrings before, since
    // libzip's own end with the archive.
    zip_discard(archive);
    return names;
}

} // namespace vexa::testing
