/*
 * Checks which display format each dataset field gets from the session's decimal settings, and how
 * numbers look under it. One table of names, types and expected formats serves twice: the fixture
 * builds a field from each row, and the tests walk the same rows to compare. The four settings
 * hold different counts, so a format shows which setting it came from. The later tests follow
 * values through to the displayed text.
 */
#include "framework/grid/displayformats.h"
#include "core/settings/formats.h"

#include "core/session/session.h"
#include "platform/data/displayformatter.h"
#include "platform/data/memorydataset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;

namespace {

// Names are matched whole, not by their ending: USDDOVKUR takes the four decimals of CarDovDec,
// while FATDOVKUR falls to the two of CarDec like TUTAR.
struct FormatCase
{
    const char *field;
    FieldType type;
    const char *uni;    ///< the format FormatAyarlaUni gives
    const char *miktar; ///< the format MiktarFormatAyarla gives
};

// StkMikDec 3, CarDovDec 4, BFiyatDec 1, CarDec 2; "x" is a format set beforehand.
const FormatCase formatCases[] = {
    {"MIKTAR", FieldType::Float, ",0.000", ",0.000"},
    {"ALISMIKTAR", FieldType::Float, ",0.000", ",0.000"},
    {"SATISMIKTAR", FieldType::Float, ",0.000", ",0.000"},
    {"DOVKUR", FieldType::Float, ",0.0000", ",0.000"},
    {"USDDOVKUR", FieldType::Float, ",0.0000", ",0.000"},
    {"EURODOVKUR", FieldType::Float, ",0.0000", ",0.000"},
    {"STERLINDOVKUR", FieldType::Float, ",0.0000", ",0.000"},
    {"YENDOVKUR", FieldType::Float, ",0.0000", ",0.000"},
    {"FATDOVKUR", FieldType::Float, ",0.00", ",0.000"},
    {"FIYAT", FieldType::Float, ",0.0", ",0.000"},
    {"TUTAR", FieldType::Float, ",0.00", ",0.000"},
    {"ADET", FieldType::Integer, "0", "0"},
    {"CREFNO", FieldType::Float, "0", "0"},
    {"PRJNO", FieldType::Float, "0", "0"},
    {"ACIKLAMA", FieldType::Text, "x", "x"},
    {"TARIH", FieldType::DateTime, "x", "x"},
};

class DisplayFormatsTest : public ::testing::Test
{
protected:
    DisplayFormatsTest()
        : session(dir.filePath(QStringLiteral("vexa.ini")))
    {
        session.slot<vexa::core::Formats>().StkMikDec = 3;
        session.slot<vexa::core::Formats>().CarDovDec = 4;
        session.slot<vexa::core::Formats>().BFiyatDec = 1;
        session.slot<vexa::core::Formats>().CarDec = 2;
        // Fields are added in table order, which lets a field's index also find its row in
        // formatCases. A field that still shows x afterwards was left alone.
        for (const FormatCase &c : formatCases)
            dataset.addField(QString::fromLatin1(c.field), c.type).setDisplayFormat(QStringLiteral("x"));
    }

    // Has to stay above session: members are built in this order, and the session's path is taken
    // from the folder.
    QTemporaryDir dir;
    core::Session session;
    platform::MemoryDataset dataset;
};

TEST_F(DisplayFormatsTest, FormatAyarlaUniChoosesTheDecimalsByFieldName)
{
    framework::FormatAyarlaUni(dataset, session);
    for (const FormatCase &c : formatCases)
        EXPECT_EQ(dataset.fieldByName(QString::fromLatin1(c.field)).displayFormat(), QString::fromLatin1(c.uni))
            << c.field;
}

// CREFNO and PRJNO are the exceptions among the floats: they keep the plain 0, as integers do.
TEST_F(DisplayFormatsTest, MiktarFormatAyarlaGivesEveryFloatTheQuantityDecimals)
{
    framework::MiktarFormatAyarla(dataset, session);
    for (const FormatCase &c : formatCases)
        EXPECT_EQ(dataset.fieldByName(QString::fromLatin1(c.field)).displayFormat(), QString::fromLatin1(c.miktar))
            << c.field;
}

TEST_F(DisplayFormatsTest, TheSiblingsApplyTheSameRule)
{
    platform::MemoryDataset other;
    for (const FormatCase &c : formatCases)
        other.addField(QString::fromLatin1(c.field), c.type);
    framework::FormatAyarlaJvMem(dataset, session);
    framework::FormatAyarlaDxMem(other, session);
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        // Only numeric fields are compared, because text and dates keep what they had before: x in
        // dataset, nothing set in other.
        if (dataset.field(i).type() == FieldType::Float || dataset.field(i).type() == FieldType::Integer) {
            EXPECT_EQ(other.field(i).displayFormat(), dataset.field(i).displayFormat()) << formatCases[i].field;
        }
    }
}

