/*
 * Pins the bytes a page becomes for raw printing. A golden file fixes one full page, while small
 * pages isolate the pitch code, the length byte and the refusal of a page without a length.
 */
#include "printing/page/rawpage.h"
#include "printing/page/tformyazici.h"
#include "platform/usererror.h"

#include <QFile>
#include <gtest/gtest.h>

using vexa::printing::rawPageBytes;
using vexa::printing::TFormYazici;

namespace {

QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(VEXA_PRINTING_GOLDEN_DIR "/") + name);
    // EXPECT is used because ASSERT cannot return from a function with a result; an unreadable
    // file yields empty bytes and fails the comparison as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    return f.readAll();
}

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
    EXPECT_EQ(bytes, golden(QStringLiteral("page66.prn")));
    EXPECT_EQ(bytes.count("\r\n"), 66);
    // The last row carries no padding, and no form feed follows it.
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
        // Byte 0 is the pitch code, 1 to 3 are blanks, 4 and 5 are ESC C, and 6 is the length, 12
        // or 0x0C. The literal is split after \x1b because C is a hex digit and would be read into
        // the escape.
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
        // Where char is signed, 166 would read back as -90 without the cast.
        EXPECT_EQ(uchar(bytes[6]), length);
        EXPECT_EQ(bytes.count("\r\n"), length);
    }
}

TEST(RawPage, PageWithoutLengthIsRefused)
{
    EXPECT_THROW(rawPageBytes(TFormYazici()), vexa::platform::UserError);
}
