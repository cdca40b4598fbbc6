#include "printing/engine/textslices.h"

#include <gtest/gtest.h>

using namespace vexa::printing;

namespace {

// 50 characters; "KALINLIGI" runs across characters 20 and 21.
const QString Description = QStringLiteral("CELIK BORU 2 INC KALINLIGI 3 MM GALVANIZ KAPLAMALI");

struct WrapCase
{
    QString text;
    int line;
    int width;
    QString expected;
};

} // namespace

TEST(TextSlices, WrappedLinesMoveACutWordWholeToTheNextLine)
{
    ASSERT_EQ(Description.size(), 50);
    const WrapCase cases[] = {
        {Description, 1, 20, QStringLiteral("CELIK BORU 2 INC")},
        // The line that takes the word is longer than the width.
        {Description, 2, 20, QStringLiteral("KALINLIGI 3 MM GALVANIZ")},
        {Description, 3, 20, QStringLiteral("KAPLAMALI")},
        {Description, 4, 20, QString()},
        // A cut between two words moves nothing; a slice whose only blank
        // leads it gives all of itself to the next.
        {QStringLiteral("ABCDE FGHIJ"), 1, 5, QStringLiteral("ABCDE")},
        {QStringLiteral("ABCDE FGHIJ"), 2, 5, QString()},
        {QStringLiteral("ABCDE FGHIJ"), 3, 5, QStringLiteral("FGHIJ")},
        // A slice without a blank keeps its cut.
        {QStringLiteral("ABCDEFGHIJ"), 1, 5, QStringLiteral("ABCDE")},
        // Nothing beyond five widths, no line outside 1 to 5.
        {QStringLiteral("AAA BBB CCC DDD EEE FFF"), 5, 4, QStringLiteral("EEE ")},
        {QStringLiteral("AAA BBB CCC DDD EEE FFF"), 6, 4, QString()},
        {Description, 0, 20, QString()},
    };
    for (const WrapCase &c : cases)
        EXPECT_EQ(wrappedLine(c.text, c.line, c.width), c.expected) << qPrintable(c.text) << " line " << c.line;
}

TEST(TextSlices, WrittenLinesEndAtTheirCarriageReturn)
{
    const QString twoLines = QStringLiteral("Birinci satır\r\nİkinci satır");
    EXPECT_EQ(writtenLine(twoLines, 1, 40), QStringLiteral("Birinci satır\r"));
    EXPECT_EQ(writtenLine(twoLines, 2, 40), QStringLiteral("\nİkinci satır"));
    EXPECT_EQ(writtenLine(twoLines, 2, 4), QStringLiteral("\nİki"));
    EXPECT_EQ(writtenLine(twoLines, 3, 40), QString());
    EXPECT_EQ(writtenLine(QStringLiteral("tek"), 1, 2), QStringLiteral("te"));
}

TEST(TextSlices, SubstrCountsFromOne)
{
    EXPECT_EQ(substrPiece(QStringLiteral("ABCDEF"), 2, 3), QStringLiteral("BCD"));
    EXPECT_EQ(substrPiece(QStringLiteral("ABCDEF"), 5, 9), QStringLiteral("EF"));
    EXPECT_EQ(substrPiece(QStringLiteral("ABCDEF"), 7, 1), QString());
    EXPECT_EQ(substrPiece(QStringLiteral("ABCDEF"), 0, 2), QString());
}
