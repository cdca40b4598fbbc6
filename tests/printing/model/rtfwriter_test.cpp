/*
 * Checks writeRtf by a round trip: paragraphs are written as RTF, read again with readRtf and
 * compared with the originals. A mismatch can therefore come from either side, and the failure
 * message prints the RTF to tell which. The written text must also be pure ASCII, and a text
 * without characters must give an empty string.
 */
#include "printing/text/rtfreader.h"
#include "printing/text/rtfwriter.h"

#include "tests/printing/rtfprinters.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using vexa::printing::readRtf;
using vexa::printing::RtfAlignment;
using vexa::printing::RtfCharFormat;
using vexa::printing::RtfParagraph;
using vexa::printing::RtfRun;
using vexa::printing::RtfText;
using vexa::printing::writeRtf;

namespace {

// The colour is 0xRRGGBB, and -1 marks a run without a colour of its own, which is different from
// black, 0.
RtfCharFormat format(const char *font, int halfPoints, int color = -1)
{
    RtfCharFormat f;
    f.font = QLatin1String(font);
    f.halfPoints = halfPoints;
    f.color = color;
    return f;
}

RtfParagraph paragraph(std::initializer_list<RtfRun> runs, RtfAlignment alignment = RtfAlignment::Left)
{
    return RtfParagraph{alignment, runs};
}

} // namespace

// What is written reads back as the same paragraphs, whatever the text holds.
TEST(RtfWriter, WritesWhatReadsBackTheSame)
{
    RtfCharFormat bold = format("Arial", 20);
    bold.bold = true;
    RtfCharFormat underlined = format("Arial", 20, 0x0000FF);
    underlined.underline = true;
    underlined.italic = true;
    const struct
    {
        const char *name;
        RtfText text;
    } cases[] = {
        {"styles switch on and off between runs",
         {paragraph({{QStringLiteral("a "), format("Arial", 20)}, {QStringLiteral("kalın"), bold},
                     {QStringLiteral(" "), format("Arial", 20)}, {QStringLiteral("mavi"), underlined},
                     {QStringLiteral(" son"), format("Arial", 20)}})}},
        {"characters the text would take for its own",
         {paragraph({{QStringLiteral("{a}\\b \\par 1;2"), format("Arial", 20)}})}},
        {"tabs, line breaks and spaces where a control word ends",
         {paragraph({{QStringLiteral(" baş\tara\u2028 yeni satır "), format("Arial", 20)}})}},
        {"Turkish letters and characters outside the code page",
         {paragraph({{QStringLiteral("ŞİĞÜÖÇıİşğüöç €‰ ∑ \U0001F600"), format("Arial", 20)}})}},
        {"fonts, sizes and colours of their own, aligned paragraphs and empty ones",
         {paragraph({{QStringLiteral("ortada"), format("Times New Roman", 28, 0x102030)}}, RtfAlignment::Center),
          RtfParagraph{RtfAlignment::Right, {}},
          paragraph({{QStringLiteral("iki yana"), format("Arial", 16, 0x102030)}}, RtfAlignment::Justify),
          RtfParagraph{}}},
    };
    // The comparison covers run boundaries too, so neighbouring runs in the table differ in
    // format; the reader joins equal ones.
    for (const auto &c : cases) {
        const QString rtf = writeRtf(c.text);
        EXPECT_EQ(readRtf(rtf), c.text) << c.name << "\n" << rtf.toStdString();
        // The check goes by UTF-16 unit, so U+1F600, which a QString holds as two surrogates, must
        // be escaped in both halves.
        EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](QChar ch) { return ch.unicode() < 0x80; }))
            << c.name << ": every character is written as a byte of the code page or its number";
    }
}

TEST(RtfWriter, ATextWithoutCharactersIsStoredEmpty)
{
    // Alignment alone does not count as content: two empty paragraphs, one of them centred, still
    // give an empty string. Beside paragraphs with text, empty ones are kept, as the round trip
    // shows.
    EXPECT_EQ(writeRtf({RtfParagraph{}}), QString());
    EXPECT_EQ(writeRtf({RtfParagraph{}, RtfParagraph{RtfAlignment::Center, {}}}), QString());
}
