/*
 * Appends an update to a finished PDF: the file is read whole, its last trailer located, the
 * current information copied and extended, and a new object, cross-reference section and trailer
 * written after the old bytes. Those bytes stay in place, so the old offsets hold and /Prev can
 * lead back to them. The structure is checked before anything is written, so a file refused there
 * is left as it was.
 */
#include "platform/report/pdfdocumentinfo.h"

#include "platform/usererror.h"

#include <QFile>
#include <QRegularExpression>

namespace vexa::platform::report {

using namespace Qt::StringLiterals;

namespace {

/// `text` as a PDF text string: UTF-16BE after its byte order mark, in
/// hexadecimal, so that no character needs escaping.
QByteArray textString(const QString &text)
{
    // Each UTF-16 unit is padded to four digits, so "A" gives <FEFF0041>; a character outside the
    // basic plane comes as its two surrogates.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

/// The number the trailer gives `key` (the object number of a reference);
/// -1 without one.
qsizetype trailerNumber(const QString &trailer, const QString &key)
{
    // For a reference such as "/Root 5 0 R" this captures 5.
    const QRegularExpressionMatch m = QRegularExpression(u"/%1\\s+(\\d+)"_s.arg(key)).match(trailer);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

[[noreturn]] void refuse(const QString &fileName)
{
    throw UserError(u"%1 dosyası yazılamadı."_s.arg(fileName));
}

} // namespace

void addPdfDocumentInfo(const QString &fileName, const QList<std::pair<QByteArray, QString>> &entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        refuse(fileName);
    const QByteArray pdf = file.readAll();
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = startxref < 0 ? -1 : pdf.lastIndexOf("trailer", startxref);
    if (trailerAt < 0)
        refuse(fileName);
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxref - trailerAt));
    // Skips the nine letters of "startxref" and reads the number on the next line, the offset of
    // the newest cross-reference section.
    const qsizetype previous = QString::fromLatin1(pdf.mid(startxref + 9, 32)).trimmed().section(u'\n', 0, 0).toLongLong();
    const qsizetype size = trailerNumber(trailer, u"Size"_s);
    const qsizetype root = trailerNumber(trailer, u"Root"_s);
    qsizetype info = trailerNumber(trailer, u"Info"_s);
    if (size <= 0 || root <= 0 || previous <= 0)
        refuse(fileName);

    // The information written so far, which the new version keeps.
    QByteArray dictionary;
    if (info > 0) {
        // The leading newline keeps object 2 from matching inside "12 0 obj".
        const QByteArray header = "\n" + QByteArray::number(info) + " 0 obj";
        const qsizetype objectAt = pdf.lastIndexOf(header, trailerAt);
        const qsizetype end = objectAt < 0 ? -1 : pdf.indexOf("endobj", objectAt);
        const qsizetype open = objectAt < 0 ? -1 : pdf.indexOf("<<", objectAt);
        // The last ">>" before endobj closes the outer dictionary even when others are nested in
        // it.
        const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
        if (open < 0 || close < open || close > end)
            refuse(fileName);
        dictionary = pdf.mid(open + 2, close - open - 2);
    } else {
        // /Size is one more than the highest object number, so it is the first free one; the new
        // trailer then raises /Size by one.
        info = size;
    }
    for (const auto &[key, text] : entries)
        dictionary += "\n/" + key + ' ' + textString(text);

    // Offsets count from the start of the file, so this separating newline counts too: 1000 bytes
    // without a final newline put the object at 1001.
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype objectOffset = pdf.size() + update.size();
    update += QByteArray::number(info) + " 0 obj\n<<" + dictionary + "\n>>\nendobj\n";
    const qsizetype xrefOffset = pdf.size() + update.size();
    // Each entry of a cross-reference section is 20 bytes.
    update += "xref\n" + QByteArray::number(info) + " 1\n" + QByteArray::number(objectOffset).rightJustified(10, '0')
              + " 00000 n \n";
    update += "trailer\n<< /Size " + QByteArray::number(std::max(size, info + 1)) + " /Root "
              + QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) + " 0 R /Prev "
              + QByteArray::number(previous);
    // The file identifier is repeated because readers take the newest trailer as the document's.
    const QRegularExpressionMatch id = QRegularExpression(u"/ID\\s*(\\[[^\\]]*\\])"_s).match(trailer);
    if (id.hasMatch())
        update += " /ID " + id.captured(1).toLatin1();
    update += " >>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    // The flush brings out errors of buffered writes here, where they can still be reported.
    if (!file.seek(pdf.size()) || file.write(update) != update.size() || !file.flush())
        refuse(fileName);
}

} // namespace vexa::platform::report
