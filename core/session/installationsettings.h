#pragma once

#include "core/security/scramblerkeys.h"
#include "core/session/installationsetting.h"
#include "platform/db/connectionsettings.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace vexa::core {

/// A login to a database server: a role and its password.
struct DatabaseLogin
{
    QString user;
    QString password;
};

/// The settings of one installation, kept in an INI file readable by its
/// owner only: the database connection (password stored sealed), the secret
/// key that seals stored secrets, the scrambler key set that reads the
/// texts older installations stored, and the settings the subsystems
/// declare where they read them (InstallationSetting: the rate sources, the
/// raw printer, the SMS gateways …). The file lives in the user's config
/// folder unless a path is given. A file that cannot be read as written
/// (a syntax error, no read permission) is never read in part nor written
/// over: every access throws UserError naming it.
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
    /// A password typed into the file by hand is replaced there by its
    /// sealed form at once. Throws UserError for an unknown backend, a
    /// password that cannot be deciphered or a file that cannot be written.
    platform::ConnectionSettings connection();
    /// Stores the connection, sealing the password.
    void setConnection(const platform::ConnectionSettings &settings);

    /// The database server's administrator (Database/AdminUser and
    /// Database/AdminPassword), the password deciphered, for firm creation
    /// and the upgrade to act as a firm's owner; empty when an administrator
    /// put none here. A password typed into the file by hand is sealed there
    /// at once, like the connection's.
    DatabaseLogin serverAdministrator();
    /// This installation's login to the PostgreSQL firm `database` on
    /// `server` (a login of the firm's working role), the password
    /// deciphered; empty when it has none. Server and database compare
    /// without letter case.
    DatabaseLogin firmLogin(const QString &server, const QString &database);
    /// Stores the login of a firm, sealing the password.
    void setFirmLogin(const QString &server, const QString &database, const DatabaseLogin &login);

    /// A plain or number setting: as stored, a number as an int; the
    /// setting's default while the file has none, and for a number whose
    /// value is no whole number. A secret setting is read with secret()
    /// (LogicError here).
    QVariant value(const InstallationSetting &setting) const;
    /// A secret setting deciphered; one typed into the file by hand is
    /// sealed there at once, like the password. The setting's default while
    /// the file has none.
    QString secret(const InstallationSetting &setting);
    /// Stores `value`, a secret's sealed.
    void setValue(const InstallationSetting &setting, const QVariant &value);

    /// The keys of the outside services' user names, passwords and access
    /// keys (ServiceCredentialKeys: EFUSER, EFPASS, … PAKEY). They belong to
    /// the installation, never to a firm's parameters.
    static const QStringList &serviceCredentialKeys();
    /// The credential stored under `key`, deciphered; empty when unset. One
    /// typed into the file by hand is sealed there at once. A key not in
    /// serviceCredentialKeys() throws LogicError.
    QString serviceCredential(const QString &key);
    /// Stores a credential sealed; an empty value removes it.
    void setServiceCredential(const QString &key, const QString &value);

    std::optional<ScramblerKeys> scramblerKeys() const;
    void setScramblerKeys(const ScramblerKeys &keys);

    /// The sealed form of `plain` for storage; creates the secret key on
    /// first use.
    QString encipherSecret(const QString &plain);
    /// Reads a stored secret: a sealed text with the secret key, an older
    /// installation's scrambled text with its key set (isScrambled()), any
    /// other text as it stands, a password typed in by hand. Throws
    /// UserError when a sealed text cannot be opened.
    QString decipherSecret(const QString &stored) const;

private:
    /// The secret stored under `key`, deciphered; one typed in by hand is
    /// sealed in the file at once.
    QString readSecret(const QString &key);
    /// True for a text that the older scrambler wrote, as far as its shape
    /// tells: hexadecimal pairs in upper case, in an installation that holds
    /// the key set. Only such an installation has texts of its scrambler.
    bool isScrambled(const QString &stored) const;
    /// The settings as read from the file; throws UserError naming the file
    /// when it could not be read as written.
    QSettings &settings() const;
    QByteArray secretKey() const;
    void write();
    void restrictToOwner() const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    /// Why the file could not be read when it was opened; empty when it was.
    QString m_readError;
};

} // namespace vexa::core
