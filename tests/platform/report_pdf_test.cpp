/*
 * Writes laid-out reports as PDFs and page images and checks what comes out. Each test lays a
 * report out into a PageModel, hands it to writePdf or pageImage, and then judges the result by
 * golden images, by the PDF's properties or by the colours of chosen pixels. The ledger tests
 * share a fixture that builds a two-page model and a temporary directory anew for each test. The
 * other two build small reports of their own, one around a half-transparent picture and one around
 * a clipped text.
 */
#include "platform/data/memorydataset.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
#include "tests/platform/pdf_probe.h"
#include "tests/platform/report_rasters.h"
#include "tests/support/pdfinfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace vexa::platform;
using namespace vexa::platform::report;
using namespace vexa::testing::report;

namespace {

/// The ledger's first 70 rows: two pages with every kind of band, fill,
/// frame, line and alignment.
class ReportPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with paths
        // in a directory that was not made.
        ASSERT_TRUE(dir.isValid());
        std::vector<LedgerRow> rows = ledgerRows();
        rows.resize(70);
        // The fields are defined before the dataset opens and the rows filled after it; the layout
        // reads the dataset, so it comes last.
        defineLedgerFields(ds);
        ds.open();
        fillLedger(ds, rows);
        model = layoutReport(ledgerReport(ds));
        // The page counts expected below rest on this number: a change of the row count or the
        // layout shows here first.
        ASSERT_EQ(model.pageCount(), 2);
    }

    QTemporaryDir dir;
    MemoryDataset ds;
    PageModel model;
};

TEST_F(ReportPdfTest, PdfPagesMatchTheGoldenImages)
{
    const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
    writePdf(model, pdf);
    // The page images land beside the PDF. The directory is new for each test, so the search for
    // "page-*.png" finds this PDF's pages only.
    const std::vector<QImage> pages = rasterizePdf(pdf, dir.path());
    ASSERT_EQ(pages.size(), 2u) << "pdftoppm (poppler-utils) did not render " << qPrintable(pdf);
    // The comparison returns its faults as text, so an empty string means alike. By default 0.2%
    // of the pixels may differ by more than 48 in a channel.
    EXPECT_EQ(compareWithGolden(pages, QStringLiteral("ledger")), QString());
}

TEST_F(ReportPdfTest, PageImagesDrawTheSamePages)
{
    // Another rasteriser: glyph edges differ, the places of things do not
    // (everything a pixel off differs in some 1.5% of the shrunk pixels).
    std::vector<QImage> pages;
    for (int page = 0; page < model.pageCount(); ++page)
        pages.push_back(pageImage(model, page, GoldenDpi));
    // Both images are shrunk to a third, then 0.4% of the pixels may differ by more than 64. That
    // is well under the 1.5% a shift by one pixel gives, so a shift still fails.
    EXPECT_EQ(compareWithGolden(pages, QStringLiteral("ledger"), Likeness{64, 0.004, 3}), QString());
}

