#include "printing/text/rtfreader.h"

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
