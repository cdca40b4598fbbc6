/*
 * Keeps an installation's settings in an INI file behind one QSettings object. The constructor
 * opens the file and records a read error instead of throwing; settings(), the gate to the stored
 * values, throws that error before anything is read or changed. Setters change values and then
 * call write(), which narrows the file's permissions, syncs and checks the result. Secrets go in
 * through encipherSecret() and come out through readSecret(). Since that read can itself store a
 * newly sealed text, the getters of secrets are not const.
 */
#include "core/session/installationsettings.h"

#include "core/security/secretbox.h"
#include "core/security/tsecurity.h"
#include "core/session/servicecredentials.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace vexa::core {

namespace {

const QString BackendKey = QStringLiteral("Database/Backend");
const QString ServerKey = QStringLiteral("Database/Server");
const QString PortKey = QStringLiteral("Database/Port");
const QString DatabaseKey = QStringLiteral("Database/Name");
const QString UserKey = QStringLiteral("Database/User");
const QString PasswordKey = QStringLiteral("Database/Password");
const QString AdminUserKey = QStringLiteral("Database/AdminUser");
const QString AdminPasswordKey = QStringLiteral("Database/AdminPassword");
const QString FirmLoginsGroup = QStringLiteral("FirmLogins/");
const QString SecretKeyKey = QStringLiteral("Security/SecretKey");
const QString Constant1Key = QStringLiteral("Security/ScramblerConstant1");
const QString Constant2Key = QStringLiteral("Security/ScramblerConstant2");
const QString StartKeyKey = QStringLiteral("Security/ScramblerStartKey");
const QString ServicesGroup = QStringLiteral("Services/");

const QString SqliteName = QStringLiteral("sqlite");
const QString PostgresName = QStringLiteral("postgres");

constexpr int DefaultPostgresPort = 5432;

// An empty result means no error, which includes a file that does not exist yet: QSettings treats
// that as an empty set of settings.
QString readError(const QSettings &settings, const QString &path)
{
    // Qt reads a section's lines when the section is first used: all of
    // them now, so that a bad line anywhere is found before anything is
    // read from the file or written over it.
    settings.allKeys();
    const QString file = QDir::toNativeSeparators(path);
    switch (settings.status()) {
    case QSettings::NoError:
        return QString();
    case QSettings::FormatError:
        return QStringLiteral("Kurulum ayarları dosyasında yazım hatası var; dosya değiştirilmedi: %1").arg(file);
    case QSettings::AccessError:
        break;
    }
    return QStringLiteral("Kurulum ayarları dosyası okunamadı; dosya değiştirilmedi: %1").arg(file);
}

} // namespace

// The initialisers rely on the members' declaration order: m_readError is worked out from the
// opened m_settings, which needs m_path. A failed read does not stop construction; it surfaces at
// the first use of settings().
InstallationSettings::InstallationSettings(const QString &filePath)
    : m_path(filePath.isEmpty() ? defaultFilePath() : filePath)
    , m_settings(std::make_unique<QSettings>(m_path, QSettings::IniFormat))
    , m_readError(readError(*m_settings, m_path))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
InstallationSettings::~InstallationSettings() = default;

QString InstallationSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1String("/vexa.ini");
}

platform::ConnectionSettings InstallationSettings::connection()
{
    platform::ConnectionSettings s;
    // Case and outer spaces do not count, so "Postgres" selects PostgreSQL. A missing entry means
    // SQLite, and any other name throws before the password is touched.
    const QString backend = settings().value(BackendKey, SqliteName).toString().trimmed().toLower();
    if (backend == PostgresName)
        s.backend = platform::Backend::Postgres;
    else if (backend == SqliteName)
        s.backend = platform::Backend::Sqlite;
    else
        throw platform::UserError(QStringLiteral("Kurulum ayarlarında bilinmeyen veritabanı türü: %1").arg(backend));
    s.host = settings().value(ServerKey).toString();
    s.port = settings().value(PortKey, DefaultPostgresPort).toInt();
    s.database = settings().value(DatabaseKey).toString();
    s.user = settings().value(UserKey).toString();
    s.password = readSecret(PasswordKey);
    return s;
}

