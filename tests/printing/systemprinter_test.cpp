/*
 * Tests printing a page through Qt: how the design's codes become printer settings, where rows
 * land when painted, and that a PDF comes out as one page. The row test paints on an image in
 * memory and finds the letters by their dark pixels.
 */
#include "printing/page/tformyazici.h"
#include "printing/routes/systemprinter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::printing;

TEST(SystemPrinter, PaperSettingsFollowTheDesign)
{
    const struct
    {
        QString paper, source;
        std::optional<QPageSize::PageSizeId> expectedPaper;
        std::optional<QPrinter::PaperSource> expectedSource;
        // False just where both codes are blank; a paper or a source alone is enough to make it
        // true.
        bool portrait;
    } cases[] = {
        {"66", "", QPageSize::Letter, std::nullopt, true},
        {"33", "S", QPageSize::LetterSmall, QPrinter::Tractor, true},
        {"72", "T", QPageSize::A4, QPrinter::Manual, true},
        {"  ", "E", std::nullopt, QPrinter::Manual, true},
        {"", " ", std::nullopt, std::nullopt, false},
    };
    for (const auto &c : cases) {
        TFormYazici page;
        page.FKagitBoyut = c.paper;
        page.FKagitKaynak = c.source;
        const PrinterSetup setup = printerSetup(page);
        EXPECT_EQ(setup.paper, c.expectedPaper) << qPrintable(c.paper);
        EXPECT_EQ(setup.source, c.expectedSource) << qPrintable(c.source);
        EXPECT_EQ(setup.portrait, c.portrait) << qPrintable(c.paper + "/" + c.source);
    }
}

namespace {

/// The first and last image rows with ink, from `from` down.
std::pair<int, int> inkRows(const QImage &image, int from = 0)
{
    // Both stay -1 when no ink is found, which the ASSERT_GE checks on the result catch.
    int first = -1, last = -1;
    for (int y = from; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
        // Two blank rows in a row end the letter. With last at 20, row 21 compares 20 < 20 and
        // goes on; row 22 compares 20 < 21 and stops.
        if (first >= 0 && last < y - 1)
            break;
    }
    return {first, last};
}

} // namespace

TEST(SystemPrinter, RowsStepByTheLetterHeightAndTheExtraSpace)
{
    TFormYazici page;
    page.FSayfaBoyu = 3;
    page.FFontName = QStringLiteral("Monospace");
    page.FFontSize = 12;
    page.FSatirAra = 7;
    page.Yaz(1, 1, QStringLiteral("H"));
    page.Yaz(3, 1, QStringLiteral("H"));

    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(page, painter);
    painter.end();
    QFont measured(page.FFontName);
    measured.setPointSize(12);
    // Measured against the image so that the font metrics use the same resolution as the painting.
    const int step = QFontMetrics(measured, &image).boundingRect(QLatin1Char('A')).height() + 7;

    const auto [top1, bottom1] = inkRows(image);
    // Starts below the first letter, so the next ink found is row 3's.
    const auto [top3, bottom3] = inkRows(image, bottom1 + 1);
    ASSERT_GE(top1, 0);
    ASSERT_GE(top3, 0);
    // Both rows hold the same letter, so its offset within the row cancels out and two whole steps
    // remain.
    EXPECT_EQ(top3 - top1, 2 * step);
    // The first row stands one step below the top.
    EXPECT_GE(top1, step);
}

TEST(SystemPrinter, PrintsThePageAsOneDocument)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    TFormYazici page;
    page.FSayfaBoyu = 66;
    page.FKagitBoyut = QStringLiteral("66");
    page.Yaz(1, 1, QStringLiteral("ŞİŞLİ"));
    printOn(page, printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The text "/Type /Page" also matches inside "/Type /Pages", so the page tree's entries are
    // subtracted to leave the real pages.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
}
