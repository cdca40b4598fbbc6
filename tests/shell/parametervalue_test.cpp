/*
 * Checks the rules by which a parameter's stored text is read, edited and written back, as plain
 * functions without a session, window or database. The kind letter picks the editor; choices,
 * colours and numbers each have their own conversion between what is shown and what is stored. A
 * refusal is told apart from an empty value throughout.
 */
#include "shell/admin/parametervalue.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace vexa::shell;

namespace {

// C and V give a choice list only when there are choices, and a text otherwise. R, I, F and S
// decide by themselves and ignore the choices; an unknown kind such as X is a text even with
// choices.
TEST(ParameterValue, TheKindChoosesTheEditor)
{
    const struct
    {
        const char *kind;
        const char *choices;
        ParameterEditor editor;
    } cases[] = {
        {"C", "E;H", ParameterEditor::Choice}, {"V", "a;b", ParameterEditor::Choice}, {"c", "E;H", ParameterEditor::Choice},
        {"C", "", ParameterEditor::Text},      {"V", "", ParameterEditor::Text},      {"X", "a;b", ParameterEditor::Text},
        {"", "", ParameterEditor::Text},       {"R", "a;b", ParameterEditor::Colour}, {"I", "", ParameterEditor::Number},
        {"F", "1;2", ParameterEditor::Number}, {"S", "E;H", ParameterEditor::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parameterEditor(QLatin1String(c.kind), QString::fromUtf8(c.choices)), c.editor) << c.kind << " " << c.choices;
}

// Blanks around an item go, blanks inside it stay. An empty text gives no items, whereas an empty
// part beside a semicolon counts as one.
TEST(ParameterValue, ChoicesAreSplitAtSemicolonsAndTrimmed)
{
    EXPECT_EQ(parameterChoices(QStringLiteral("0;1;2;")), (QStringList{"0", "1", "2", ""})) << "a trailing ; gives an empty item";
    EXPECT_EQ(parameterChoices(QStringLiteral(" Değişmesin ; İskontolu Fiyat;İskontolu+Kdv ")),
              (QStringList{"Değişmesin", "İskontolu Fiyat", "İskontolu+Kdv"}));
    EXPECT_EQ(parameterChoices(QStringLiteral(";E")), (QStringList{"", "E"}));
    EXPECT_TRUE(parameterChoices(QString()).isEmpty());
}

// The value is red + 256 * green + 65536 * blue: 0x12, 0x34, 0x56 gives 18 + 13312 + 5636096 =
// 5649426.
TEST(ParameterValue, AColourIsStoredAsItsDecimalValueRedInTheLowestByte)
{
    const struct
    {
        QColor colour;
        const char *stored;
    } cases[] = {
        {QColor(255, 0, 0), "255"},      {QColor(0, 255, 0), "65280"},  {QColor(0, 0, 255), "16711680"},
        {QColor(255, 255, 255), "16777215"}, {QColor(0, 0, 0), "0"}, {QColor(0x12, 0x34, 0x56), "5649426"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(parameterColourText(c.colour), QLatin1String(c.stored));
        EXPECT_EQ(parameterColour(QLatin1String(c.stored)), c.colour) << c.stored;
    }
    // 16777215 is the highest value three bytes can hold, so 16777216 is no colour, and neither is
    // a negative number or a word.
    for (const char *noColour : {"", "kırmızı", "-1", "16777216"})
        EXPECT_FALSE(parameterColour(QString::fromUtf8(noColour)).isValid()) << noColour;
}

TEST(ParameterValue, ATextIsLimitedOnlyByAPositiveLength)
{
    EXPECT_EQ(parameterTextLimit(5), 5);
    EXPECT_EQ(parameterTextLimit(0), std::nullopt);
    EXPECT_EQ(parameterTextLimit(-3), std::nullopt);
}

// For F a comma is taken as the decimal sign and stored as a point, and written zeros stay: "2.50"
// remains "2.50". Grouped digits are refused, since their separators cannot be told from a decimal
// sign. 15 digits pass, 16 are refused.
TEST(ParameterValue, NumbersAreWholeForIAndWithAPointForF)
{
    const struct
    {
        const char *kind;
        const char *typed;
        const char *stored; // nullptr: refused
    } cases[] = {
        {"I", "12", "12"},          {"I", " -7 ", "-7"},       {"I", "", ""},
        {"I", "1.5", nullptr},      {"I", "1,5", nullptr},     {"I", "abc", nullptr},
        {"F", "2,5", "2.5"},        {"F", "2.50", "2.50"},     {"F", "-0.125", "-0.125"},
        {"F", "3", "3"},            {"F", "1.000,5", nullptr}, {"F", "1.000.000", nullptr},
        {"F", "1e5", nullptr},      {"F", ".5", nullptr},      {"F", "123456789012345", "123456789012345"},
        {"F", "1234567890.123456", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> stored = parameterNumberText(QLatin1String(c.kind), QLatin1String(c.typed));
        // An empty stored text is a valid result, as for an emptied I; only nullptr stands for a
        // refusal.
        if (c.stored)
            EXPECT_EQ(stored, QLatin1String(c.stored)) << c.kind << " " << c.typed;
        else
            EXPECT_EQ(stored, std::nullopt) << c.kind << " " << c.typed;
    }
}

// The refusal is a message text, and an empty one means the value is accepted. The key is matched
// whole and without regard to case: "bfiyat_dec" is checked, "CAR_DEC_TEKLIF" is not.
TEST(ParameterValue, TheSessionsDecimalsTakeOnlyWholeNumbers)
{
    const struct
    {
        const char *key;
        const char *value;
        bool refused;
    } cases[] = {
        {"CAR_DEC", "3", false},     {"CAR_DEC", "2.5", true},    {"CAR_DEC", "", true},
        {"bfiyat_dec", "x", true},   {"CAR_DOVDEC", " 4 ", false}, {"STK_MIKDEC", "2,0", true},
        {"CAR_DEC_TEKLIF", "", false}, {"MESAJ_SURE", "2.5", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!parameterValueRefusal(QLatin1String(c.key), QStringLiteral("Ondalık"), QLatin1String(c.value)).isEmpty(),
                  c.refused)
            << c.key << " " << c.value;
    EXPECT_EQ(parameterValueRefusal(QStringLiteral("CAR_DEC"), QStringLiteral("Cari ondalık hane"), QStringLiteral("2.5")),
              QStringLiteral("\"Cari ondalık hane\" için bir tam sayı giriniz"));
}

} // namespace
