/*
 * Checks how field values turn into Turkish text, with a comma before the decimals and dots
 * between thousands. Expected strings are either fixed in tables or computed by an independent
 * conversion from Qt or the standard library, then compared with what the formatter and the
 * plain-text helpers return. The later tests go through dataset fields, where type, name, key flag
 * and format together decide the text. Each test builds its own values and dataset, so none
 * depends on another having run.
 */
#include "platform/data/displayformatter.h"
#include "platform/data/fieldvalue.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace vexa::platform;

namespace {

// Rounding follows the decimal digits a reader sees, not the binary value: 2.675 is stored
// slightly below itself, yet two decimals must give 2,68. A carry may lengthen the number and
// bring in a separator, as 999.995 becomes 1.000,00. A negative that rounds to zero loses its
// sign, so -0.001 reads 0,00, and the section after a semicolon leaves -5 as -5,00.
TEST(DatasetDisplayFormat, NumbersFollowTheFormatWithTurkishSeparators)
{
    const struct
    {
        double value;
        const char *format;
        const char *text;
    } cases[] = {
        {1234.5, ",0.00", "1.234,50"},
        {1234.5, ",0.000", "1.234,500"},
        {1234567.891, ",0.00", "1.234.567,89"},
        {1234.5, ",0", "1.235"},
        {1234.5, ",0.", "1.235"},
        {1234.5, "0.00", "1234,50"},
        {1234.5, "#.##", "1234,5"},
        {0.5, "#.##", ",5"},
        {0.0, "#", ""},
        {0.0, ",0.00", "0,00"},
        {-1234.5, ",0.00", "-1.234,50"},
        {-0.001, ",0.00", "0,00"},
        {2.675, "0.00", "2,68"},
        {1.005, "0.00", "1,01"},
        {999.995, ",0.00", "1.000,00"},
        {0.05, "0.0", "0,1"},
        {0.045, "0.0", "0,0"},
        {0.0004, "0.00", "0,00"},
        {123.0, "000000", "000123"},
        {1234.5, "#,##0.00 TL", "1.234,50 TL"},
        {1234.5, "'Tutar: ',0.00", "Tutar: 1.234,50"},
        {-5.0, ",0.00;(,0.00)", "-5,00"},
        {1e15, ",0", "1.000.000.000.000.000"},
    };
    for (const auto &c : cases) {
        // All rows share one expectation, so the trace is what tells which format and value
        // failed.
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(DisplayFormatter::formatNumber(c.value, QLatin1String(c.format)), QString::fromUtf8(c.text));
    }
    // This is 2^53 + 1, which a double cannot hold; a detour through double would end in 992
    // instead of 993.
    EXPECT_EQ(DisplayFormatter::formatNumber(qint64(9007199254740993), QStringLiteral(",0")),
              QStringLiteral("9.007.199.254.740.993"));
    EXPECT_EQ(DisplayFormatter::formatNumber(qint64(-42), QStringLiteral(",0.00")), QStringLiteral("-42,00"));
}

// The plain texts are written by hand for speed; they must read as Qt's
// own forms did.
TEST(DatasetDisplayFormat, PlainTextsReadAsQtWritesThem)
{
    for (const double value : {0.0, -0.0, 1234.5, 0.1 + 0.2, 2.675, 1.0 / 3, -98765.4321, 1e15, 1e16, 1.5e-7,
                               123456789.123456789, 9007199254740993.0, 1e300, -1e-300}) {
        // With fifteen significant digits, 0.1 + 0.2 reads 0,3, and the 'g' form turns to an
        // exponent from 1e15 upwards, giving 1e+15.
        QString qt = QString::number(value, 'g', 15);
        qt.replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(fieldvalue::text(value, FieldType::Float), qt) << value;
    }
    for (const QDateTime &value : {civilDateTime(QDate(2024, 2, 29)), civilDateTime(QDate(1899, 12, 30), QTime(0, 0, 1)),
                                   civilDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997)),
                                   civilDateTime(QDate(7, 1, 2), QTime(3, 4, 5))}) {
        // Midnight shows the date alone; one second past it already brings in the time.
        // Milliseconds are cut, not rounded, so 23:59:59.997 stays on the same day, and year 7 is
        // padded to 0007.
        const QString pattern = value.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy HH:mm:ss");
        EXPECT_EQ(fieldvalue::text(value, FieldType::DateTime), value.toString(pattern)) << value.toString(Qt::ISODateWithMs).toStdString();
    }
    // The minimum has no positive counterpart in qint64, so code that negates first and then
    // writes digits would overflow on it.
    for (const qint64 value : {qint64(0), qint64(-1), qint64(8025), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max()})
        EXPECT_EQ(fieldvalue::integerText(value), QString::number(value));
}

