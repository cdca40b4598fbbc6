/*
 * Counts the user's unread reminders, open tasks and unread phone notes, and ties each count to a
 * menu right and a menu code. codeOfCounter holds the codes and counterOfCode searches through it,
 * so the two directions agree. counterValue chooses the query, and the three queries share count,
 * which returns the number as text.
 */
#include "shell/desktop/desktopcounters.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "platform/db/sqlcondition.h"

namespace vexa::shell {

using platform::SqlCondition;

namespace {

// The table name becomes part of the SQL text, so pass a fixed name; values belong in the
// condition's parameters.
QString count(core::Session &session, const QString &table, const SqlCondition &condition)
{
    return QString::number(
        session.DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + condition.where(), condition.params()).toLongLong());
}

} // namespace

std::optional<TileCounter> counterOfRight(const QString &right)
{
    if (right == QLatin1String("M_UYARITAKIP"))
        return TileCounter::Reminders;
    if (right == QLatin1String("M_ISTAKIP"))
        return TileCounter::Tasks;
    if (right == QLatin1String("M_TELNOT"))
        return TileCounter::PhoneNotes;
    return std::nullopt;
}

std::optional<TileCounter> counterOfCode(const QString &code)
{
    // For "3212", Reminders gives "3210" and is passed over, then Tasks matches and is returned. A
    // new counter has to be added to this list as well as to codeOfCounter.
    for (TileCounter counter : {TileCounter::Reminders, TileCounter::Tasks, TileCounter::PhoneNotes})
        if (codeOfCounter(counter) == code)
            return counter;
    return std::nullopt;
}

QString codeOfCounter(TileCounter counter)
{
    switch (counter) {
    case TileCounter::Reminders:
        return QStringLiteral("3210");
    case TileCounter::Tasks:
        return QStringLiteral("3212");
    case TileCounter::PhoneNotes:
        return QStringLiteral("3214");
    }
    return {};
}

QString okunmayan_uyari_adedi(core::Session &session)
{
    // ISNULL makes a null mark count as unread; a plain comparison with 'E' would drop those rows,
    // as null compares to neither true nor false.
    return count(session, QStringLiteral("UYARI"),
                 SqlCondition(QStringLiteral("ISNULL(OKUNDU, '') <> 'E'"))
                     && SqlCondition::equals(QStringLiteral("KNO"), session.KullaniciKodu));
}

QString aktif_gorev_adedi(core::Session &session)
{
    // The brackets keep the three states together as one condition; without them the OR parts
    // would escape the personnel and authorisation limits.
    return count(session, QStringLiteral("ISTAKIP"),
                 SqlCondition::equals(QStringLiteral("GALAN"), core::PersKoduAl(session))
                     && SqlCondition(QStringLiteral("(ISNULL(ISLAH, 'A') = :ISLAH OR ISNULL(ISLAH, 'A') = :ISLAH2 "
                                                    "OR ISNULL(ISLAH, 'A') = :ISLAH3)"),
                                     {{QStringLiteral("ISLAH"), QStringLiteral("A")},
                                      {QStringLiteral("ISLAH2"), QStringLiteral("B")},
                                      {QStringLiteral("ISLAH3"), QStringLiteral("*")}})
                     && core::YetkiKoduFiltre(session, QString()));
}

QString aktif_telefonnotu(core::Session &session)
{
    // Phone notes are matched by personnel code, whereas reminders use the user code.
    return count(session, QStringLiteral("ISTAKIPTEL"),
                 SqlCondition(QStringLiteral("ISNULL(OKUNDU, '') <> 'E'"))
                     && SqlCondition::equals(QStringLiteral("PKODU"), core::PersKoduAl(session)));
}

// Nothing is cached: each call runs its query again.
QString counterValue(core::Session &session, TileCounter counter)
{
    switch (counter) {
    case TileCounter::Reminders:
        return okunmayan_uyari_adedi(session);
    case TileCounter::Tasks:
        return aktif_gorev_adedi(session);
    case TileCounter::PhoneNotes:
        return aktif_telefonnotu(session);
    }
    return {};
}

} // namespace vexa::shell
