/*
 * Reads a gateway account from the SMS table and turns it into a login. Both lookups go through
 * readAccount() and hand back the password as stored; it is opened only in credentialsOf(), just
 * before a request needs it.
 */
#include "messaging/sms/smsaccount.h"

#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

namespace vexa::messaging {

namespace {

// The order makes LIMIT 1 predictable: with an empty condition it yields the first account by
// name.
std::optional<SmsAccount> readAccount(core::Session &session, const platform::SqlCondition &condition)
{
    platform::Query q(session.DBConn, QStringLiteral("SELECT SMSACCOUNT, SMSUSER, SMSPASS FROM SMS") + condition.where()
                                          + QStringLiteral(" ORDER BY SMSACCOUNT LIMIT 1"));
    q.exec(condition.params());
    if (!q.next())
        return std::nullopt;
    return SmsAccount{q.text(QStringLiteral("SMSACCOUNT")), q.text(QStringLiteral("SMSUSER")),
                      q.text(QStringLiteral("SMSPASS"))};
}

} // namespace

std::optional<SmsAccount> firstSmsAccount(core::Session &session)
{
    return readAccount(session, platform::SqlCondition());
}

std::optional<SmsAccount> smsAccount(core::Session &session, const QString &name)
{
    return readAccount(session, platform::SqlCondition::equals(QStringLiteral("SMSACCOUNT"), name));
}

std::optional<SmsCredentials> credentialsOf(const core::Session &session, const SmsAccount &account)
{
    const QString user = account.SMSUSER.trimmed();
    // Blanks alone count as missing. The user name is passed on trimmed, but the password is
    // deciphered exactly as stored, since trimming could alter the sealed text.
    if (user.isEmpty() || account.SMSPASS.trimmed().isEmpty())
        return std::nullopt;
    return SmsCredentials{user, session.installation().decipherSecret(account.SMSPASS)};
}

} // namespace vexa::messaging
