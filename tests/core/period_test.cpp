#include "core/rights/period.h"

#include "tests/core/sessiontest.h"

using namespace vexa::core;

namespace {

const QString OutOfPeriod = QStringLiteral("Dönem dışı, işlem yapamazsınız");

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

class Period : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // Each test states its periods; none comes from the template.
        db().exec(QStringLiteral("DELETE FROM DONEM"));
    }

    void addPeriod(const char *code, const QDateTime &from, const QDateTime &to, const char *aktif)
    {
        db().exec(QStringLiteral("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) "
                                 "VALUES (:DONEMKOD, :DBASTAR, :DBITTAR, :AKTIF)"),
                  {{QStringLiteral("DONEMKOD"), QLatin1String(code)},
                   {QStringLiteral("DBASTAR"), from},
                   {QStringLiteral("DBITTAR"), to},
                   {QStringLiteral("AKTIF"), QLatin1String(aktif)}});
    }
};

TEST_P(Period, AcceptsTheWholeActivePeriodAndNothingOutsideIt)
{
    addPeriod("2025", at("2025-01-01 00:00"), at("2025-12-31 00:00"), "H");
    // A start stored with a time of day still admits that whole day.
    addPeriod("2026", at("2026-01-01 10:00"), at("2026-12-31 00:00"), "E");
    AktifDonemYukle(session());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(session().DonemBaslangic, QDate(2026, 1, 1));
    EXPECT_EQ(session().DonemBitis, QDate(2026, 12, 31));

    const std::pair<const char *, bool> cases[] = {
        {"2026-01-01 00:00", true},  {"2026-06-15 12:00", true},  {"2026-12-31 23:59", true},
        {"2027-01-01 00:00", false}, {"2025-12-31 23:59", false}, {"2025-06-15 12:00", false},
    };
    for (const auto &[when, inside] : cases) {
        SCOPED_TRACE(when);
        messages.clear();
        EXPECT_EQ(DonemKontrol(session(), at(when)), inside);
        EXPECT_EQ(messages.lastText(), inside ? QString() : OutOfPeriod);
    }
}

TEST_P(Period, WithoutAnActivePeriodEveryDateIsRefused)
{
    addPeriod("2026", at("2026-01-01 00:00"), at("2026-12-31 00:00"), "E");
    AktifDonemYukle(session());
    db().exec(QStringLiteral("UPDATE DONEM SET AKTIF = 'H'"));
    messages.clear();

    // Reloading forgets the bounds that were loaded before.
    AktifDonemYukle(session());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Aktif dönem belirtilmemiş"));
    EXPECT_TRUE(session().DonemBaslangic.isNull());
    EXPECT_TRUE(session().DonemBitis.isNull());

    EXPECT_FALSE(DonemKontrol(session(), QDate(2026, 6, 15)));
    EXPECT_EQ(messages.lastText(), OutOfPeriod);
}

VEXA_INSTANTIATE_BACKENDS(Period);

} // namespace
