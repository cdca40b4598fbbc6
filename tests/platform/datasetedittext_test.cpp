/*
 * Checks the text a user sees and types in an edit control for numbers and dates in Turkish form:
 * comma for decimals, dot for thousands. Tables of cases run through EditText in both directions,
 * from value to text by the field's edit format and from typed text to a typed value. The number
 * tables are repeated under several default locales. A refused text is a UserError from value()
 * but an empty optional from number() and dateTime(); the last number test follows the same rules
 * through a Field on a live dataset.
 */
#include "platform/data/edittext.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "tests/support/qtprinters.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

/// A float and an integer field whose edit formats each case sets.
class DatasetEditText : public ::testing::Test
{
protected:
    // The display formats differ from the edit formats used below, so a text built from the wrong
    // one shows: 2.5 would read "2,500" by ",0.000" but "2,5" by "#.###".
    DatasetEditText()
    {
        ds.addField(QStringLiteral("TUTAR"), FieldType::Float).setDisplayFormat(QStringLiteral(",0.000"));
        ds.addField(QStringLiteral("ADET"), FieldType::Integer).setDisplayFormat(QStringLiteral(",0"));
        ds.open();
    }

    // Any type other than Float selects ADET. The edit format is set on the shared field and stays
    // until the next call.
    Field &field(FieldType type, const char *editFormat)
    {
        Field &f = ds.fieldByName(type == FieldType::Float ? QStringLiteral("TUTAR") : QStringLiteral("ADET"));
        f.setEditFormat(QLatin1String(editFormat));
        return f;
    }

    /// The cases run under other default locales too: the machine's locale
    /// must not change what a number reads or types.
    template<typename Cases>
    void underEveryLocale(const Cases &run)
    {
        const QLocale saved;
        // The C and US locales use the dot for decimals and the comma for thousands, German the
        // reverse, so code that leaned on the default locale would fail under at least one side.
        for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)}) {
            SCOPED_TRACE(locale.name().toStdString());
            QLocale::setDefault(locale);
            run();
        }
        // The default locale belongs to the whole process, so it is put back for the tests that
        // run later.
        QLocale::setDefault(saved);
    }

    MemoryDataset ds;
};

TEST_F(DatasetEditText, NumbersEditByTheEditFormatWithTurkishSeparators)
{
    // "#" prints a digit only where there is one, so 0.5 gives ",5" and 0.0 gives an empty text,
    // the same as null. "0" forces digits and a leading comma turns on grouping: ",0.00" makes
    // 1234.5 into "1.234,50". Halves round away from zero, 2.5 to "3" and 1234.5 to "1235".
    const struct
    {
        FieldType type;
        const char *format;
        QVariant value;
        const char *text;
    } cases[] = {
        {FieldType::Float, "#.###", 2.5, "2,5"},
        {FieldType::Float, "#.###", 2500.0, "2500"},
        {FieldType::Float, "#.###", 1234.5678, "1234,568"},
        {FieldType::Float, "#.###", 0.5, ",5"},
        {FieldType::Float, "#.###", -1234.5, "-1234,5"},
        {FieldType::Float, "#.###", 0.0, ""},
        {FieldType::Float, "#.###", QVariant(), ""},
        {FieldType::Float, "#.", 2.5, "3"},
        {FieldType::Float, "#", 1234.5, "1235"},
        {FieldType::Float, "#.##", 1e15, "1000000000000000"},
        {FieldType::Float, ",0.00", 1234.5, "1.234,50"},
        {FieldType::Float, "", 1234.5, "1234,5"},
        {FieldType::Integer, "#", qlonglong(1234), "1234"},
        {FieldType::Integer, "#", qlonglong(-1234567), "-1234567"},
        {FieldType::Integer, "", qlonglong(1234), "1234"},
    };
    underEveryLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.format) + " " + c.value.toString().toStdString());
            EXPECT_EQ(EditText::text(field(c.type, c.format), c.value), QString::fromUtf8(c.text));
        }
    });
}

