/*
 * Tests the front and back of the printed personnel ID card against a database and real picture
 * files. SetUp inserts the persons and firm names and writes the pictures; the tests then set the
 * KIMLIK parameters, call idCardFront or idCardBack and look at the optional report that comes
 * back. A refusal is an empty optional with one message. A report is checked by its variables, by
 * the text of its laid-out pages and, for the pictures, by pixels of the rendered page.
 */
#include "tests/quality/personneltest.h"

#include "quality/personnel/idcard.h"
#include "platform/report/pagemodeltext.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "quality/qualitymessages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

/// The colours of the card's three pictures.
const QColor Top(220, 30, 30);
const QColor Bottom(30, 160, 60);
const QColor PhotoColour(40, 70, 210);

/// P1 with an ID number, working for the firm; S1 a partner's person with
/// one; P2 without. The card's pictures lie in a folder of the test, each of
/// one colour; "bos.jpg" is a file that is no picture.
class IdCard : public vexa::testing::PersonnelTest
{
protected:
    void SetUp() override
    {
        PersonnelTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        insertPerson(QStringLiteral("P1"), QStringLiteral("Ayşe Yılmaz"),
                     {{QStringLiteral("BARKOD"), QStringLiteral("100001")}, {QStringLiteral("KANGRUBU"), QStringLiteral("A Rh+")}});
        // S1's YSKODU 120.01 leads to the KART row of that code and so to the partner's name; P1
        // has none, so its card names the firm of SERVIS.
        insertPerson(QStringLiteral("S1"), QStringLiteral("Mehmet Kaya"),
                     {{QStringLiteral("BARKOD"), QStringLiteral("200001")}, {QStringLiteral("YSKODU"), QStringLiteral("120.01")}});
        // A BARKOD of one blank has to count as no number, which a check for an empty string alone
        // would let through.
        insertPerson(QStringLiteral("P2"), QStringLiteral("Deniz Ak"), {{QStringLiteral("BARKOD"), QStringLiteral(" ")}});
        db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Servis Ortağı Ltd.')"));
        db().exec(QStringLiteral("UPDATE SERVIS SET FIRMAADI = 'Ana Firma A.Ş.'"));
        const struct
        {
            const char *name;
            QSize size;
            QColor colour;
        } pictures[] = {{"ust.png", {320, 40}, Top}, {"alt.png", {320, 40}, Bottom}, {"foto.jpg", {60, 80}, PhotoColour}};
        // Each picture is one plain colour, so a single pixel tells which of them was drawn there.
        // The suffix picks the format, and JPEG may shift the photo's colour a little, hence the
        // tolerance in near.
        for (const auto &p : pictures) {
            QImage image(p.size, QImage::Format_RGB32);
            image.fill(p.colour);
            ASSERT_TRUE(image.save(picture(p.name)));
        }
        // Opening for writing creates a file of no bytes: it exists, yet no image can be read from
        // it, which sets it apart from a name that is not there.
        QFile empty(picture("bos.jpg"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }

    QString picture(const char *name) const { return m_pictures.filePath(QLatin1String(name)); }

    static QString printed(const platform::report::Report &report)
    {
        return platform::report::pageModelText(platform::report::layoutReport(report));
    }

    /// With VEXA_SCREENSHOT_DIR set, the card's page as a picture there.
    static void savePage(const platform::report::Report &report, const QString &name)
    {
        const QString folder = qEnvironmentVariable("VEXA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            platform::report::pageImage(platform::report::layoutReport(report), 0, 96)
                .save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Each test gets its own fixture and so its own folder, removed when the fixture goes.
    QTemporaryDir m_pictures;
};

TEST_P(IdCard, TheFrontStopsAtTheFirstMissingValueOrPicture)
{
    // Some rows break two things to show the order of the checks: with yok.png for both top and
    // bottom the message is the top's, and with bottom and photo both missing it is the bottom's.
    // So top comes before bottom, and bottom before photo.
    const struct
    {
        const char *name;
        const char *pkodu;
        const char *top;
        const char *bottom;
        const char *photo;
        QString message;
    } cases[] = {
        {"no ID number", "P2", "ust.png", "alt.png", "foto.jpg", quality::messages::IdNumberMissing},
        {"no person", "YOK", "ust.png", "alt.png", "foto.jpg", quality::messages::IdNumberMissing},
        {"no top picture set", "P1", "", "alt.png", "foto.jpg", "Kimlik üst resim dosyası bulunamadı"},
        {"a top picture not there", "P1", "yok.png", "yok.png", "foto.jpg", "Kimlik üst resim dosyası bulunamadı"},
        {"a bottom picture not there", "P1", "ust.png", "yok.png", "yok.jpg", "Kimlik alt resim dosyası bulunamadı"},
        {"a top picture that is no picture", "P1", "bos.jpg", "alt.png", "foto.jpg", "Kimlik üst resim dosyası bulunamadı"},
        {"a bottom picture that is no picture", "P1", "ust.png", "bos.jpg", "foto.jpg",
         "Kimlik alt resim dosyası bulunamadı"},
        {"no photo", "P1", "ust.png", "alt.png", "", "Kimlik resim dosyası bulunamadı"},
        {"a photo not there", "P1", "ust.png", "alt.png", "yok.jpg", "Kimlik resim dosyası bulunamadı"},
        {"a photo that is no picture", "P1", "ust.png", "alt.png", "bos.jpg", "Kimlik resim dosyası bulunamadı"},
    };
    // An empty name stays an empty string; picture() would turn it into a path in the folder, and
    // the case of a setting left empty would be lost.
    const auto path = [this](const char *name) { return *name ? picture(name) : QString(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setParameter(QStringLiteral("KIMLIKUST"), path(c.top));
        setParameter(QStringLiteral("KIMLIKALT"), path(c.bottom));
        messages.clear();
        EXPECT_FALSE(quality::idCardFront(session(), QLatin1String(c.pkodu), path(c.photo)).has_value());
        // The whole list is compared, so a second message after the first refusal fails too.
        EXPECT_EQ(messages.takeTexts(), QStringList{c.message});
    }
}

TEST_P(IdCard, TheFrontNamesThePartnerOrTheFirmAndCarriesThePictures)
{
    setParameter(QStringLiteral("KIMLIKUST"), picture("ust.png"));
    setParameter(QStringLiteral("KIMLIKALT"), picture("alt.png"));
    const struct
    {
        const char *pkodu;
        const char *firm;
    } cases[] = {{"P1", "Ana Firma A.Ş."}, {"S1", "Servis Ortağı Ltd."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pkodu);
        const std::optional<platform::report::Report> front = quality::idCardFront(session(), QLatin1String(c.pkodu), picture("foto.jpg"));
        ASSERT_TRUE(front.has_value()) << qPrintable(messages.lastText());
        EXPECT_EQ(front->variables.value(QStringLiteral("YETSERADI")).toString(), QString::fromUtf8(c.firm));
        EXPECT_EQ(front->variables.value(QStringLiteral("KIMLIK_UST")).toString(), picture("ust.png"));
        EXPECT_EQ(front->variables.value(QStringLiteral("KIMLIK_ALT")).toString(), picture("alt.png"));
        EXPECT_EQ(front->variables.value(QStringLiteral("KIMLIK_FOTO")).toString(), picture("foto.jpg"));
        EXPECT_TRUE(printed(*front).contains(QString::fromUtf8(c.firm)));
        savePage(*front, QStringLiteral("personnel-idcard-front-") + QLatin1String(c.pkodu));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

/// Whether `pixel` is `colour`, within what a photo's compression changes.
bool near(QRgb pixel, const QColor &colour)
{
    // Each channel may be off by up to 23: for PhotoColour's red of 40 that is 17 to 63. The three
    // colours differ from one another by at least 150 in some channel, so no pixel can be near two
    // of them.
    return std::abs(qRed(pixel) - colour.red()) < 24 && std::abs(qGreen(pixel) - colour.green()) < 24
           && std::abs(qBlue(pixel) - colour.blue()) < 24;
}

TEST_P(IdCard, TheFrontDrawsTheTopAndBottomPicturesAcrossTheCardAndThePhotoBesideTheLines)
{
    setParameter(QStringLiteral("KIMLIKUST"), picture("ust.png"));
    setParameter(QStringLiteral("KIMLIKALT"), picture("alt.png"));
    const std::optional<platform::report::Report> front = quality::idCardFront(session(), QStringLiteral("P1"), picture("foto.jpg"));
    ASSERT_TRUE(front.has_value()) << qPrintable(messages.lastText());
    const platform::report::PageModel pages = platform::report::layoutReport(*front);
    // At 96 dpi a pixel is a report unit; the card is the page's first text, its outline.
    const QImage page = platform::report::pageImage(pages, 0, 96);
    // The size is checked first because the points below are fixed distances from the card's
    // corner. 323.5 units at 96 to the inch are 85.6 mm, 204.1 are 54 mm.
    const QRectF card = pages.pages.at(0).texts.at(0).rect;
    ASSERT_NEAR(card.width(), 323.5, 0.1);
    ASSERT_NEAR(card.height(), 204.1, 0.1);
    const auto at = [&](double x, double y) { return page.pixel(int(card.left() + x), int(card.top() + y)); };
    // x 10 and 313 lie about 10 units inside the two edges of a card 323.5 wide, so a picture that
    // does not span it fails on one side. The photo is met at y 68, 112 and 156 and must have
    // ended by 162.
    const struct
    {
        const char *where;
        double x;
        double y;
        std::optional<QColor> colour; // none: no picture there
    } points[] = {
        {"the head, left", 10, 20, Top},
        {"the head, right", 313, 20, Top},
        {"the foot, left", 10, 184, Bottom},
        {"the foot, right", 313, 184, Bottom},
        {"the photo's middle", 48, 112, PhotoColour},
        {"the photo's top", 48, 68, PhotoColour},
        {"the photo's foot", 48, 156, PhotoColour},
        {"under the head", 160, 50, std::nullopt},
        {"beside the photo", 250, 140, std::nullopt},
        {"above the foot", 48, 162, std::nullopt},
    };
    for (const auto &p : points) {
        SCOPED_TRACE(p.where);
        const QRgb pixel = at(p.x, p.y);
        if (p.colour)
            EXPECT_TRUE(near(pixel, *p.colour)) << qPrintable(QColor(pixel).name());
        else
            for (const QColor &colour : {Top, Bottom, PhotoColour})
                EXPECT_FALSE(near(pixel, colour)) << qPrintable(QColor(pixel).name());
    }
    // The texts stay readable over no picture: the firm's name under the head, the lines beside the photo.
    for (const platform::report::PlacedText &text : pages.pages.at(0).texts) {
        // A frame without words may surround the pictures, as the card's outline does; only texts
        // with words must stay clear of them.
        if (text.text().isEmpty())
            continue;
        SCOPED_TRACE(text.text().toStdString());
        for (const platform::report::PlacedPicture &p : pages.pages.at(0).pictures)
            EXPECT_FALSE(text.rect.intersects(p.rect));
    }
    savePage(*front, QStringLiteral("personnel-idcard-front-pictures"));
}

TEST_P(IdCard, TheBackPrintsTheFourLinesAsTheyAreWritten)
{
    messages.clear();
    EXPECT_FALSE(quality::idCardBack(session(), QStringLiteral("P2")).has_value());
    EXPECT_EQ(messages.takeTexts(), QStringList{quality::messages::IdNumberMissing});

    // Text that a template's script would have run is printed, not run.
    const QStringList lines{QStringLiteral("Bu kart şirketimize aittir."), QStringLiteral("');end;begin('"),
                            QStringLiteral("%1 [ADSOYAD]"), QStringLiteral("Tel: 0312 000 00 00")};
    // The parameters count from 1, the list from 0: lines[0] goes to KIMLIKARKA1, lines[3] to
    // KIMLIKARKA4.
    for (int i = 0; i < lines.size(); ++i)
        setParameter(QStringLiteral("KIMLIKARKA%1").arg(i + 1), lines[i]);
    const std::optional<platform::report::Report> back = quality::idCardBack(session(), QStringLiteral("P1"));
    ASSERT_TRUE(back.has_value()) << qPrintable(messages.lastText());
    // The four lines reach the report as one value, joined by line breaks and otherwise unchanged.
    // The %1 must survive too, though a later QString::arg on the text would replace it.
    EXPECT_EQ(back->variables.value(QStringLiteral("memo4")).toString(), lines.join(QLatin1Char('\n')));
    const QString page = printed(*back);
    for (const QString &line : lines)
        EXPECT_TRUE(page.contains(line)) << qPrintable(line);
    EXPECT_TRUE(page.contains(QStringLiteral("A Rh+")));
    savePage(*back, QStringLiteral("personnel-idcard-back"));
}

// A TEST_P suite runs only when it is instantiated; without this line none of the cases above
// would run.
VEXA_INSTANTIATE_BACKENDS(IdCard);

} // namespace
