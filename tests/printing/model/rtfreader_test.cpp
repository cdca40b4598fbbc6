/*
 * Checks the two ways of reading RTF: rtfToPlainText, which keeps only the characters, and
 * readRtf, which returns paragraphs made of runs with their formatting. Both tests walk a table of
 * small documents and compare the whole result, printing the case's name on a mismatch. The same
 * input can differ between the two: a \line becomes CR LF in the plain text but U+2028 inside a
 * run.
 */
#include "printing/text/rtfreader.h"

#include "tests/printing/rtfprinters.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

using vexa::printing::rtfToPlainText;

TEST(RtfReader, GivesThePlainTextOfANote)
{
    const struct
    {
        const char *name;
        QString rtf;
        QString text;
    } cases[] = {
        {"tables and styles give nothing, paragraphs CR LF",
         QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20;}"
                        "\\viewkind4\\uc1\\pard\\f0\\fs16 Birinci sat\\'fdr\\par\n\\cf1\\b \\'dd\\'fe\\'f0\\b0  kal\\'fdn\\par\n}"),
         QStringLiteral("Birinci satır\r\nİşğ kalın")},
        {"unicode characters skip their fallback",
         QStringLiteral("{\\rtf1\\ansi\\uc1 \\u350?ube\\line \\uc2\\u-3913??x}"), QStringLiteral("Şube\r\n\uF0B7x")},
        {"escapes and tabs", QStringLiteral("{\\rtf1 a\\{b\\}\\\\c\\tab d}"), QStringLiteral("a{b}\\c\td")},
        {"another code page reads as Latin-1", QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 \\'de\\'e2}"),
         QStringLiteral("Þâ")},
        {"a picture gives nothing", QStringLiteral("{\\rtf1 a{\\pict\\pngblip 89504e47}b}"), QStringLiteral("ab")},
        {"plain text stays", QStringLiteral("düz metin\r\n"), QStringLiteral("düz metin\r\n")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtfToPlainText(c.rtf), c.text) << c.name;
}

namespace {

using vexa::printing::RtfAlignment;
using vexa::printing::RtfCharFormat;
using vexa::printing::RtfParagraph;
using vexa::printing::RtfRun;
using vexa::printing::RtfText;

// Sizes are in half points, as \fs gives them: \fs20 is 20 here, or 10 points. A size of 0 is
// expected where the text has no \fs.
RtfCharFormat tahoma(int halfPoints)
{
    RtfCharFormat format;
    format.font = QStringLiteral("Tahoma");
    format.halfPoints = halfPoints;
    return format;
}

} // namespace

// Each case's formatting lands on its own characters, groups restore what
// they changed, and the bytes follow their font's character set.
TEST(RtfReader, KeepsTheFormattingOfEachStretch)
{
    RtfCharFormat bold = tahoma(20);
    bold.bold = true;
    RtfCharFormat red = tahoma(20);
    // Colour 1 of the table, \red255\green0\blue0, packs to 0xFF0000. The table's first entry is
    // empty, so \cf0 goes back to the format without a colour.
    red.color = 0xFF0000;
    RtfCharFormat styled = tahoma(28);
    styled.italic = true;
    styled.underline = true;
    // Byte FE is ş in the Turkish font and þ in this one, which names no character set and follows
    // \ansicpg1252. \plain returns to font 1 because of \deff1, and \fs20 restores the size, so þ
    // and ç have equal formats and form one run.
    RtfCharFormat courier;
    courier.font = QStringLiteral("Courier New");
    courier.halfPoints = 20;
    RtfCharFormat plain;
    const struct
    {
        const char *name;
        QString rtf;
        RtfText text;
    } cases[] = {
        {"a group's bold ends with the group, a colour from the table",
         QStringLiteral("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 a{\\b b}\\cf1 c\\cf0 d\\par\n}"),
         {RtfParagraph{RtfAlignment::Left,
                       {RtfRun{QStringLiteral("a"), tahoma(20)}, RtfRun{QStringLiteral("b"), bold},
                        RtfRun{QStringLiteral("c"), red}, RtfRun{QStringLiteral("d"), tahoma(20)}}}}},
        {"alignment per paragraph, \\pard resets it, \\line stays in the paragraph",
         QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\pard\\qc\\fs28\\i\\ul x\\line y\\par\\pard\\ulnone\\i0 z\\par}"),
         {RtfParagraph{RtfAlignment::Center, {RtfRun{QStringLiteral("x\u2028y"), styled}}},
          RtfParagraph{RtfAlignment::Left, {RtfRun{QStringLiteral("z"), tahoma(28)}}}}},
        {"an empty paragraph before the closing one stays",
         QStringLiteral("{\\rtf1\\pard a\\par\\par}"),
         {RtfParagraph{RtfAlignment::Left, {RtfRun{QStringLiteral("a"), plain}}}, RtfParagraph{}}},
        {"a Turkish font reads 1254 bytes in a Latin-1 text; \\plain resets to the default font",
         QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl\\f0\\fswiss\\fcharset162 Tahoma;\\f1 Courier New;}"
                        "\\f0\\fs20 \\'fe\\f1 \\'fe\\plain\\fs20 \\'e7}"),
         {RtfParagraph{RtfAlignment::Left,
                       {RtfRun{QStringLiteral("ş"), tahoma(20)}, RtfRun{QStringLiteral("þç"), courier}}}}},
        {"hidden parts of a font entry give no name",
         QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\froman{\\*\\panose 02020603050405020304}Tahoma{\\*\\falt Times};}}\\f0 a}"),
         {RtfParagraph{RtfAlignment::Left, {RtfRun{QStringLiteral("a"), tahoma(0)}}}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vexa::printing::readRtf(c.rtf), c.text) << c.name;
}
