/*
 * Fixes the results of the text helpers with tables of inputs and expected outputs: replacing,
 * padding, Turkish capitals, list lookup, column letters and phone numbers. The rows centre on the
 * edges, such as empty text, zero or negative counts and values just outside a range, where the
 * helpers give back an empty string or the unchanged text instead of failing. Each test stands
 * alone and shares no state; the tables in UTF-16 go through one small conversion helper.
 */
#include "core/text/textroutines.h"

#include <gtest/gtest.h>

using namespace vexa::core;

namespace {
QString q(const char16_t *text)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so a table text cannot hold a
    // NUL character. An empty literal compares equal to a null QString.
    return QString::fromUtf16(text);
}
} // namespace

TEST(StrDegistir, ReplacesEveryOccurrenceCaseSensitively)
{
    // Inserted text is not searched again: "[AD]" becomes "[AD][AD]" once per occurrence, although
    // the result holds the searched text. An empty search text changes nothing.
    const struct { const char16_t *text, *from, *to, *expected; } cases[] = {
        {u"a-b-c", u"-", u"+", u"a+b+c"},
        {u"aaa", u"aa", u"b", u"ba"},          // left to right, no overlaps
        {u"Abc abc", u"abc", u"x", u"Abc x"},
        {u"abc", u"", u"x", u"abc"},
        {u"", u"a", u"x", u""},
        {u"[AD] [AD]", u"[AD]", u"[AD][AD]", u"[AD][AD] [AD][AD]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrDegistir(q(c.text), q(c.from), q(c.to)), q(c.expected)) << q(c.text).toStdString();
}

// Unlike StrDegistir, this takes the lines last and searches its own results again: "aab" turns
// into "ab" and then "b". Where the new text contains the old one, repeating would never end, so a
// single pass is expected there.
TEST(MemoDegistir, ReplacesUntilNoOccurrenceIsLeftInEachLine)
{
    // Lines are given joined by "\n".
    const struct { const char16_t *from, *to, *lines, *expected; } cases[] = {
        {u"ab", u"b", u"aab\nx ab y", u"b\nx b y"},  // replacements that make new occurrences
        {u"  ", u" ", u"a     b", u"a b"},
        {u"a", u"aa", u"aba\n", u"aabaa\n"},        // `to` contains `from`: once each
        {u"", u"x", u"abc", u"abc"},
        {u"x", u"y", u"Xx", u"Xy"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoDegistir(q(c.from), q(c.to), q(c.lines).split(u'\n')), q(c.expected).split(u'\n'))
            << q(c.lines).toStdString();
}

TEST(IkiYanaYasla, FillsExactlyTheWidthOrGivesNothing)
{
    // Both texts are trimmed first, and at least one blank has to fit between them. For width 10,
    // "AB" and "CD" leave 10 - 4 = 6 blanks; "Toplam" fills width 6 by itself and so gives
    // nothing, even with an empty right side.
    const struct { int width; const char16_t *left, *right, *expected; } cases[] = {
        {10, u"AB", u"CD", u"AB      CD"},
        {10, u"  AB ", u" CD  ", u"AB      CD"},
        {5, u"AB", u"CD", u"AB CD"},
        {4, u"AB", u"CD", u""},     // no room for a blank
        {3, u"AB", u"CD", u""},
        {3, u"", u"", u"   "},
        {6, u"Toplam", u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IkiYanaYasla(c.width, q(c.left), q(c.right)), q(c.expected)) << c.width;
}

TEST(KarakterTekrar, RepeatsOrGivesNothing)
{
    EXPECT_EQ(KarakterTekrar(u'-', 3), QStringLiteral("---"));
    EXPECT_EQ(KarakterTekrar(u'Ş', 2), QStringLiteral("ŞŞ"));
    // A count of zero or below gives an empty string.
    EXPECT_EQ(KarakterTekrar(u'-', 0), QString());
    EXPECT_EQ(KarakterTekrar(u'-', -2), QString());
}

TEST(MetinDoldur, FillsShortTextsAndCutsLongOnesOnRequest)
{
    // The fill is repeated once per missing character, not per missing width: "7" lacks two
    // characters of 3, so "ab" goes in twice and the result is 5 long. Cut keeps the start of the
    // text, also when the fill side is Left.
    const struct { const char16_t *text, *fill; int width; FillSide side; Overflow overflow; const char16_t *expected; } cases[] = {
        {u"7", u"0", 3, FillSide::Left, Overflow::Keep, u"007"},
        {u"7", u"0", 3, FillSide::Right, Overflow::Keep, u"700"},
        {u"ABCDE", u" ", 3, FillSide::Left, Overflow::Cut, u"ABC"},
        {u"ABCDE", u" ", 3, FillSide::Left, Overflow::Keep, u"ABCDE"},
        {u"ABC", u" ", 3, FillSide::Left, Overflow::Cut, u"ABC"},
        {u"7", u"ab", 3, FillSide::Left, Overflow::Keep, u"abab7"},  // the fill stays whole
        {u"7", u"", 3, FillSide::Left, Overflow::Keep, u"7"},
        {u"", u"*", 2, FillSide::Right, Overflow::Keep, u"**"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MetinDoldur(q(c.text), q(c.fill), c.width, c.side, c.overflow), q(c.expected)) << q(c.text).toStdString();
}

TEST(DosyaAdiTemizle, BlanksEveryCharacterAFileNameCannotHold)
{
    // One blank replaces one character, so the length stays the same; the tab and the apostrophe
    // count as forbidden too.
    const struct { const char16_t *text, *expected; } cases[] = {
        {u"a:b/c\\d?e*f|g\"h\ti'j", u"a b c d e f g h i j"},
        {u"Fatura 2024-01 Çağrı.pdf", u"Fatura 2024-01 Çağrı.pdf"},
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DosyaAdiTemizle(q(c.text)), q(c.expected));
}

TEST(TurkceBuyukHarf, KeepsTheTurkishIPairs)
{
    const struct { const char16_t *text, *expected; } cases[] = {
        {u"ısparta", u"ISPARTA"},
        {u"istanbul", u"İSTANBUL"},
        {u"çğöşü ıi", u"ÇĞÖŞÜ Iİ"},
        {u"İzmir IĞDIR", u"İZMİR IĞDIR"},
        {u"abc 123", u"ABC 123"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TurkceBuyukHarf(q(c.text)), q(c.expected));
}

TEST(ListedeVar, MatchesWholeElementsFoldingOnlyLatinLetters)
{
    const struct { const char16_t *list, *item; bool expected; } cases[] = {
        {u"STK;CAR;FAT", u"car", true},
        {u"stk;car", u"CAR", true},
        {u"STK;CARI", u"CAR", false},   // whole elements only
        {u"STK;;CAR", u"", false},     // empty elements never match
        {u";", u"", false},
        {u"şube;x", u"ŞUBE", false},    // Turkish letters are not folded
        {u"ŞUBE;x", u"ŞUBE", true},
        {u"", u"A", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListedeVar(q(c.list), q(c.item)), c.expected) << q(c.list).toStdString() << " / " << q(c.item).toStdString();
}

TEST(NoktaSay, CountsTheLevelsOfAnAccountCode)
{
    // The result is the number of points, so a code of three parts gives 2.
    EXPECT_EQ(NoktaSay(QStringLiteral("120.01.005")), 2);
    EXPECT_EQ(NoktaSay(QStringLiteral("120")), 0);
    EXPECT_EQ(NoktaSay(QString()), 0);
}

TEST(AyAdi, NamesTheMonthsWithoutTurkishLetters)
{
    const struct { int month; const char *expected; } cases[] = {
        {1, "OCAK"}, {2, "SUBAT"}, {4, "NISAN"}, {8, "AGUSTOS"}, {9, "EYLUL"}, {12, "ARALIK"},
        {0, ""}, {13, ""}, {-1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AyAdi(c.month), QLatin1String(c.expected)) << c.month;
}

TEST(KolonHarfi, GivesColumnsAToO)
{
    // Columns outside 1 to 15 give an empty string.
    const struct { int column; const char *expected; } cases[] = {
        {1, "A"}, {2, "B"}, {15, "O"}, {0, ""}, {16, ""}, {-3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KolonHarfi(c.column), QLatin1String(c.expected)) << c.column;
}

TEST(ColumnLetters, SpellCellAddressesAndClampToTwoLetters)
{
    // Letters count from A = 1 with no zero digit: 53 = 2 * 26 + 1 is "BA", and 703 = 676 + 26 + 1
    // is the first to need three letters. ExcelSutunHarfi differs at the ends, where it holds to
    // "A" and "ZZ".
    const struct { int n; const char *letters; const char *clamped; } cases[] = {
        {-3, "", "A"},      {0, "", "A"},        {1, "A", "A"},       {5, "E", "E"},
        {26, "Z", "Z"},     {27, "AA", "AA"},    {52, "AZ", "AZ"},    {53, "BA", "BA"},
        {677, "ZA", "ZA"},  {702, "ZZ", "ZZ"},   {703, "AAA", "ZZ"},  {16384, "XFD", "ZZ"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(columnLetters(c.n), QLatin1String(c.letters)) << c.n;
        EXPECT_EQ(ExcelSutunHarfi(c.n), QLatin1String(c.clamped)) << c.n;
    }
}

TEST(VirgulNokta, TurnsEveryCommaIntoAPoint)
{
    // Points already there stay, so a number with thousands separators does not become a parsable
    // decimal.
    EXPECT_EQ(VirgulNokta(QStringLiteral("1.234,56")), QStringLiteral("1.234.56"));
    EXPECT_EQ(VirgulNokta(QStringLiteral("12,5,0")), QStringLiteral("12.5.0"));
    EXPECT_EQ(VirgulNokta(QString()), QString());
}

TEST(TelefonFormatla, GroupsNumbersOfSevenToElevenCharacters)
{
    // Blanks, slashes, backslashes and hyphens are dropped before counting, then the digits are
    // grouped 4-3-2-2 from the right. Ten digits get a leading 0, while the rows with seven and
    // eight are filled with hyphens: "2121234" gives "---- 212 12 34".
    const struct { const char16_t *number, *expected; } cases[] = {
        {u"532/123 45-67", u"0532 123 45 67"},
        {u"05321234567", u"0532 123 45 67"},
        {u" 0212\\123-45-67 ", u"0212 123 45 67"},
        {u"212 1234", u"---- 212 12 34"},
        {u"12345678", u"---1 234 56 78"},
        {u"123", u"123"},
        {u" 12 3 ", u" 12 3 "},                 // unchanged and untrimmed
        {u"+90 532 123 45 67", u"+90 532 123 45 67"}, // 13 characters
        {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TelefonFormatla(q(c.number)), q(c.expected)) << q(c.number).toStdString();
}
