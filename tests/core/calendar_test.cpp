/*
 * Checks two lookups that run on a session: whether a date is a working day, read from the rows of
 * CALGUN, and which personnel code the session's user has, supplied by a reader registered in the
 * session's registry. The second test depends on its order, because it repeats the same call after
 * each change to the session.
 */
#include "core/calendar/calendar.h"
#include "core/registry/registry.h"
#include "core/users/personnel.h"
#include "core/users/userpersonnel.h"
#include "platform/db/civiltime.h"

#include "tests/core/sessiontest.h"

using namespace vexa::core;

namespace {

class CalendarAndPersonnel : public vexa::testing::SessionTest
{
};

TEST_P(CalendarAndPersonnel, OnlyADayMarkedEIsAWorkingDay)
{
    const auto addDay = [&](const QDateTime &when, const QVariant &isgun) {
        db().exec(QStringLiteral("INSERT INTO CALGUN (TARIH, ISGUN) VALUES (:TARIH, :ISGUN)"),
                  {{QStringLiteral("TARIH"), when}, {QStringLiteral("ISGUN"), isgun}});
    };
    addDay(vexa::platform::civilDateTime(QDate(2026, 3, 2), QTime(0, 0)), QStringLiteral("E"));
    addDay(vexa::platform::civilDateTime(QDate(2026, 3, 7), QTime(0, 0)), QStringLiteral("H"));
    // A typed NULL: the day has a row but no mark, which must count like "H".
    addDay(vexa::platform::civilDateTime(QDate(2026, 3, 8), QTime(0, 0)), QVariant(QMetaType(QMetaType::QString)));
    // A day written with a time of day still answers for its day.
    addDay(vexa::platform::civilDateTime(QDate(2026, 3, 9), QTime(8, 30)), QStringLiteral("E"));

    // 3 March and 1 March have no row and the null date matches none, so all three must give
    // false.
    const std::pair<QDate, bool> cases[] = {
        {QDate(2026, 3, 2), true},  {QDate(2026, 3, 7), false}, {QDate(2026, 3, 8), false},
        {QDate(2026, 3, 9), true},  {QDate(2026, 3, 3), false}, {QDate(2026, 3, 1), false},
        {QDate(), false},
    };
    for (const auto &[day, working] : cases) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(IsGunuMu(session(), day), working);
    }
}

TEST_P(CalendarAndPersonnel, ThePersonnelCodeIsTheOneTheRegisteredReaderGivesTheUser)
{
    // This row must not be enough: the code comes from the registered reader, not straight from
    // PERS.
    db().exec(QStringLiteral("INSERT INTO PERS (PKODU, KNO) VALUES ('P-001', '7')"));
    EXPECT_EQ(PersKoduAl(session()), QString()) << "without the personnel register the user has no record";

    session().registry().part<UserPersonnel>().setReader([](Session &s) -> std::optional<UserPersonnelRecord> {
        if (s.KullaniciKodu != QLatin1String("8"))
            return std::nullopt;
        return UserPersonnelRecord{.code = QStringLiteral("P-002")};
    });
    // The user is not yet "8", so the reader returns nullopt, which must become an empty code.
    EXPECT_EQ(PersKoduAl(session()), QString());
    session().KullaniciKodu = QStringLiteral("8");
    EXPECT_EQ(PersKoduAl(session()), QStringLiteral("P-002"));
}

VEXA_INSTANTIATE_BACKENDS(CalendarAndPersonnel);

} // namespace