TEST_F(DisplayFormatsTest, FormattedFieldsShowTurkishSeparators)
{
    dataset.open();
    dataset.append();
    dataset.fieldByName(QStringLiteral("MIKTAR")).setValue(1234.5);
    dataset.fieldByName(QStringLiteral("ADET")).setValue(1234567);
    dataset.fieldByName(QStringLiteral("CREFNO")).setValue(8025.0);
    dataset.fieldByName(QStringLiteral("TUTAR")).setValue(8025.0);
    dataset.post();
    framework::FormatAyarlaUni(dataset, session);
    // In a format the comma asks for grouping and the point starts the decimals, whatever signs
    // are shown: 1234.5 under ,0.000 gives 1.234,500. The bare 0 of ADET and CREFNO has no comma,
    // so 1234567 stays ungrouped.
    const auto shown = [&](const char *name) {
        const platform::Field &field = dataset.fieldByName(QString::fromLatin1(name));
        return platform::DisplayFormatter::displayText(field, field.value());
    };
    EXPECT_EQ(shown("MIKTAR"), QStringLiteral("1.234,500"));
    EXPECT_EQ(shown("ADET"), QStringLiteral("1234567"));
    EXPECT_EQ(shown("CREFNO"), QStringLiteral("8025"));
    EXPECT_EQ(shown("TUTAR"), QStringLiteral("8.025,00"));
}

TEST_F(DisplayFormatsTest, NamesCompareCaseSensitively)
{
    // Field names are unique ignoring case, so the lower-case name needs a dataset of its own.
    platform::MemoryDataset lower;
    platform::Field &miktar = lower.addField(QStringLiteral("miktar"), FieldType::Float);
    framework::FormatAyarlaUni(lower, session);
    EXPECT_EQ(miktar.displayFormat(), QStringLiteral(",0.00"));
    // A changed setting reaches the field through another call, which replaces the ,0.00 set by
    // the first.
    session.slot<vexa::core::Formats>().CarDec = 0;
    framework::FormatAyarlaUni(lower, session);
    EXPECT_EQ(platform::DisplayFormatter::formatNumber(1234567.0, miktar.displayFormat()), QStringLiteral("1.234.567"));
}

TEST(NumberFormat, IsTheDecimalsPattern)
{
    // No decimals still leaves the point in the pattern, but no separator is shown after the
    // number. 2.5 rounds up to 3 rather than to the even 2, and a negative count works like 0.
    const struct
    {
        int decimals;
        const char *format;
        double value;
        const char *shown;
    } cases[] = {
        {0, ",0.", 1234567.4, "1.234.567"},
        {0, ",0.", 2.5, "3"},
        {2, ",0.00", 1234.5, "1.234,50"},
        {3, ",0.000", -0.5, "-0,500"},
        {-1, ",0.", 12.0, "12"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(framework::numberFormat(c.decimals), QString::fromLatin1(c.format)) << c.decimals;
        EXPECT_EQ(platform::DisplayFormatter::formatNumber(c.value, framework::numberFormat(c.decimals)),
                  QString::fromLatin1(c.shown))
            << c.decimals << " " << c.value;
    }
}

} // namespace
