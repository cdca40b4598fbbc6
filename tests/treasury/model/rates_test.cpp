#include "treasury/rates/paracevir.h"
#include "treasury/rates/rates.h"

#include "core/settings/formats.h"
#include "tests/core/sessiontest.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace vexa::treasury;
using vexa::core::Formats;

namespace {

const QString NoRate = QStringLiteral("Y için kur bilgisi yok (kur 1 alındı)");

QDateTime dayValue(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

/// Selling rates of January 2025: dollar rows of 0, none, a negative one, an
/// infinity and a NaN (as an old firm may hold them) between and after the
/// valid 30 and 32; a euro without any valid rate; a pound whose first row is
/// 0; no yen.
class Rates : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<Formats>().DovKod1 = QStringLiteral("TL");
        const double infinity = std::numeric_limits<double>::infinity();
        rate("D", QDate(2025, 1, 10), 30);
        rate("D", QDate(2025, 1, 15), 0);
        rate("D", QDate(2025, 1, 17), QVariant());
        rate("D", QDate(2025, 1, 18), -2);
        rate("D", QDate(2025, 1, 20), 32);
        rate("D", QDate(2025, 1, 22), infinity);
        rate("D", QDate(2025, 1, 23), std::nan(""));
        rate("D", QDate(2025, 1, 25), 0);
        rate("E", QDate(2025, 1, 10), 0);
        rate("E", QDate(2025, 1, 12), QVariant());
        rate("E", QDate(2025, 1, 14), -infinity);
        rate("S", QDate(2025, 1, 5), 0);
        rate("S", QDate(2025, 1, 12), 40);
    }

    void rate(const char *code, const QDate &day, const QVariant &satis)
    {
        db().exec(QStringLiteral("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:D, :T, :S, :S)"),
                  {{QStringLiteral("D"), QLatin1String(code)}, {QStringLiteral("T"), dayValue(day)},
                   {QStringLiteral("S"), satis}});
    }

    void addSqlFunctions(vexa::core::SqlFunctions &functions) override { functions.add(paracevirFunction()); }

    /// paracevir as a query of the session's connection calls it.
    double paracevir(const QString &source, const QString &target, const QDate &day, double amount)
    {
        return session()
            .DBConn
            .scalar(QStringLiteral("SELECT paracevir(:S, :T, :D, :A)"),
                    {{QStringLiteral("S"), source}, {QStringLiteral("T"), target}, {QStringLiteral("D"), dayValue(day)},
                     {QStringLiteral("A"), amount}})
            .toDouble();
    }
};

TEST_P(Rates, EveryReaderPassesOverRowsThatAreNoRate)
{
    const FrozenRates none;
    const struct
    {
        const char *code;
        QDate day;
        double exact;
        double nearest;
    } cases[] = {
        {"D", QDate(2025, 1, 10), 30, 30},
        {"D", QDate(2025, 1, 15), 0, 30}, // a row of 0: the valid one before it
        {"D", QDate(2025, 1, 17), 0, 30}, // an empty rate
        {"D", QDate(2025, 1, 18), 0, 30}, // a negative one
        {"D", QDate(2025, 1, 19), 0, 30}, // no row, the latest rows no rates
        {"D", QDate(2025, 1, 1), 0, 30},  // before the first: the first
        {"D", QDate(2025, 1, 20), 32, 32},
        {"D", QDate(2025, 1, 22), 0, 32}, // an infinity
        {"D", QDate(2025, 1, 23), 0, 32}, // a NaN
        {"D", QDate(2025, 1, 25), 0, 32}, // a row of 0 after the last valid one
        {"D", QDate(2025, 2, 1), 0, 32},
        {"S", QDate(2025, 1, 1), 0, 40},  // the earliest valid one after, past a 0
        {"S", QDate(2025, 1, 5), 0, 40},
        {"E", QDate(2025, 1, 12), 0, 1},  // no valid rate at all
        {"Y", QDate(2025, 1, 12), 0, 1},  // no row at all
        {" tl ", QDate(2025, 1, 10), 0, 1}, // the local currency
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.day.toString(Qt::ISODate).toStdString());
        const QString code = QLatin1String(c.code);
        const QString local = QStringLiteral("TL");
        EXPECT_EQ(KurAl(session(), code, c.day), c.exact);
        EXPECT_EQ(KurAlYakin(session(), code, c.day), c.nearest);
        EXPECT_EQ(DovizCevir(session(), code, local, true, c.day, 100, none), 100 * c.nearest);
        EXPECT_EQ(paracevir(code, local, c.day, 100), 100 * c.nearest);
        EXPECT_DOUBLE_EQ(DovizCevir(session(), local, code, true, c.day, 120, none), 120 / c.nearest);
        EXPECT_DOUBLE_EQ(paracevir(local, code, c.day, 120), 120 / c.nearest);
    }
    // Only the currencies without any valid rate are warned of, once each.
    EXPECT_EQ(messages.takeTexts(), (QStringList{QStringLiteral("E için kur bilgisi yok (kur 1 alındı)"), NoRate}));
    EXPECT_EQ(KurAlYakin(session(), QStringLiteral("Y"), QDate(2025, 3, 1)), 1);
    EXPECT_TRUE(messages.shown().isEmpty());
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
    frozen.sterlin = std::numeric_limits<double>::infinity();
    frozen.yen = std::nan("");
    EXPECT_EQ(DovizCevir(session(), QStringLiteral("S"), QStringLiteral("Y"), false, QDate(2025, 1, 1), 10, frozen), 10)
        << "nor is an infinity or a NaN";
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
        {"D", "D", QDate(2025, 1, 10), 5},    {"S", "TL", QDate(2025, 1, 10), 3},  {"D", "S", QDate(2025, 1, 25), 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + ">" + c.target + " " + c.day.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(paracevir(QLatin1String(c.source), QLatin1String(c.target), c.day, c.amount),
                         DovizCevir(session(), QLatin1String(c.source), QLatin1String(c.target), true, c.day, c.amount,
                                    none));
    }
    // Row by row over a table's own dates, and NULL stays NULL.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT SUM(paracevir(DOVKOD, 'TL', TARIH, 1)) FROM KUR")).toDouble(),
              4 * 30 + 4 * 32 + 3 * 1 + 2 * 40);
    EXPECT_TRUE(session().DBConn.scalar(QStringLiteral("SELECT paracevir('D', 'TL', NULL, NULL)")).isNull());
}

VEXA_INSTANTIATE_BACKENDS(Rates);

} // namespace