// A number's digits are found by scaling where that tells them, and by the
// conversion at fifteen digits elsewhere: every kind of value must read as
// that conversion writes it, halfway cases and the edges of the plain form
// (1e-4, 1e15) above all.
TEST(DatasetDisplayFormat, NumbersReadAsTheirFifteenDigitConversion)
{
    // Serves as the reference for the whole test. Negative zero compares equal to 0 and is
    // replaced by 0.0, so the expected text never reads -0. to_chars writes no terminator, hence
    // the length taken from the returned pointer.
    const auto converted = [](double value) {
        char text[32];
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value, std::chars_format::general, 15);
        return QString::fromLatin1(text, written.ptr - text).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    std::vector<double> values = {12345678901234.5, 12345678901235.5, 0.5, 2.5, 1e-4, 1e15, 999999999999999.0,
                                  999999999999999.4, 0.000099999999999999999, std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    // Takes the four nearest doubles on each side of every edge, each step starting from the
    // previous one, because a wrong comparison at a switch of form may show only there.
    for (const double edge : {1e-4, 1e-3, 0.1, 1.0, 1e14, 1e15}) {
        double below = edge, above = edge;
        for (int k = 0; k < 4; ++k) {
            values.push_back(below = std::nextafter(below, 0.0));
            values.push_back(above = std::nextafter(above, 2 * edge));
        }
    }
    for (int k = 1; k <= 20000; ++k) {
        for (const double value : {k / 7.0, k * 1.25, k / 100.0, k / 3.0, k * 0.1, k / 1000.0 + 0.0005})
            values.push_back(value);
    }
    // The fixed seed repeats the same sequence on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(66);
    std::uniform_real_distribution<double> powerOfTen(-6, 17);
    std::uniform_int_distribution<long long> fifteenDigits(100000000000000, 999999999999999);
    for (int k = 0; k < 50000; ++k) {
        // Drawing the exponent evenly spreads the sizes from 1e-6 to 1e17, across both edges of
        // the plain form; a plain uniform draw would yield almost only large numbers.
        values.push_back((k % 2 ? -1 : 1) * std::pow(10.0, powerOfTen(random)));
        // Just off, on and past the halfway point of two numbers of fifteen digits.
        for (const char *tail : {"49999", "5", "50001"}) {
            // For example, 123456789012345 with tail 5 and e-3 is 1234567890123.455, midway
            // between ,45 and ,46 at fifteen digits. The exponent runs from -30 to -1.
            const std::string text =
                std::to_string(fifteenDigits(random)) + tail + "e" + std::to_string(int(random() % 30) - 30);
            values.push_back(std::strtod(text.c_str(), nullptr));
        }
        // Raw bits reach the whole range of doubles, including subnormals, infinities and NaN.
        const quint64 bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);
    }
    int wrong = 0;
    for (const double value : values) {
        // Texts are compared rather than numbers, so NaN can match itself. Every mismatch is
        // counted, but just the first ten are printed.
        if (fieldvalue::text(value, FieldType::Float) != converted(value) && ++wrong <= 10)
            ADD_FAILURE() << value << ": " << fieldvalue::text(value, FieldType::Float).toStdString() << " against "
                          << converted(value).toStdString();
    }
    EXPECT_EQ(wrong, 0) << "of " << values.size();
}

