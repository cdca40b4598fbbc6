#include "printing/page/rawpage.h"
#include "printing/page/tformyazici.h"
#include "platform/usererror.h"
#include "tests/printing/golden.h"

#include <gtest/gtest.h>

using vexa::printing::rawPageBytes;
using vexa::printing::TFormYazici;
using vexa::testing::goldenFile;

namespace {

/// A 66-line condensed page whose first line the design filled over the
/// control-code columns, with Turkish letters and a text at the right edge.
TFormYazici samplePage()
{
    TFormYazici page;
    page.FSayfaBoyu = 66;
    page.FKarakterBoyu = QStringLiteral("D");
    page.Yaz(1, 1, QStringLiteral("XXXXXXXXX"));
    page.Yaz(3, 10, QStringLiteral("ŞİŞLİ"));
    page.Yaz(4, 1, QStringLiteral("â ÇçĞğÜüÖöı"));
    page.Yaz(5, 129, QStringLiteral("ABCD"));
    page.Yaz(66, 1, QStringLiteral("SON"));
    return page;
}

} // namespace

TEST(RawPage, SixtySixLinePageMatchesItsGolden)
{
    const QByteArray bytes = rawPageBytes(samplePage());
    EXPECT_EQ(bytes, goldenFile(QStringLiteral("page66.prn")));
    EXPECT_EQ(bytes.count("\r\n"), 66);
    EXPECT_TRUE(bytes.endsWith("SON\r\n"));
}

TEST(RawPage, PitchCodeFollowsTheCharacterSize)
{
    const std::pair<QString, char> cases[] = {{QStringLiteral("D"), 0x0F}, {QStringLiteral("N"), 0x12}, {QString(), 0x12}};
    for (const auto &[size, code] : cases) {
        TFormYazici page;
        page.FSayfaBoyu = 12;
        page.FKarakterBoyu = size;
        const QByteArray bytes = rawPageBytes(page);
        EXPECT_EQ(bytes.left(9), QByteArray(1, code) + QByteArray("   \x1b" "C\x0c\r\n")) << qPrintable(size);
    }
}

TEST(RawPage, LengthByteAboveTheLetterCodesStaysTheLength)
{
    // 166 is 0xA6, the code page 857 code of "Ğ"; 208 is 0xD0, the 1254 code of "Ğ".
    for (const int length : {166, 208, 255}) {
        TFormYazici page;
        page.FSayfaBoyu = length;
        const QByteArray bytes = rawPageBytes(page);
        EXPECT_EQ(uchar(bytes[6]), length);
        EXPECT_EQ(bytes.count("\r\n"), length);
    }
}

TEST(RawPage, ControlBytesAreNeverTrimmed)
{
    // 32 lines: the length byte is the blank. A first line that holds
    // nothing else still gives the pitch and the length whole.
    TFormYazici page;
    page.FSayfaBoyu = 32;
    page.Yaz(2, 1, QStringLiteral("Sayfa boyu 32"));
    page.Yaz(32, 1, QStringLiteral("SON"));
    const QByteArray bytes = rawPageBytes(page);
    EXPECT_EQ(bytes, goldenFile(QStringLiteral("page32.prn")));

    // Trailing blanks are trimmed from the first line's text only.
    const std::pair<std::pair<int, QString>, QByteArray> cases[] = {
        {{2, QStringLiteral("X")}, QByteArray("\x12X  \x1b" "C \r\n")},
        {{9, QStringLiteral("Ş  ")}, QByteArray("\x12   \x1b" "C  \x9e\r\n")},
    };
    for (const auto &[text, line] : cases) {
        page.Temizle();
        page.Yaz(1, text.first, text.second);
        EXPECT_EQ(rawPageBytes(page).left(line.size()), line) << qPrintable(text.second);
    }
}

TEST(RawPage, PageWithoutLengthIsRefused)
{
    EXPECT_THROW(rawPageBytes(TFormYazici()), vexa::platform::UserError);
}
