#pragma once

#include "core/security/scramblerkeys.h"
#include "platform/db/connectionsettings.h"

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace vexa::core {

/// The settings of one installation, kept in an INI file readable by its
/// owner only: the database connection (password stored sealed), the secret
/// key that seals stored secrets, and the scrambler key set that reads the
/// texts older installations stored. The file lives in the user's config
/// folder unless a path is given.
class InstallationSettings
{
public:
    /// An empty path means defaultFilePath().
    explicit InstallationSettings(const QString &filePath = QString());
    ~InstallationSettings();
    InstallationSettings(const InstallationSettings &) = delete;
    InstallationSettings &operator=(const InstallationSettings &) = delete;

    static QString defaultFilePath();
    QString filePath() const { return m_path; }

    /// Backend, server, port, database and login, the password deciphered.
    /// Throws UserError for an unknown backend or a password that cannot be
    /// deciphered.
    platform::ConnectionSettings connection() const;
    /// Stores the connection, sealing the password.
    void setConnection(const platform::ConnectionSettings &settings);

    std::optional<ScramblerKeys> scramblerKeys() const;
    void setScramblerKeys(const ScramblerKeys &keys);

    /// The sealed form of `plain` for storage; creates the secret key on
    /// first use.
    QString encipherSecret(const QString &plain);
    /// Reads a stored secret: a sealed text with the secret key, any other
    /// text with the scrambler key set. Throws UserError when it cannot.
    QString decipherSecret(const QString &stored) const;

private:
    QByteArray secretKey() const;
    void write();
    void restrictToOwner() const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace vexa::core