TEST(DatasetDisplayFormat, FieldsShowTheirTextWithoutAFormat)
{
    MemoryDataset ds;
    // These references are used after further addField calls, so adding a field must not move the
    // earlier ones.
    Field &tutar = ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
    Field &adet = ds.addField(QStringLiteral("ADET"), FieldType::Integer);
    Field &tarih = ds.addField(QStringLiteral("TARIH"), FieldType::DateTime);
    Field &aktif = ds.addField(QStringLiteral("AKTIF"), FieldType::Boolean);
    Field &adi = ds.addField(QStringLiteral("ADI"), FieldType::Text, 10);

    EXPECT_EQ(DisplayFormatter::displayText(tutar, 1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(DisplayFormatter::displayText(adet, qlonglong(1234)), QStringLiteral("1234"));
    EXPECT_EQ(DisplayFormatter::displayText(tarih, vexa::platform::civilDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 450))),
              QStringLiteral("05.03.2026 14:07:09"));
    // A Boolean without a format shows nothing, even when true.
    EXPECT_EQ(DisplayFormatter::displayText(aktif, true), QString());
    EXPECT_EQ(DisplayFormatter::displayText(adi, QStringLiteral("Şeker")), QStringLiteral("Şeker"));
    EXPECT_EQ(DisplayFormatter::displayText(tutar, QVariant()), QString());

    tutar.setDisplayFormat(QStringLiteral(",0.00"));
    adet.setDisplayFormat(QStringLiteral(",0"));
    tarih.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(DisplayFormatter::displayText(tutar, 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(DisplayFormatter::displayText(adet, qlonglong(1234)), QStringLiteral("1234")) << "a whole number";
    EXPECT_EQ(DisplayFormatter::displayText(tarih, vexa::platform::civilDateTime(QDate(2026, 3, 5), QTime(14, 7))),
              QStringLiteral("05.03.2026"));
    // A null stays empty under a format too; it must not turn into 0,00.
    EXPECT_EQ(DisplayFormatter::displayText(tutar, QVariant()), QString());
}

// A field counts as a whole number through its type, its name or its key flag, and then ignores
// its format: SIRA shows 3 because it is a key, while TUTAR keeps 8.025,00.
TEST(DatasetDisplayFormat, NumbersThatNameOrCountShowTheirDigitsAlone)
{
    MemoryDataset ds;
    const struct
    {
        const char *name;
        FieldType type;
        bool key;
        const char *format; ///< what a form or the dictionary gave the field
        QVariant value;
        const char *shown;
    } cases[] = {
        {"CREFNO", FieldType::Float, false, ",0.00", 1.0, "1"},
        {"FISNO", FieldType::Float, false, ",0.00", 12345.0, "12345"},
        {"PRJNO", FieldType::Float, false, ",0.00", 0.0, "0"},
        {"REFNOK", FieldType::Float, false, ",0.00", 7.0, "7"},
        {"LOGID", FieldType::Float, false, ",0.00", 1234567.0, "1234567"},
        {"SIRA", FieldType::Float, true, ",0.00", 3.0, "3"},
        {"SMTPPORT", FieldType::Integer, false, ",0", qlonglong(8025), "8025"},
        {"ADET", FieldType::Integer, false, ",0.00", qlonglong(1234), "1234"},
        {"TUTAR", FieldType::Float, false, ",0.00", 8025.0, "8.025,00"},
        {"MIKTAR", FieldType::Float, false, ",0.000", 2.5, "2,500"},
        {"DOVKUR", FieldType::Float, false, ",0.0000", 34.12345, "34,1235"},
    };
    for (const auto &c : cases) {
        Field &f = ds.addField(QLatin1String(c.name), c.type);
        f.setKey(c.key);
        f.setDisplayFormat(QLatin1String(c.format));
        EXPECT_EQ(DisplayFormatter::displayText(f, c.value), QLatin1String(c.shown)) << c.name;
        // A format passed by the caller replaces the field's own for ordinary floats, so MIKTAR
        // goes from 2,500 to 2,50, but whole numbers ignore this one as well.
        EXPECT_EQ(DisplayFormatter::displayText(f, c.value, QStringLiteral(",0.00")),
                  c.type == FieldType::Float && !DisplayFormatter::isWholeNumber(f)
                      ? DisplayFormatter::formatNumber(c.value.toDouble(), QStringLiteral(",0.00"))
                      : QLatin1String(c.shown))
            << c.name << " in a screen's decimals";
    }
    // Type comes first: neither a name ending in NO nor a key flag makes a text or a date a whole
    // number.
    EXPECT_FALSE(DisplayFormatter::isWholeNumber(FieldType::Text, QStringLiteral("EVRAKNO"), false));
    EXPECT_FALSE(DisplayFormatter::isWholeNumber(FieldType::DateTime, QStringLiteral("SIRANO"), true));
}

} // namespace
