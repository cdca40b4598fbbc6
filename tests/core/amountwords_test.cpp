/*
 * Checks how numbers and money amounts are written out in Turkish words, from one group of three
 * digits, through whole digit strings, to amounts with a currency and its subunit. Most tests walk
 * a table of inputs and exact expected texts, where spaces and full stops count too. Bad input is
 * refused in two ways: a group outside 0 to 999 throws std::out_of_range, while unusable digit
 * text or amounts throw UserError.
 */
#include "core/text/amountwords.h"
#include "platform/usererror.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace vexa::core;
using vexa::platform::UserError;

TEST(UcBasamakYaziyla, WritesEveryDigitPosition)
{
    // Zero gives an empty text here, so SIFIR has to come from the callers. A single hundred is
    // YÜZ without BİR before it, while 200 does carry its digit: İKİYÜZ.
    const struct { int value; const char16_t *expected; } cases[] = {
        {0, u""},        {1, u"BİR"},      {9, u"DOKUZ"},        {10, u"ON"},
        {11, u"ONBİR"},  {40, u"KIRK"},    {99, u"DOKSANDOKUZ"}, {100, u"YÜZ"},
        {101, u"YÜZBİR"}, {110, u"YÜZON"}, {200, u"İKİYÜZ"},     {210, u"İKİYÜZON"},
        {306, u"ÜÇYÜZALTI"}, {999, u"DOKUZYÜZDOKSANDOKUZ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UcBasamakYaziyla(c.value), QString::fromUtf16(c.expected)) << c.value;
    // 1000 is the first value past the largest group, 999.
    EXPECT_THROW(UcBasamakYaziyla(1000), std::out_of_range);
    EXPECT_THROW(UcBasamakYaziyla(-1), std::out_of_range);
}

TEST(SayiYaziyla, ReadsGroupsOfThreeDigits)
{
    // Empty or blank text and a single "0" read SIFIR, but "00" and "000" give nothing. One
    // thousand is BİN without BİR, yet one million is BİRMİLYON. A group of zeros leaves out its
    // scale word too: 1000001 splits into 1, 000 and 001 and reads BİRMİLYONBİR, with no BİN.
    // Leading zeros and outer spaces change nothing in "001000" and " 1001 ".
    const struct { const char *digits; const char16_t *expected; } cases[] = {
        {"", u"SIFIR"},            {"  ", u"SIFIR"},           {"0", u"SIFIR"},
        {"000", u""},              {"00", u""},                {"1", u"BİR"},
        {"10", u"ON"},             {"100", u"YÜZ"},            {"101", u"YÜZBİR"},
        {"1000", u"BİN"},          {"1001", u"BİNBİR"},        {"2000", u"İKİBİN"},
        {"11000", u"ONBİRBİN"},    {"001000", u"BİN"},         {" 1001 ", u"BİNBİR"},
        {"1000000", u"BİRMİLYON"}, {"1001000", u"BİRMİLYONBİN"}, {"1000001", u"BİRMİLYONBİR"},
        {"1000000000", u"BİRMİLYAR"},
        {"1001001001001", u"BİRTRİLYONBİRMİLYARBİRMİLYONBİNBİR"},
        {"999999999999999999",
         u"DOKUZYÜZDOKSANDOKUZKATRİLYONDOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYAR"
         u"DOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ"},
        {"1000000000000000", u"BİRKATRİLYON"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SayiYaziyla(QString::fromLatin1(c.digits)), QString::fromUtf16(c.expected)) << c.digits;
}

TEST(SayiYaziyla, RefusesTextThatIsNotAWholeNumberInRange)
{
    // Spaces are accepted around the digits but not between them. The last text has 19 digits, one
    // more than the longest number written above.
    for (const char *text : {"12a", "-5", "1.5", "1 000", "1000000000000000000"})
        EXPECT_THROW(SayiYaziyla(QString::fromLatin1(text)), UserError) << text;
}

TEST(TutarYaziyla, WritesLiraUnitKurusAndSubunit)
{
    // Omit leaves out the currency only when there is no subunit to write: 12.00 gives ONİKİ, but
    // 1234.56 still names TÜRKLİRASI. The closing full stop comes with the subunit's word, so
    // whole amounts end without one, and so does 1.5 in an unknown currency. Names are
    // case-sensitive: "Tl" is known and "TL" is not.
    const struct { double amount; AmountUnit unit; const char *currency; const char16_t *expected; } cases[] = {
        {1234.56, AmountUnit::Omit, "Tl", u"BİNİKİYÜZOTUZDÖRT TÜRKLİRASI ELLİALTI KURUŞ."},
        {2001000, AmountUnit::Write, "Tl", u"İKİMİLYONBİN TÜRKLİRASI"},
        {0.5, AmountUnit::Omit, "Tl", u"SIFIR TÜRKLİRASI ELLİ KURUŞ."},
        {0, AmountUnit::Write, "Tl", u"SIFIR TÜRKLİRASI"},
        {0, AmountUnit::Omit, "Tl", u"SIFIR"},
        {1000, AmountUnit::Write, "Tl", u"BİN TÜRKLİRASI"},
        {1000000, AmountUnit::Omit, "Tl", u"BİRMİLYON"},
        {1001001, AmountUnit::Omit, "Tl", u"BİRMİLYONBİNBİR"},
        {12.00, AmountUnit::Omit, "Tl", u"ONİKİ"},
        {12.00, AmountUnit::Write, "Euro", u"ONİKİ EURO"},
        {7.01, AmountUnit::Omit, "Ytl", u"YEDİ YENİTÜRKLİRASI BİR YENİKURUŞ."},
        {3.99, AmountUnit::Omit, "Dolar", u"ÜÇ US DOLAR DOKSANDOKUZ CENT."},
        {1.10, AmountUnit::Omit, "Manat", u"BİR MANAT ON QAPIK."},
        {20.25, AmountUnit::Omit, "Sterlin", u"YİRMİ STERLIN YİRMİBEŞ PENS."},
        {1.5, AmountUnit::Omit, "TL", u"BİR  ELLİ "},  // unknown names leave blanks for the words
        {1, AmountUnit::Write, "TL", u"BİR "},
        {999999999999999.0, AmountUnit::Omit, "Tl",
         u"DOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYARDOKUZYÜZDOKSANDOKUZMİLYON"
         u"DOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TutarYaziyla(c.amount, c.unit, QString::fromLatin1(c.currency)), QString::fromUtf16(c.expected))
            << c.amount << ' ' << c.currency;
}

TEST(TutarYaziyla, RoundsToKurusBeforeSplitting)
{
    // 2.675 and 1.005 are stored as doubles slightly below their written values, so rounding the
    // exact binary value would give 67 and 0 kuruş instead of 68 and 1. Rounding first also lets a
    // carry reach the lira: 1.999 becomes 2.00 before it is split.
    const struct { double amount; const char16_t *expected; } cases[] = {
        {1.999, u"İKİ TÜRKLİRASI"},                       // not "BİR TÜRKLİRASI YÜZ KURUŞ."
        {0.995, u"BİR TÜRKLİRASI"},
        {2.675, u"İKİ TÜRKLİRASI ALTMIŞSEKİZ KURUŞ."},   // kuruş from the same rounding as amounts
        {1.005, u"BİR TÜRKLİRASI BİR KURUŞ."},
        {19.99, u"ONDOKUZ TÜRKLİRASI DOKSANDOKUZ KURUŞ."}, // 19.99 * 100 is 1998.9999...
        {0.004, u"SIFIR TÜRKLİRASI"},
        {-0.004, u"SIFIR TÜRKLİRASI"},                    // rounds to zero: nothing negative is written
    };
    for (const auto &c : cases)
        EXPECT_EQ(TutarYaziyla_Tl(c.amount, AmountUnit::Write), QString::fromUtf16(c.expected)) << c.amount;
}

TEST(TutarYaziyla, WrappersNameTheirCurrency)
{
    // Whole amounts with Write show the currency word alone; the last case adds 5 pence, which
    // brings in the subunit and makes Omit keep STERLIN.
    EXPECT_EQ(TutarYaziyla_Tl(5, AmountUnit::Write), QStringLiteral("BEŞ TÜRKLİRASI"));
    EXPECT_EQ(TutarYaziyla_Ytl(5, AmountUnit::Write), QStringLiteral("BEŞ YENİTÜRKLİRASI"));
    EXPECT_EQ(TutarYaziyla_Euro(5, AmountUnit::Write), QStringLiteral("BEŞ EURO"));
    EXPECT_EQ(TutarYaziyla_Dolar(5, AmountUnit::Write), QStringLiteral("BEŞ US DOLAR"));
    EXPECT_EQ(TutarYaziyla_Manat(5, AmountUnit::Write), QStringLiteral("BEŞ MANAT"));
    EXPECT_EQ(TutarYaziyla_Sterlin(5.05, AmountUnit::Omit), QStringLiteral("BEŞ STERLIN BEŞ PENS."));
}

TEST(TutarYaziyla, RefusesNegativeHugeAndInvalidAmounts)
{
    // The exception is caught by hand because its text is checked as well: the amount appears with
    // a decimal comma and two places.
    try {
        TutarYaziyla_Tl(-12.5, AmountUnit::Write);
        // Reached only when nothing was thrown; it fails the test and returns.
        FAIL() << "a negative amount was written";
    } catch (const UserError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Negatif tutar yazıyla yazılamaz: -12,50"));
    }
    // 1e18 needs 19 digits, the length SayiYaziyla refuses too.
    EXPECT_THROW(TutarYaziyla_Tl(1e18, AmountUnit::Write), UserError);
    EXPECT_THROW(TutarYaziyla_Tl(std::numeric_limits<double>::infinity(), AmountUnit::Write), UserError);
    // NaN compares false with every number, so a check such as "below zero or above the limit"
    // would not catch it; it needs a case of its own.
    EXPECT_THROW(TutarYaziyla_Tl(std::numeric_limits<double>::quiet_NaN(), AmountUnit::Write), UserError);
}
