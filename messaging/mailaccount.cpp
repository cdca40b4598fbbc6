/*
 * Finds the stored mail account a session sends with and turns it into connection settings. The
 * two steps are separate: senderAccount() only reads the row, and the password is deciphered in
 * smtpAccountOf(), when a connection is to be made.
 */
#include "messaging/mailaccount.h"

#include "core/rights/rights.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "messaging/messagingsettings.h"
#include "messaging/smtpgonder.h"
#include "platform/db/query.h"

namespace vexa::messaging {

namespace {

std::optional<MailAccount> firstAccountOf(core::Session &session, const QString &owner)
{
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT REFNO, KNO, SMTPSERVER, SMTPPORT, SMTPSSL, SMTPLOGIN, POP3USER, POP3PASS, "
                                     "SMTPFROMNAME FROM MAILACCOUNT WHERE KNO = :KNO ORDER BY REFNO"));
    q.bind(QStringLiteral("KNO"), owner).exec();
    if (!q.next())
        return std::nullopt;
    // Read as a variant to tell an empty port from a stored number; toInt() alone would turn NULL
    // into 0, while a stored 587 passes through.
    const QVariant port = q.value(QStringLiteral("SMTPPORT"));
    // The values fill MailAccount by position, so they must follow its field order. The password
    // is not trimmed, since its stored form is what gets deciphered.
    return MailAccount{q.number(QStringLiteral("REFNO")),
                       q.text(QStringLiteral("KNO")),
                       q.text(QStringLiteral("SMTPSERVER")).trimmed(),
                       port.isNull() ? 25 : port.toInt(),
                       int(q.integer(QStringLiteral("SMTPSSL"))),
                       q.text(QStringLiteral("SMTPLOGIN")).trimmed().toUpper() == QLatin1String("E"),
                       q.text(QStringLiteral("POP3USER")).trimmed(),
                       q.text(QStringLiteral("POP3PASS")),
                       q.text(QStringLiteral("SMTPFROMNAME")).trimmed()};
}

} // namespace

std::optional<MailAccount> senderAccount(core::Session &session)
{
    // A row of the user's own wins even if its server is blank; the administrator's account is
    // tried only when the user has none.
    if (std::optional<MailAccount> own = firstAccountOf(session, session.KullaniciKodu))
        return own;
    return firstAccountOf(session, core::AdministratorUser);
}

SmtpAccount smtpAccountOf(const core::Session &session, const MailAccount &account)
{
    SmtpAccount smtp;
    smtp.host = account.server;
    smtp.port = account.port;
    smtp.tls = smtpTlsOf(account.smtpSsl);
    // Without a login, user and password keep their defaults and the stored password is not
    // deciphered at all.
    if (account.login) {
        smtp.user = account.address;
        smtp.password = session.installation().decipherSecret(account.storedPassword);
    }
    smtp.caFile = session.installation().value(settings::MailCaFile).toString();
    return smtp;
}

} // namespace vexa::messaging
