/*
 * Checks the scrambling of texts into upper-case hex digits, two per character, and the way back
 * with the same start key. The key moves on with each character, so the tests also cover how a
 * change or a damaged pair affects what follows. One constant object serves both directions, since
 * it holds no state between calls.
 */
#include "core/security/tsecurity.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using vexa::core::TSecurity;

namespace {

const TSecurity scrambler(23417, 41903);
constexpr quint16 StartKey = 8191;

} // namespace

TEST(TSecurity, EmptyTextStaysEmptyBothWays)
{
    EXPECT_EQ(scrambler.Encrypt(QString(), StartKey), QString());
    EXPECT_EQ(scrambler.Decrypt(QString(), StartKey), QString());
}

TEST(TSecurity, DecryptReversesEncryptForEightBitTexts)
{
    // Holds the 256 codes 0 to 255, including NUL, so a routine that stopped at a zero character
    // would fail the size check.
    QString everyCode;
    for (int c = 0; c <= 255; ++c)
        everyCode += QChar(char16_t(c));
    const QString cases[] = {QStringLiteral("a"), QStringLiteral("Gizli.Sifre-1"), QStringLiteral("ÇÖÜçöü"), everyCode};
    for (const QString &plain : cases) {
        const QString hex = scrambler.Encrypt(plain, StartKey);
        ASSERT_EQ(hex.size(), plain.size() * 2);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(hex).hasMatch()) << qPrintable(hex);
        EXPECT_EQ(scrambler.Decrypt(hex, StartKey), plain) << qPrintable(plain);
    }
}

TEST(TSecurity, LettersAbove255ScrambleLikeTheirLowByte)
{
    // ş is U+015F and its low byte 5F is the underscore, so the letter cannot be recovered.
    EXPECT_EQ(scrambler.Encrypt(QStringLiteral("kuş"), StartKey), scrambler.Encrypt(QStringLiteral("ku_"), StartKey));
    EXPECT_EQ(scrambler.Decrypt(scrambler.Encrypt(QStringLiteral("ş"), StartKey), StartKey), QStringLiteral("_"));
}

TEST(TSecurity, EachCharacterDependsOnTheKeyAndTheCharactersBefore)
{
    const QString a = scrambler.Encrypt(QStringLiteral("parola1"), StartKey);
    EXPECT_EQ(scrambler.Encrypt(QStringLiteral("parola1"), StartKey), a);
    EXPECT_EQ(scrambler.Encrypt(QStringLiteral("pXrola1"), StartKey).left(2), a.left(2));
    // Offset 4 starts the third character, which is the same in both texts; its digits differ
    // because the second one changed the key.
    EXPECT_NE(scrambler.Encrypt(QStringLiteral("pXrola1"), StartKey).mid(4), a.mid(4));
    // Adding 256 raises the key's high byte, which the first character is combined with.
    EXPECT_NE(scrambler.Encrypt(QStringLiteral("parola1"), StartKey + 256).left(2), a.left(2));
    // The first byte is the character XOR the start key's high byte.
    EXPECT_EQ(scrambler.Encrypt(QStringLiteral("A"), 0x1200), QStringLiteral("53"));
}

TEST(TSecurity, DecryptIgnoresAnOddLastDigitAndRepeatsTheLastGoodPair)
{
    const QString hex = scrambler.Encrypt(QStringLiteral("abc"), StartKey);
    EXPECT_EQ(scrambler.Decrypt(hex + QLatin1Char('7'), StartKey), QStringLiteral("abc"));
    const QString broken = hex.left(2) + QStringLiteral("zz") + hex.mid(4);
    const QString repeated = hex.left(2) + hex.left(2) + hex.mid(4);
    EXPECT_EQ(scrambler.Decrypt(broken, StartKey), scrambler.Decrypt(repeated, StartKey));
}
