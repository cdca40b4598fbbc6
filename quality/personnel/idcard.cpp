/*
 * Builds each side of a personnel card as a report whose items all sit on its title band. Both
 * sides start from numberedPerson(), which reads the person's row and refuses one without an ID
 * number. Each side then adds its own entries to those values, and cardReport() copies the whole
 * set into the report's variables. The printed items refer to the variables by name, so every
 * entry has to be in place before cardReport() is called.
 */
#include "quality/personnel/idcard.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "quality/qualitymessages.h"
#include "quality/qualityparameters.h"

#include <QFileInfo>
#include <QImage>
#include <vector>

namespace vexa::quality {

using platform::report::Report;
using platform::report::TextContent;
using platform::report::TextItem;

namespace {

// An ID-1 card, 85.6 × 54 mm, in report units of 1/96 inch.
constexpr double CardWidth = 323.5;
// 54 / 25.4 × 96 is 204.09, and the width's 85.6 mm give 323.53 in the same way.
constexpr double CardHeight = 204.1;

// The front: the top picture across its head and the bottom one across its
// foot, the partner's or the firm's name under the top, the photo on the
// left between them and the person's lines beside it.
constexpr double BandHeight = 40;
const QRectF TopPicture(0, 0, CardWidth, BandHeight);
const QRectF BottomPicture(0, CardHeight - BandHeight, CardWidth, BandHeight);
// Ends at 64 + 96 = 160, just above the bottom picture at 164.1, and at 12 + 72 = 84 across, 8
// short of the lines. Moving one of these boxes means checking the others.
const QRectF Photo(12, 64, 72, 96);
constexpr double LinesLeft = 92;

/// The person's columns the card prints, by name; empty without the row.
QHash<QString, QVariant> personValues(core::Session &session, const QString &pkodu)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT PKODU, ADSOYAD, BARKOD, KIMLIKNO, SIGNO, KANGRUBU, YSKODU, "
                                                     "DTARIH, GTARIH FROM PERS WHERE PKODU = :PKODU"));
    q.bind(QStringLiteral("PKODU"), pkodu).exec();
    QHash<QString, QVariant> values;
    if (!q.next())
        return values;
    // The names are put in upper case because later lookups in the hash are case-sensitive.
    for (int i = 0; i < q.fieldCount(); ++i)
        values.insert(q.fieldName(i).toUpper(), q.value(i));
    return values;
}

/// The values, or none after "Personel kimlik no giriniz" when the person has
/// no ID number.
std::optional<QHash<QString, QVariant>> numberedPerson(core::Session &session, const QString &pkodu)
{
    QHash<QString, QVariant> values = personValues(session, pkodu);
    // A person with no row yields an empty hash, so that case ends here with the same message as a
    // blank number.
    if (values.value(QStringLiteral("BARKOD")).toString().trimmed().isEmpty()) {
        core::UyariGoster(messages::IdNumberMissing);
        return std::nullopt;
    }
    return values;
}

/// The card's outline on the title band, and a card of a name.
Report cardReport(const QString &name, const QHash<QString, QVariant> &values)
{
    Report r;
    r.name = name;
    // A copy: entries added to the caller's values after this do not reach the report.
    r.variables = values;
    r.reportTitle.height = CardHeight;
    // An empty text with a frame on all sides draws the outline. It is the first item added, ahead
    // of all the card's content.
    TextItem &outline = r.reportTitle.addText(QRectF(0, 0, CardWidth, CardHeight), TextContent::literal(QString()));
    outline.frame.lines = platform::report::Frame::All;
    return r;
}

/// A caption and its value, one line of the card, from `left`.
void addLine(Report &r, double left, double top, const QString &caption, const QString &variable)
{
    TextItem &label = r.reportTitle.addText(QRectF(left, top, 70, 16), TextContent::literal(caption));
    label.font.setPointSizeF(7);
    // The value starts 72 after the caption's left edge and ends 12 before the card's right edge,
    // whatever left is. From 92 it runs from 164 to 311.5.
    TextItem &value
        = r.reportTitle.addText(QRectF(left + 72, top, CardWidth - left - 84, 16), TextContent::variable(variable));
    value.font.setPointSizeF(8);
    value.font.setBold(true);
}

} // namespace

