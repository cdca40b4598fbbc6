#pragma once

#include <QByteArray>
#include <QString>

namespace vexa::core {

/// Authenticated encryption of the secrets the program keeps and sends
/// elsewhere (database login, mail and service accounts). A sealed text is
/// "v1:" + base64(nonce || ciphertext), with a fresh random nonce each time;
/// a changed text or another key is refused, never read as a wrong secret.
class SecretBox
{
public:
    static constexpr int KeySize = 32;

    /// A new random key of KeySize bytes.
    static QByteArray newKey();
    /// True when `stored` is in the sealed form (otherwise it is an older
    /// installation's scrambled text).
    static bool isSealed(const QString &stored);

    /// Throws UserError unless `key` has KeySize bytes.
    explicit SecretBox(const QByteArray &key);
    ~SecretBox();
    SecretBox(const SecretBox &) = delete;
    SecretBox &operator=(const SecretBox &) = delete;

    QString seal(const QString &plain) const;
    /// Throws UserError when the text is not sealed, was changed, or was
    /// sealed under another key.
    QString open(const QString &sealed) const;

private:
    QByteArray m_key;
};

} // namespace vexa::core
