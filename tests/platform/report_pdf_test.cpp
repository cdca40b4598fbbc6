#include "platform/data/memorydataset.h"
#include "platform/report/pagerenderer.h"
#include "platform/report/reportlayout.h"
#include "platform/usererror.h"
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
        ASSERT_TRUE(dir.isValid());
        std::vector<LedgerRow> rows = ledgerRows();
        rows.resize(70);
        defineLedgerFields(ds);
        ds.open();
        fillLedger(ds, rows);
        model = layoutReport(ledgerReport(ds));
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
    const std::vector<QImage> pages = rasterizePdf(pdf, dir.path());
    ASSERT_EQ(pages.size(), 2u) << "pdftoppm (poppler-utils) did not render " << qPrintable(pdf);
    EXPECT_EQ(compareWithGolden(pages, QStringLiteral("ledger")), QString());
}

TEST_F(ReportPdfTest, PageImagesDrawTheSamePages)
{
    // Another rasteriser: glyph edges differ, the places of things do not
    // (everything a pixel off differs in some 1.5% of the shrunk pixels).
    std::vector<QImage> pages;
    for (int page = 0; page < model.pageCount(); ++page)
        pages.push_back(pageImage(model, page, GoldenDpi));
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
        std::optional<PdfProperties> properties;
        QString title, subject, creator;
    } cases[] = {
        {"the model's name", std::nullopt, QStringLiteral("Defter"), QString(), QStringLiteral("Vexa")},
        {"a subject of its own",
         PdfProperties{QStringLiteral("Öz Şirket Cari Hesap Ekstresi"), QStringLiteral("Öz Şirket (A/B) Cari Hesap Ekstresi"), QString()},
         QStringLiteral("Öz Şirket Cari Hesap Ekstresi"), QStringLiteral("Öz Şirket (A/B) Cari Hesap Ekstresi"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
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
        const QString pages = dir.filePath(c.properties ? QStringLiteral("subject") : QStringLiteral("plain"));
        ASSERT_TRUE(QDir().mkpath(pages));
        EXPECT_EQ(compareWithGolden(rasterizePdf(pdf, pages), QStringLiteral("ledger")), QString());
    }
}

TEST_F(ReportPdfTest, AFileThatCannotBeWrittenIsAUserError)
{
    EXPECT_THROW(writePdf(model, dir.filePath(QStringLiteral("yok/ledger.pdf"))), UserError);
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
    after.font = clipped.font;
    const PageModel model = layoutReport(report);
    ASSERT_TRUE(model.pages.at(0).texts.at(1).clip);
    ASSERT_FALSE(model.pages.at(0).texts.at(2).clip);

    const QImage page = pageImage(model, 0, 96);
    const QRect box = model.pages.at(0).texts.at(2).rect.toAlignedRect();
    int red = 0;
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 110;
            dark += c.red() < 90 && c.green() < 90;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(dark, 0);
}

} // namespace