std::optional<Report> idCardFront(core::Session &session, const QString &pkodu, const QString &photoFile)
{
    std::optional<QHash<QString, QVariant>> values = numberedPerson(session, pkodu);
    if (!values)
        return std::nullopt;
    // The order of the entries is the order of the checks, so with several files missing only the
    // first is reported.
    const struct {
        QString file;
        const char *variable;
        const char *missing;
        QRectF box;
    } pictures[] = {
        {parameters::IdCardTopPicture.read(session), "KIMLIK_UST", "Kimlik üst resim dosyası bulunamadı", TopPicture},
        {parameters::IdCardBottomPicture.read(session), "KIMLIK_ALT", "Kimlik alt resim dosyası bulunamadı", BottomPicture},
        {photoFile, "KIMLIK_FOTO", "Kimlik resim dosyası bulunamadı", Photo},
    };
    // Runs index for index with pictures, which the drawing loop below relies on. Any failure
    // returns early, so past the loop both have the same length.
    std::vector<QImage> images;
    for (const auto &picture : pictures) {
        // A file that is no picture is as good as none.
        QImage image;
        // A blank path, a folder or a missing file skips the load and leaves the image null, so
        // one test below covers these and an unreadable file.
        if (!picture.file.trimmed().isEmpty() && QFileInfo(picture.file).isFile())
            image.load(picture.file);
        if (image.isNull()) {
            core::UyariGoster(QString::fromUtf8(picture.missing));
            return std::nullopt;
        }
        // The variable holds only the file's path; the picture drawn is the image loaded here.
        values->insert(QLatin1String(picture.variable), picture.file);
        images.push_back(std::move(image));
    }
    const QString partner = values->value(QStringLiteral("YSKODU")).toString();
    QString firm;
    // The firm's own name is used only when the person has no partner code. A code without a KART
    // row leaves the name empty.
    if (!partner.trimmed().isEmpty()) {
        platform::Query q(session.DBConn, QStringLiteral("SELECT FIRMA FROM KART WHERE KODU = :KODU"));
        q.bind(QStringLiteral("KODU"), partner).exec();
        if (q.next())
            firm = q.text(QStringLiteral("FIRMA"));
    } else {
        firm = core::ServisAlanOku(session, QStringLiteral("FIRMAADI"));
    }
    // Has to precede cardReport(), or the title's variable would be absent from the report.
    values->insert(QStringLiteral("YETSERADI"), firm);

    Report r = cardReport(QStringLiteral("Personel Kimlik Kartı (Ön Yüz)"), *values);
    for (std::size_t i = 0; i < images.size(); ++i)
        r.reportTitle.addPicture(pictures[i].box, images[i]);
    // Runs from 42 to 62, in the gap between the top picture's edge at 40 and the photo at 64.
    TextItem &title = r.reportTitle.addText(QRectF(12, BandHeight + 2, CardWidth - 24, 20),
                                            TextContent::variable(QStringLiteral("YETSERADI")));
    title.font.setPointSizeF(10);
    title.font.setBold(true);
    title.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // The lines are 16 high and 20 apart, the last ending at 128, beside the photo.
    addLine(r, LinesLeft, 72, QStringLiteral("Adı Soyadı"), QStringLiteral("ADSOYAD"));
    addLine(r, LinesLeft, 92, QStringLiteral("Personel Kodu"), QStringLiteral("PKODU"));
    addLine(r, LinesLeft, 112, QStringLiteral("Kimlik No"), QStringLiteral("BARKOD"));
    return r;
}

std::optional<Report> idCardBack(core::Session &session, const QString &pkodu)
{
    std::optional<QHash<QString, QVariant>> values = numberedPerson(session, pkodu);
    if (!values)
        return std::nullopt;
    QStringList lines;
    // Blank lines are kept, so each parameter holds its position on the card.
    for (const core::TextParameter &line : parameters::IdCardBackLines)
        lines << line.read(session);
    values->insert(QStringLiteral("memo4"), lines.join(QLatin1Char('\n')));

    Report r = cardReport(QStringLiteral("Personel Kimlik Kartı (Arka Yüz)"), *values);
    addLine(r, 12, 14, QStringLiteral("T.C. Kimlik No"), QStringLiteral("KIMLIKNO"));
    addLine(r, 12, 34, QStringLiteral("SGK No"), QStringLiteral("SIGNO"));
    addLine(r, 12, 54, QStringLiteral("Kan Grubu"), QStringLiteral("KANGRUBU"));
    // Starts at 84, below the last line's end at 70, and ends at 184, inside the card's 204.1.
    // Longer lines wrap within this box's width.
    TextItem &memo = r.reportTitle.addText(QRectF(12, 84, CardWidth - 24, 100), TextContent::variable(QStringLiteral("memo4")));
    memo.font.setPointSizeF(7);
    memo.wordWrap = true;
    return r;
}

} // namespace vexa::quality
