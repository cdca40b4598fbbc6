/*
 * Seals short secrets into printable text and opens them again with libsodium's secretbox. Both
 * directions share one layout, nonce, then MAC and ciphertext, so a change to it must be made in
 * seal and open together.
 */
#include "core/security/secretbox.h"

#include "core/security/sodiumlibrary.h"
#include "platform/usererror.h"

#include <sodium.h>

namespace vexa::core {

namespace {

const QLatin1String Prefix("v1:");

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

// Every failure in open ends here with the same message, whether the form, the length or the key
// is wrong.
[[noreturn]] void refuse()
{
    throw platform::UserError(QStringLiteral("Saklanan şifre çözülemedi"));
}

} // namespace

QByteArray SecretBox::newKey()
{
    ensureSodium();
    QByteArray key(KeySize, Qt::Uninitialized);
    crypto_secretbox_keygen(bytes(key));
    return key;
}

bool SecretBox::isSealed(const QString &stored)
{
    return stored.startsWith(Prefix);
}

SecretBox::SecretBox(const QByteArray &key)
    : m_key(key)
{
    // Ties the header's constant to the library's key length, so a mismatch stops the build.
    static_assert(KeySize == crypto_secretbox_KEYBYTES);
    ensureSodium();
    if (m_key.size() != KeySize)
        throw platform::UserError(QStringLiteral("Kurulumun gizli anahtarı geçersiz"));
}

SecretBox::~SecretBox()
{
    sodium_memzero(m_key.data(), size_t(m_key.size()));
}

QString SecretBox::seal(const QString &plain) const
{
    const QByteArray message = plain.toUtf8();
    // For "pass" this is 24 + 16 + 4 = 44 bytes, which become 60 base64 characters, 63 with the
    // prefix.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    unsigned char *nonce = bytes(out);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(message), size_t(message.size()), nonce,
                          bytes(m_key));
    return Prefix + QString::fromLatin1(out.toBase64());
}

QString SecretBox::open(const QString &sealed) const
{
    if (!isSealed(sealed))
        refuse();
    // Without the abort option Qt skips invalid characters, and a damaged text could still decode.
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(Prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &data = decoded.decoded;
    // Must precede the subtractions below, which are unsigned and would wrap on short data.
    // Exactly 40 bytes is valid and opens to an empty text.
    if (!decoded || data.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        refuse();
    const unsigned char *nonce = bytes(data);
    const unsigned char *cipher = nonce + crypto_secretbox_NONCEBYTES;
    const size_t cipherSize = size_t(data.size()) - crypto_secretbox_NONCEBYTES;
    QByteArray message(qsizetype(cipherSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(bytes(message), cipher, cipherSize, nonce, bytes(m_key)) != 0)
        refuse();
    return QString::fromUtf8(message);
}

} // namespace vexa::core
