#include "platform/report/fontmap.h"
#include "platform/report/reportlayout.h"
#include "platform/report/report.h"
#include "tests/support/qtprinters.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace vexa::platform::report;

namespace {

// The family a report names prints in an installed family, so a page looks
// the same on every machine; a family that is not installed would be
// replaced by whatever the machine has.
TEST(ReportFontMapTest, MapsReportFamiliesToInstalledOnes)
{
    const struct
    {
        const char *asked;
        const char *installed;
    } cases[] = {
        {"Arial", "Liberation Sans"},         {"arial", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"}, {"Tahoma", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},           {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},   {"Wingdings", "Liberation Sans"},
        {"", "Liberation Sans"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(installedFontFamily(QString::fromLatin1(c.asked)), QString::fromLatin1(c.installed));
        QFont asked(QString::fromLatin1(c.asked), 10);
        asked.setBold(true);
        const QFont font = installedFont(asked);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.installed)) << "the font is not installed";
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.pointSize(), 10);
    }
}

TEST(ReportFontMapTest, PagesCarryTheInstalledFamily)
{
    Report report;
    report.summary.addText(QRectF(0, 0, 100, 15), TextContent::literal(QStringLiteral("x"))).font =
        QFont(QStringLiteral("Courier New"), 9);
    const PageModel model = layoutReport(report);
    EXPECT_EQ(model.pages.at(0).texts.at(0).font.family(), QStringLiteral("Liberation Mono"));
}

} // namespace