void InstallationSettings::setConnection(const platform::ConnectionSettings &s)
{
    settings().setValue(BackendKey, s.backend == platform::Backend::Postgres ? PostgresName : SqliteName);
    settings().setValue(ServerKey, s.host);
    settings().setValue(PortKey, s.port);
    settings().setValue(DatabaseKey, s.database);
    settings().setValue(UserKey, s.user);
    // When no secret key exists yet, encipherSecret() writes the file itself, so the values set
    // above may already be saved at this point; the password follows with the write() below.
    settings().setValue(PasswordKey, encipherSecret(s.password));
    write();
}

DatabaseLogin InstallationSettings::serverAdministrator()
{
    return {settings().value(AdminUserKey).toString().trimmed(), readSecret(AdminPasswordKey)};
}

namespace {

/// The group of a firm's login: "FirmLogins/<server>/<database>/".
QString firmLoginGroup(const QString &server, const QString &database)
{
    // Reads and writes both build the group here, so they agree on one spelling: server " SRV1"
    // and database "Firma" give "FirmLogins/srv1/firma/".
    return FirmLoginsGroup + server.trimmed().toLower() + QLatin1Char('/') + database.trimmed().toLower() + QLatin1Char('/');
}

} // namespace

DatabaseLogin InstallationSettings::firmLogin(const QString &server, const QString &database)
{
    const QString group = firmLoginGroup(server, database);
    const QString user = settings().value(group + QLatin1String("User")).toString().trimmed();
    // The user name decides whether a login exists. Without one the password entry is not read,
    // and so not sealed either.
    if (user.isEmpty())
        return {};
    return {user, readSecret(group + QLatin1String("Password"))};
}

void InstallationSettings::setFirmLogin(const QString &server, const QString &database, const DatabaseLogin &login)
{
    const QString group = firmLoginGroup(server, database);
    settings().setValue(group + QLatin1String("User"), login.user.trimmed());
    settings().setValue(group + QLatin1String("Password"), encipherSecret(login.password));
    write();
}

QVariant InstallationSettings::value(const InstallationSetting &setting) const
{
    // Refused because this path does no deciphering and would hand out the sealed text.
    if (setting.kind == InstallationSetting::Kind::Secret)
        throw platform::LogicError(QStringLiteral("%1 is a secret: read it with secret()").arg(setting.key));
    const QVariant stored = settings().value(setting.key);
    if (!stored.isValid())
        return setting.defaultValue;
    // Values read from an INI file arrive as text: "12" becomes the int 12, while "12a" fails the
    // conversion and gives the default.
    if (setting.kind == InstallationSetting::Kind::Number) {
        bool ok = false;
        const int number = stored.toInt(&ok);
        return ok ? QVariant(number) : setting.defaultValue;
    }
    return stored;
}

QString InstallationSettings::secret(const InstallationSetting &setting)
{
    // Only an absent key yields the default; an entry that is present but empty counts as set.
    if (!settings().contains(setting.key))
        return setting.defaultValue.toString();
    return readSecret(setting.key);
}

void InstallationSettings::setValue(const InstallationSetting &setting, const QVariant &value)
{
    settings().setValue(setting.key, setting.kind == InstallationSetting::Kind::Secret
                                         ? QVariant(encipherSecret(value.toString()))
                                         : value);
    write();
}

const QStringList &InstallationSettings::serviceCredentialKeys()
{
    // Built once, on the first call, and then shared, which makes it possible to return a
    // reference.
    static const QStringList keys = [] {
        QStringList list;
        // The length is passed along because a string_view does not promise a terminating null.
        for (std::string_view key : ServiceCredentialKeys)
            list << QString::fromLatin1(key.data(), qsizetype(key.size()));
        return list;
    }();
    return keys;
}

namespace {

QString credentialEntry(const QString &key)
{
    // Checked before the key becomes part of an entry name, so a misspelled key throws in getter
    // and setter alike instead of quietly making a new entry.
    if (!InstallationSettings::serviceCredentialKeys().contains(key))
        throw platform::LogicError(QStringLiteral("no service credential is called %1").arg(key));
    return ServicesGroup + key;
}

} // namespace

QString InstallationSettings::serviceCredential(const QString &key)
{
    return readSecret(credentialEntry(key));
}