// The PDF tells its title, creator and subject (which QPdfWriter cannot
// write), and stays whole: no complaint of the reader, its pages the same.
TEST_F(ReportPdfTest, ThePdfTellsItsTitleSubjectAndCreator)
{
    model.name = QStringLiteral("Defter");
    const struct
    {
        const char *what;
        // Without a value the two-argument writePdf is called, and the title is then expected to
        // be the model's name.
        std::optional<PdfOptions> properties;
        QString title, subject, creator;
    } cases[] = {
        {"the model's name", std::nullopt, QStringLiteral("Defter"), QString(), QStringLiteral("Vexa")},
        {"a subject of its own",
         PdfOptions{.title = QStringLiteral("Öz Şirket Cari Hesap Ekstresi"),
                    .subject = QStringLiteral("Öz Şirket (A/B) Cari Hesap Ekstresi"),
                    .creator = QString()},
         QStringLiteral("Öz Şirket Cari Hesap Ekstresi"), QStringLiteral("Öz Şirket (A/B) Cari Hesap Ekstresi"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
        // Both cases write to one path. Without the removal, a write that produced nothing would
        // be judged by the file of the case before.
        QFile::remove(pdf);
        if (c.properties)
            writePdf(model, pdf, *c.properties);
        else
            writePdf(model, pdf);
        const QHash<QString, QString> info = vexa::testing::pdfInfo(pdf);
        ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) did not read " << qPrintable(pdf);
        EXPECT_EQ(info.value(QString()), QString()) << "what pdfinfo complained of";
        EXPECT_EQ(info.value(QStringLiteral("Title")), c.title);
        EXPECT_EQ(info.value(QStringLiteral("Subject")), c.subject);
        EXPECT_EQ(info.value(QStringLiteral("Creator")), c.creator);
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
        // Each case has a directory for its page images, or pages left by the first would be
        // counted with those of the second.
        const QString pages = dir.filePath(c.properties ? QStringLiteral("subject") : QStringLiteral("plain"));
        ASSERT_TRUE(QDir().mkpath(pages));
        EXPECT_EQ(compareWithGolden(rasterizePdf(pdf, pages), QStringLiteral("ledger")), QString());
    }
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsAUserError)
{
    // The folder "yok" is never made under the temporary directory, so the file cannot be created
    // there.
    EXPECT_THROW(writePdf(model, dir.filePath(QStringLiteral("yok/ledger.pdf"))), UserError);
}

// PDF/A-1b is named in the file's metadata and embeds its fonts; it has no
// transparency, so a picture's transparent part (black pixels of no
// opacity) is drawn white, as it is with transparency switched off.
TEST(ReportPdfOptionsTest, PdfAAndNoTransparencyDrawPicturesOverWhite)
{
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Columns 0 to 19 stay transparent and 20 to 39 become opaque red, so one picture shows both
    // outcomes.
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixelColor(x, y, Qt::red);
    // Dropping the alpha alone would draw the left half black. These checks make sure that the
    // white expected below cannot come from the picture's own pixels.
    ASSERT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    ASSERT_EQ(qRgb(qRed(picture.pixel(0, 0)), qGreen(picture.pixel(0, 0)), qBlue(picture.pixel(0, 0))), qRgb(0, 0, 0));
    Report report;
    report.name = QStringLiteral("Teklif");
    report.summary.height = 130;
    // The text is there for its font: a PDF without text would list none, and the embedding check
    // needs at least one.
    report.summary.addText(QRectF(0, 0, 300, 20), TextContent::literal(QStringLiteral("Fiyat teklifi ĞÜŞİ")));
    report.summary.addPicture(QRectF(0, 30, 200, 100), picture);
    const PageModel model = layoutReport(report);
    ASSERT_EQ(model.pages.at(0).pictures.size(), 1u);
    const QRectF placed = model.pages.at(0).pictures.at(0).rect;
    // Turns layout units into pixels of a page rasterised at GoldenDpi.
    const double toPixels = GoldenDpi / UnitsPerInch;
    // A quarter in from an edge is the middle of that half: in a rectangle 200 wide, 50 from the
    // left is column 10 of the picture's 40, far from the seam at 20 where scaling may blend the
    // colours.
    const QPoint transparentPart = (QPointF(placed.left() + placed.width() / 4, placed.center().y()) * toPixels).toPoint();
    const QPoint redPart = (QPointF(placed.right() - placed.width() / 4, placed.center().y()) * toPixels).toPoint();

    const struct
    {
        const char *what;
        PdfOptions options;
        const char *pdfa;
        // A kept transparency needs one mask for the picture; a flattened picture has none. PDF/A
        // wins over a transparency asked for with it, so the last case expects 0 as well.
        int masks;
    } cases[] = {
        {"as the writer does", {}, "", 1},
        {"PDF/A", {.pdfA = true}, "1B", 0},
        {"no transparency", {.transparency = false}, "", 0},
        {"PDF/A, transparency asked", {.pdfA = true, .transparency = true}, "1B", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("teklif.pdf"));
        writePdf(model, pdf, c.options);
        EXPECT_EQ(vexa::testing::pdf::pdfaIdentification(pdf), QLatin1String(c.pdfa));
        EXPECT_EQ(vexa::testing::pdf::pictureMasks(pdf), c.masks);
        const QStringList fonts = vexa::testing::pdf::fonts(pdf);
        ASSERT_FALSE(fonts.isEmpty()) << "pdffonts (poppler-utils) listed no font";
        for (const QString &font : fonts)
            EXPECT_TRUE(font.endsWith(QStringLiteral(" yes"))) << qPrintable(font);
        const std::vector<QImage> pages = rasterizePdf(pdf, dir.path());
        ASSERT_EQ(pages.size(), 1u);
        // White holds for the unflattened case too: there the mask lets the blank page show
        // through.
        EXPECT_EQ(pages[0].pixelColor(transparentPart), QColor(Qt::white));
        const QColor red = pages[0].pixelColor(redPart);
        EXPECT_TRUE(red.red() > 200 && red.green() < 60 && red.blue() < 60) << qPrintable(red.name());
    }
}

// A clipped text draws inside a saved painter state; what follows it keeps
// its own font and colour.
TEST(ReportRenderTest, TextsAfterAClippedOneKeepTheirColour)
{
    Report report;
    report.summary.height = 60;
    report.summary.addText(QRectF(0, 0, 200, 20), TextContent::literal(QStringLiteral("siyah")));
    TextItem &clipped = report.summary.addText(QRectF(0, 20, 30, 20), TextContent::literal(QStringLiteral("kırmızı kesik")));
    clipped.color = Qt::red;
    clipped.font = QFont(QStringLiteral("Times New Roman"), 12);
    TextItem &after = report.summary.addText(QRectF(0, 40, 200, 20), TextContent::literal(QStringLiteral("kırmızı tam")));
    after.color = Qt::red;
    // Same font and colour as the clipped text: a renderer that sets them only when they change
    // would see no change here, although restoring the painter has brought the earlier ones back.
    after.font = clipped.font;
    const PageModel model = layoutReport(report);
    // The test proves something only if the 30-wide box clips its text and the 200-wide one does
    // not.
    ASSERT_TRUE(model.pages.at(0).texts.at(1).clip);
    ASSERT_FALSE(model.pages.at(0).texts.at(2).clip);

    const QImage page = pageImage(model, 0, 96);
    // The layout rectangle serves as pixel coordinates unscaled, which fits only an image drawn at
    // 96 dpi.
    const QRect box = model.pages.at(0).texts.at(2).rect.toAlignedRect();
    int red = 0;
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Each comparison adds 0 or 1. Blended glyph edges count as neither: half red on white
            // is about (255, 128, 128), too green for red and too bright for dark.
            red += c.red() > 160 && c.green() < 110;
            dark += c.red() < 90 && c.green() < 90;
        }
    }
    // Enough red shows that the text was drawn at all; no dark pixel shows that none of it took
    // the first text's black.
    EXPECT_GT(red, 20);
    EXPECT_EQ(dark, 0);
}

} // namespace