TEST_F(DatasetEditText, TypedTurkishNumbersBecomeValues)
{
    // A dot is accepted only as a thousands mark, so "2.500" is 2500 and "2,5" is 2.5. An integer
    // may carry a decimal part of zeros, as in "12,00". 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so integers must not be read by way of one.
    const struct
    {
        FieldType type;
        const char *text;
        QVariant value; // an invalid QVariant: null
    } cases[] = {
        {FieldType::Float, "2.500", 2500.0},
        {FieldType::Float, "2,5", 2.5},
        {FieldType::Float, "2.500,25", 2500.25},
        {FieldType::Float, "1.234.567,891", 1234567.891},
        {FieldType::Float, "1234", 1234.0},
        {FieldType::Float, "1234,5678", 1234.5678},
        {FieldType::Float, ",5", 0.5},
        {FieldType::Float, "5,", 5.0},
        {FieldType::Float, "-1.234,5", -1234.5},
        {FieldType::Float, "-0", 0.0},
        {FieldType::Float, " 007 ", 7.0},
        {FieldType::Float, "", QVariant()},
        {FieldType::Float, "   ", QVariant()},
        {FieldType::Integer, "1.234", qlonglong(1234)},
        {FieldType::Integer, "-1.234.567", qlonglong(-1234567)},
        {FieldType::Integer, "12,00", qlonglong(12)},
        {FieldType::Integer, "9.007.199.254.740.993", qlonglong(9007199254740993)},
        {FieldType::Integer, "", QVariant()},
    };
    underEveryLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            const QVariant value = EditText::value(field(c.type, "#.###"), QString::fromUtf8(c.text));
            EXPECT_EQ(value, c.value);
            // QVariant compares numbers across types, so the equality above would also accept a
            // double where a qlonglong is due.
            EXPECT_EQ(value.metaType(), c.value.metaType());
            // Typed "-0" must give plain zero. -0.0 compares equal to 0.0, so only the sign bit
            // tells them apart.
            if (c.value.isValid() && c.value.toDouble() == 0) {
                EXPECT_FALSE(std::signbit(value.toDouble()));
            }
            // Outside a field a number reads the same; a blank text is none.
            if (c.type == FieldType::Float) {
                EXPECT_EQ(EditText::number(QString::fromUtf8(c.text)),
                          c.value.isValid() ? std::optional<double>(c.value.toDouble()) : std::nullopt);
            }
        }
    });
}

TEST_F(DatasetEditText, TextsThatAreNotNumbersAreRefused)
{
    // Each group after a dot needs exactly three digits, which rules out "2.5", "12.3456" and
    // "1.234.5", and ".500" has no digits before its dot. An integer with a real fraction, "12,5"
    // or "1,05", is refused rather than rounded, and the last number, near 10^20, exceeds 64 bits.
    const struct
    {
        FieldType type;
        const char *text;
    } cases[] = {
        {FieldType::Float, "2.5"},     {FieldType::Float, "1234.5"},  {FieldType::Float, "12.3456"},
        {FieldType::Float, "1.23"},    {FieldType::Float, ".500"},    {FieldType::Float, "1..234"},
        {FieldType::Float, "1.234.5"}, {FieldType::Float, "1,2,3"},   {FieldType::Float, "1 234"},
        {FieldType::Float, "abc"},     {FieldType::Float, "12a"},     {FieldType::Float, "1e5"},
        {FieldType::Float, "-"},       {FieldType::Float, ","},       {FieldType::Float, "--1"},
        {FieldType::Integer, "12,5"},  {FieldType::Integer, "2.5"},   {FieldType::Integer, "1,05"},
        {FieldType::Integer, "99.999.999.999.999.999.999"},
    };
    underEveryLocale([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_THROW(EditText::value(field(c.type, "#.###"), QString::fromUtf8(c.text)), UserError);
            if (c.type == FieldType::Float) {
                EXPECT_EQ(EditText::number(QString::fromUtf8(c.text)), std::nullopt);
            }
        }
    });
}