void InstallationSettings::setServiceCredential(const QString &key, const QString &value)
{
    const QString entry = credentialEntry(key);
    if (value.isEmpty())
        settings().remove(entry);
    else
        settings().setValue(entry, encipherSecret(value));
    write();
}

std::optional<ScramblerKeys> InstallationSettings::scramblerKeys() const
{
    // A partial key set counts as none, since isScrambled() takes a result from here to mean that
    // scrambled texts can be read.
    if (!settings().contains(Constant1Key) || !settings().contains(Constant2Key) || !settings().contains(StartKeyKey))
        return std::nullopt;
    return ScramblerKeys{quint16(settings().value(Constant1Key).toUInt()),
                         quint16(settings().value(Constant2Key).toUInt()),
                         quint16(settings().value(StartKeyKey).toUInt())};
}

void InstallationSettings::setScramblerKeys(const ScramblerKeys &keys)
{
    settings().setValue(Constant1Key, keys.constant1);
    settings().setValue(Constant2Key, keys.constant2);
    settings().setValue(StartKeyKey, keys.startKey);
    write();
}

QString InstallationSettings::encipherSecret(const QString &plain)
{
    // A key is made only when none is stored, because a new one would leave the texts sealed with
    // the old one unreadable. It is written out before sealing, so a failed write throws before
    // this call returns a text whose key was not saved.
    if (!settings().contains(SecretKeyKey)) {
        settings().setValue(SecretKeyKey, QString::fromLatin1(SecretBox::newKey().toBase64()));
        write();
    }
    return SecretBox(secretKey()).seal(plain);
}

QString InstallationSettings::decipherSecret(const QString &stored) const
{
    if (SecretBox::isSealed(stored))
        return SecretBox(secretKey()).open(stored);
    if (!isScrambled(stored))
        return stored;
    // Dereferenced without a check because isScrambled() is true only when the key set is present.
    const ScramblerKeys keys = *scramblerKeys();
    return TSecurity(keys.constant1, keys.constant2).Decrypt(stored, keys.startKey);
}

QString InstallationSettings::readSecret(const QString &key)
{
    const QString stored = settings().value(key).toString();
    const QString plain = decipherSecret(stored);
    // A secret typed in by hand stays in the open no longer than this read.
    if (!stored.isEmpty() && !SecretBox::isSealed(stored) && !isScrambled(stored)) {
        // Here `plain` equals `stored`, as decipherSecret() returns such text unchanged. Scrambled
        // texts stay in their old form, and a missing entry does not turn into a sealed empty one.
        settings().setValue(key, encipherSecret(plain));
        write();
    }
    return plain;
}

bool InstallationSettings::isScrambled(const QString &stored) const
{
    // "4A0F" matches, while "4a0f", "4A0" and an empty text do not. Unlike "$", "\z" does not
    // accept a newline at the end.
    static const QRegularExpression hexPairs(QStringLiteral("^(?:[0-9A-F]{2})+\\z"));
    return hexPairs.match(stored).hasMatch() && scramblerKeys().has_value();
}

// Const, yet it returns a mutable object: constness does not reach through the unique_ptr, so
// const readers pass the same check as the setters.
QSettings &InstallationSettings::settings() const
{
    if (!m_readError.isEmpty())
        throw platform::UserError(m_readError);
    return *m_settings;
}

QByteArray InstallationSettings::secretKey() const
{
    // Reverses the Base64 text form in which encipherSecret() stores the key.
    return QByteArray::fromBase64(settings().value(SecretKeyKey).toString().toLatin1());
}

void InstallationSettings::write()
{
    // Restricted before the write as well, so the secret never sits in a
    // file others can read (the atomic save keeps an existing file's mode).
    QSettings &file = settings();
    restrictToOwner();
    file.sync();
    // sync() returns nothing, so a failed save shows only in the status.
    if (file.status() != QSettings::NoError)
        throw platform::UserError(QStringLiteral("Kurulum ayarları yazılamadı: %1").arg(m_path));
    // Repeated for the case that the save put a new file in place.
    restrictToOwner();
}

void InstallationSettings::restrictToOwner() const
{
    // The folder must exist before the file can be created in it.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    // A missing file is created empty, so that its permissions are set before any secret reaches
    // it. An existing one must not be opened here, as WriteOnly would truncate it.
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vexa::core
