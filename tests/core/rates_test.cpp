#include "core/rates/rates.h"

#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vexa::core;

namespace {

const QString NoRate = QStringLiteral("Y için kur bilgisi yok (kur 1 alındı)");

/// Dollar rates on 10 and 20 January 2025, a euro day with rate 0, no yen.
class Rates : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<Formats>().DovKod1 = QStringLiteral("TL");
        rate("D", QDate(2025, 1, 10), 30);
        rate("D", QDate(2025, 1, 20), 32);
        rate("E", QDate(2025, 1, 10), 0);
        rate("S", QDate(2025, 1, 10), -2);
    }

    void rate(const char *code, const QDate &day, double satis)
    {
        session().DBConn.exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :S, :S)"),
                              {{QStringLiteral("D"), QLatin1String(code)},
                               {QStringLiteral("T"), QDateTime(day, QTime(0, 0), QTimeZone::utc())},
                               {QStringLiteral("S"), satis}});
    }
};

TEST_P(Rates, TheRateOfADayOrTheNearestOne)
{
    const struct
    {
        const char *code;
        QDate day;
        double exact;
        double nearest;
    } cases[] = {
        {"D", QDate(2025, 1, 10), 30, 30},
        {"D", QDate(2025, 1, 15), 0, 30},   // the latest before
        {"D", QDate(2025, 1, 1), 0, 30},    // before the first: the first
        {"D", QDate(2025, 2, 1), 0, 32},
        {"E", QDate(2025, 1, 10), 0, 1},    // a rate of 0 is none
        {"S", QDate(2025, 1, 10), 0, 1},    // nor is a negative one
        {" tl ", QDate(2025, 1, 10), 0, 1}, // the local currency
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(KurAl(session(), QLatin1String(c.code), c.day), c.exact);
        EXPECT_EQ(KurAlYakin(session(), QLatin1String(c.code), c.day), c.nearest);
    }
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown().at(0).text, QStringLiteral("E için kur bilgisi yok (kur 1 alındı)"));

    // A currency without rows converts with 1 and warns once a session.
    messages.clear();
    EXPECT_EQ(KurAlYakin(session(), QStringLiteral("Y"), QDate(2025, 1, 10)), 1);
    EXPECT_EQ(KurAlYakin(session(), QStringLiteral("Y"), QDate(2025, 3, 1)), 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), NoRate);
}

TEST_P(Rates, ConversionTakesTheFrozenRatesFirst)
{
    session().DBConn.exec(QStringLiteral("DROP TABLE KUR")); // the frozen rates read no table
    FrozenRates frozen;
    frozen.dolar = 30;
    frozen.euro = -5;
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("D"), QStringLiteral("TL"), true, QDate(2025, 1, 1), 10, frozen), 300);
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("TL"), QStringLiteral("TL"), true, QDate(2025, 1, 1), 10, frozen), 10);
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("E"), QStringLiteral("D"), false, QDate(2025, 1, 1), 60, frozen), 2)
        << "a negative frozen rate is none, and without the table 1";
}

TEST_P(Rates, ConversionLooksTheRatesUpWhenAsked)
{
    FrozenRates none;
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("D"), QStringLiteral("TL"), true, QDate(2025, 1, 20), 10, none), 320);
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("TL"), QStringLiteral("D"), true, QDate(2025, 1, 12), 300, none), 10);
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("D"), QStringLiteral("TL"), false, QDate(2025, 1, 20), 10, none), 10);
}

TEST_P(Rates, TheSqlFunctionConvertsAsTheProgramDoes)
{
    // The firm was made with the function; the session's connection has it.
    const FrozenRates none;
    const struct
    {
        const char *source;
        const char *target;
        QDate day;
        double amount;
    } cases[] = {
        {"D", "TL", QDate(2025, 1, 10), 10},  {"D", "TL", QDate(2025, 1, 15), 10}, {"D", "TL", QDate(2024, 12, 1), 10},
        {"TL", "D", QDate(2025, 1, 25), 320}, {"E", "D", QDate(2025, 1, 10), 64},  {"Y", "TL", QDate(2025, 1, 10), 7},
        {"D", "D", QDate(2025, 1, 10), 5},    {"S", "TL", QDate(2025, 1, 10), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + ">" + c.target + " " + c.day.toString(Qt::ISODate).toStdString());
        const double inSql = session().DBConn
                                 .scalar(QStringLiteral("SELECT paracevir(:S, :T, :D, :A)"),
                                         {{QStringLiteral("S"), QLatin1String(c.source)},
                                          {QStringLiteral("T"), QLatin1String(c.target)},
                                          {QStringLiteral("D"), QDateTime(c.day, QTime(0, 0), QTimeZone::utc())},
                                          {QStringLiteral("A"), c.amount}})
                                 .toDouble();
        EXPECT_DOUBLE_EQ(inSql, DovizCevir(session(), QLatin1String(c.source), QLatin1String(c.target), true, c.day,
                                           c.amount, none));
    }
    // Row by row over a table's own dates, and NULL stays NULL.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT SUM(paracevir(DOVKOD, 'TL', TARIH, 1)) FROM KUR")).toDouble(),
              30 + 32 + 1 + 1);
    EXPECT_TRUE(session().DBConn.scalar(QStringLiteral("SELECT paracevir('D', 'TL', NULL, NULL)")).isNull());
}

VEXA_INSTANTIATE_BACKENDS(Rates);

} // namespace
