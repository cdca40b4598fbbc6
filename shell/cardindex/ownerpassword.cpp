/*
 * Handles two stored forms of a password side by side, told apart by isOlderText: a hash beginning
 * with $argon2, and an older text that the installation settings decipher. isSet and accepts
 * branch on it, and replaceOlderText turns the second form into the first.
 */
#include "shell/cardindex/ownerpassword.h"

#include "core/session/installationsettings.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace vexa::shell {

OwnerPassword::OwnerPassword(const core::InstallationSettings &installation)
    : m_installation(installation)
{
}

bool OwnerPassword::isOlderText(const QString &stored)
{
    return !stored.trimmed().isEmpty() && !stored.startsWith(QLatin1String("$argon2"));
}

bool OwnerPassword::isSet(const QString &stored) const
{
    // Blank text counts as not older, so it ends here as not set.
    if (!isOlderText(stored))
        return !stored.trimmed().isEmpty();
    return !m_installation.decipherSecret(stored.trimmed()).trimmed().isEmpty();
}

bool OwnerPassword::accepts(const QString &stored, const QString &typed) const
{
    if (!isOlderText(stored))
        return core::verifyPassword(stored.trimmed(), typed.trimmed());
    return m_installation.decipherSecret(stored.trimmed()).trimmed() == typed.trimmed();
}

QString OwnerPassword::storedForm(const QString &typed, core::HashCost cost)
{
    const QString password = typed.trimmed();
    // Blank input, such as three spaces, stays an empty string and is not hashed, so isSet reports
    // no password for it.
    return password.isEmpty() ? QString() : core::hashPassword(password, cost);
}

void OwnerPassword::replaceOlderText(platform::Database &db, const QString &kul, const QString &typed, core::HashCost cost)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE KULL SET SIFRE = :SIFRE WHERE KUL = :KUL"),
            {{QStringLiteral("SIFRE"), storedForm(typed, cost)}, {QStringLiteral("KUL"), kul}});
    tx.commit();
}

} // namespace vexa::shell