TEST_F(DatasetEditText, TheFieldsTextReadsAndTypesByItsEditFormat)
{
    Field &tutar = field(FieldType::Float, "#.###");
    ds.append();
    tutar.setValue(7.25);
    ds.post();

    // The text itself is valid, so the LogicError comes from the state and not from the
    // conversion.
    EXPECT_THROW(tutar.setText(QStringLiteral("2.500")), LogicError) << "the dataset is browsing";
    ds.edit();
    // Caught by hand because the message is checked too; ADD_FAILURE() covers the case where
    // nothing is thrown.
    try {
        tutar.setText(QStringLiteral("2.5"));
        ADD_FAILURE() << "2.5 is not a Turkish number";
    } catch (const UserError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("TUTAR alanına girilen \"2.5\" bir sayı değil"));
    }
    EXPECT_EQ(tutar.value(), QVariant(7.25));
    EXPECT_FALSE(ds.isModified()) << "a refused text changes nothing";

    tutar.setText(QStringLiteral("2.500"));
    EXPECT_EQ(tutar.value(), QVariant(2500.0));
    tutar.setText(QStringLiteral("1.234,5678"));
    // The edit text rounds to the three decimals of "#.###" while the value keeps all four, so
    // storing text() back would lose precision.
    EXPECT_EQ(tutar.text(), QStringLiteral("1234,568"));
    EXPECT_EQ(tutar.asString(), QStringLiteral("1234,5678"));
    // An empty text is not refused; it clears the field to null.
    tutar.setText(QString());
    EXPECT_TRUE(tutar.isNull());
}

TEST(DatasetEditTextDates, TypedDatesAreTurkishAndADayTheCalendarLacksIsRefused)
{
    MemoryDataset ds;
    // The dataset is never opened: converting a text needs the field's definition but no current
    // row.
    Field &tarih = ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    // Day and month may have one digit, eight digits may stand without dots, and blanks around the
    // text are dropped. 29 February passes in 2024 and fails in 2025, so an impossible day is
    // refused and not rolled into March. ISO order is refused here, although Field::setValue()
    // accepts it.
    const struct
    {
        const char *typed;
        QDateTime value; ///< invalid: refused
    } cases[] = {
        {"05.03.2026", civilDateTime(QDate(2026, 3, 5))},
        {"5.3.2026", civilDateTime(QDate(2026, 3, 5))},
        {"05032026", civilDateTime(QDate(2026, 3, 5))},
        {" 29.02.2024 ", civilDateTime(QDate(2024, 2, 29))},
        {"05.03.2026 14:30", civilDateTime(QDate(2026, 3, 5), QTime(14, 30))},
        {"05.03.2026 9:05:07", civilDateTime(QDate(2026, 3, 5), QTime(9, 5, 7))},
        {"31.02.2026", {}},
        {"29.02.2025", {}},
        {"32.01.2026", {}},
        {"01.13.2026", {}},
        {"05.03.2026 25:00", {}},
        {"2026-03-05", {}},
        {"abc12x", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.value.isValid()) {
            EXPECT_EQ(EditText::value(tarih, typed), QVariant(c.value));
            EXPECT_EQ(EditText::dateTime(typed), c.value);
        } else {
            EXPECT_EQ(EditText::dateTime(typed), std::nullopt);
            try {
                EditText::value(tarih, typed);
                ADD_FAILURE() << "not refused";
            } catch (const UserError &e) {
                // The message quotes the text trimmed, not as it was typed.
                EXPECT_EQ(e.text(), QStringLiteral("\"%1\" geçerli bir tarih değil").arg(typed.trimmed()));
            }
        }
    }
    EXPECT_FALSE(EditText::value(tarih, QStringLiteral("  ")).isValid()) << "blank is null";
    EXPECT_EQ(EditText::text(tarih, civilDateTime(QDate(2026, 3, 5))), QStringLiteral("05.03.2026"));
}

} // namespace
