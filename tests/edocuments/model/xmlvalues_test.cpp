// The texts UBL-TR documents carry for dates, times and numbers, Base64 in
// its lines and the files' digest.
#include "edocuments/common/xmlvalues.h"

#include "platform/usererror.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa::edocuments;
using namespace Qt::StringLiterals;

namespace {

TEST(XmlValues, FormAndReadTheirTexts)
{
    struct Case
    {
        const char *name;
        QString got;
        QString expected;
    };
    // With both separators present, the later one is the decimal mark and the earlier one is
    // dropped: "1.234,5678" gives "1234.5678" and "1,234,567.89" gives "1234567.89". A lone dot is
    // not taken for a group, so "1.234" keeps its value.
    const Case cases[] = {
        {"Turkish groups and decimals", XmlSayi(u"1.234,5678"_s), u"1234.5678"_s},
        {"several groups", XmlSayi(u"1.234.567,89"_s), u"1234567.89"_s},
        {"English groups", XmlSayi(u"1,234,567.89"_s), u"1234567.89"_s},
        {"a decimal comma", XmlSayi(u"0,5"_s), u"0.5"_s},
        {"a single dot stays the decimal point", XmlSayi(u"1.234"_s), u"1.234"_s},
        {"a whole number", XmlSayi(u"15"_s), u"15"_s},
        {"a date", XmlTarih(QDate(2024, 3, 5)), u"2024-03-05"_s},
        {"a date read", XmlTarihOku(u"2024-03-05"_s).toString(Qt::ISODate), u"2024-03-05T00:00:00"_s},
        {"a time read", XmlSaatOku(u"14:07"_s).toString(u"HH:mm:ss.zzz"_s), u"14:07:00.000"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;

    // The readers throw instead of guessing: a one-digit month, a two-digit year, month 13 and 30
    // February, which has the right form but is no calendar day.
    for (const QString &wrong : {u"2024-3-05"_s, u"2024-13-01"_s, u"24-03-05"_s, u"2024-02-30"_s})
        EXPECT_THROW(XmlTarihOku(wrong), vexa::platform::UserError) << qPrintable(wrong);
    // No colon, an hour past 23, and a letter among the digits.
    for (const QString &wrong : {u"1407"_s, u"25:00"_s, u"1a:07"_s})
        EXPECT_THROW(XmlSaatOku(wrong), vexa::platform::UserError) << qPrintable(wrong);
}

TEST(XmlValues, Base64BreaksItsLinesAtSeventySixCharacters)
{
    // The values wrap past 255, so the sample holds a zero byte and bytes with the high bit set.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred += char(i * 7);
    const QByteArray long64 = Base64Cevir(hundred);
    const QList<QByteArray> lines = long64.split('\n');
    // 100 bytes encode to 136 characters, split as 76 + 60; the one byte left over after 33
    // triples gives the "==" padding.
    ASSERT_EQ(lines.size(), 2) << long64.constData();
    EXPECT_EQ(lines[0].size(), 77) << "76 characters and the CR";
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(lines[1].size(), 60);
    EXPECT_TRUE(lines[1].endsWith("=="));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(long64).replace("\r\n", "")), hundred);

    // 57 bytes fill exactly one line of 76 characters, so a break belongs only between lines,
    // never after the last.
    const QByteArray one64 = Base64Cevir(hundred.left(57));
    EXPECT_EQ(one64.size(), 76);
    EXPECT_FALSE(one64.contains('\r'));
    EXPECT_FALSE(one64.contains('\n'));
    EXPECT_EQ(Base64Cevir(QByteArray()), QByteArray());
}

TEST(XmlValues, FilesGiveTheirBytesBase64AndDigest)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(u"bos.zip"_s);
    const QString full = dir.filePath(u"dolu.zip"_s);
    QFile(empty).open(QIODevice::WriteOnly);
    {
        // The scope closes the file, so its buffered bytes are on disk before they are read back.
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    // The digest is upper-case hex, and an empty file still has one; only the missing file below
    // throws.
    EXPECT_EQ(DosyaMD5(empty), u"D41D8CD98F00B204E9800998ECF8427E"_s);
    EXPECT_EQ(DosyaMD5(full), u"900150983CD24FB0D6963F7D28E17F72"_s);
    EXPECT_EQ(DosyaByteOku(full), QByteArray("abc"));
    EXPECT_EQ(DosyaBase64(full), QByteArray("YWJj"));
    EXPECT_THROW(DosyaMD5(dir.filePath(u"yok.zip"_s)), vexa::platform::UserError);
}

} // namespace
