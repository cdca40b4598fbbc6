/*
 * Keeps the failure count and the lock of a user in one KULLANGIRIS row, where an empty KILITTAR
 * means counting and a filled one means locked since that time. A login calls liftExpired first,
 * then countFailure for a wrong password or admit for a right one.
 */
#include "shell/login/userlockout.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"

namespace vexa::shell {

namespace {

const QString Table = QStringLiteral("KULLANGIRIS");

platform::SqlParams user(const QString &code)
{
    return {{QStringLiteral("KNO"), code}};
}

} // namespace

UserLockout::UserLockout(platform::Database &firm, const LoginPolicy &policy)
    : m_firm(firm)
    , m_policy(policy)
    , m_counts(firm.dialect().tableExists(firm, Table))
{
}

void UserLockout::liftExpired(const QString &code)
{
    if (!m_counts)
        return;
    // The minutes are passed as a negative number: with a lockTime of 15, the row goes once
    // KILITTAR is 15 minutes old or more. A NULL KILITTAR never satisfies the comparison, so a
    // count without a lock stays.
    m_firm.exec(QStringLiteral("DELETE FROM KULLANGIRIS WHERE KNO = :KNO AND KILITTAR <= DATEADD('MINUTE', :SURE, GETDATE())"),
                user(code) + platform::SqlParams{{QStringLiteral("SURE"), -int(m_policy.lockTime.count())}});
}

bool UserLockout::countFailure(const QString &code)
{
    if (!m_counts)
        return false;
    // The row's lock, once set, keeps its time: failures while locked do not
    // make the lock last longer.
    const QVariant locked = m_firm.scalar(
        QStringLiteral("INSERT INTO KULLANGIRIS (KNO, HATASAY, SONHATA, KILITTAR) VALUES (:KNO, 1, GETDATE(), NULL) "
                       "ON CONFLICT (KNO) DO UPDATE SET HATASAY = KULLANGIRIS.HATASAY + 1, SONHATA = GETDATE(), "
                       "KILITTAR = CASE WHEN KULLANGIRIS.KILITTAR IS NULL AND KULLANGIRIS.HATASAY + 1 > :SINIR "
                       "THEN GETDATE() ELSE KULLANGIRIS.KILITTAR END "
                       "RETURNING KILITTAR"),
        user(code) + platform::SqlParams{{QStringLiteral("SINIR"), m_policy.allowedFailures}});
    // RETURNING gives the value after the update. With 3 allowed failures, the first three return
    // NULL; the fourth finds 3 + 1 > 3, sets KILITTAR and reports the lock.
    return !locked.isNull();
}

bool UserLockout::admit(const QString &code)
{
    if (!m_counts)
        return true;
    // Only a row without a lock goes, so a lock set meanwhile elsewhere holds.
    m_firm.exec(QStringLiteral("DELETE FROM KULLANGIRIS WHERE KNO = :KNO AND KILITTAR IS NULL"), user(code));
    // After the delete, a row that is left can only be a locked one.
    return m_firm.scalar(QStringLiteral("SELECT COUNT(*) FROM KULLANGIRIS WHERE KNO = :KNO"), user(code)).toInt() == 0;
}

bool UserLockout::lift(platform::Database &firm, const QString &code)
{
    platform::Query lifted(firm, QStringLiteral("DELETE FROM KULLANGIRIS WHERE KNO = :KNO RETURNING KILITTAR"));
    lifted.exec(user(code));
    bool locked = false;
    while (lifted.next())
        locked = locked || !lifted.value(0).isNull();
    return locked;
}

} // namespace vexa::shell
