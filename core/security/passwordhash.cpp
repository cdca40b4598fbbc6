/*
 * Makes and checks password hashes through libsodium, whose text form fits a database column.
 */
#include "core/security/passwordhash.h"

#include "core/security/sodiumlibrary.h"
#include "platform/usererror.h"

#include <sodium.h>

namespace vexa::core {

QString hashPassword(const QString &password, HashCost cost)
{
    ensureSodium();
    const bool interactive = cost == HashCost::Interactive;
    const unsigned long long ops = interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
    const size_t mem = interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // A non-zero result usually means that the memory asked for could not be had.
    if (crypto_pwhash_str(out, utf8.constData(), size_t(utf8.size()), ops, mem) != 0)
        throw platform::UserError(QStringLiteral("Şifre özeti hesaplanamadı"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &storedHash, const QString &password)
{
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // Cost and salt are read from the hash text, so hashes of either HashCost verify. A malformed
    // hash gives false, not an exception.
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
}

} // namespace vexa::core
