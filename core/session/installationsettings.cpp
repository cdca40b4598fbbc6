#include "core/session/installationsettings.h"

#include "core/security/secretbox.h"
#include "core/security/tsecurity.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
const QString SecretKeyKey = QStringLiteral("Security/SecretKey");
const QString Constant1Key = QStringLiteral("Security/ScramblerConstant1");
const QString Constant2Key = QStringLiteral("Security/ScramblerConstant2");
const QString StartKeyKey = QStringLiteral("Security/ScramblerStartKey");

const QString SqliteName = QStringLiteral("sqlite");
const QString PostgresName = QStringLiteral("postgres");

constexpr int DefaultPostgresPort = 5432;

} // namespace

InstallationSettings::InstallationSettings(const QString &filePath)
    : m_path(filePath.isEmpty() ? defaultFilePath() : filePath)
    , m_settings(std::make_unique<QSettings>(m_path, QSettings::IniFormat))
{
}

InstallationSettings::~InstallationSettings() = default;

QString InstallationSettings::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1String("/vexa.ini");
}

platform::ConnectionSettings InstallationSettings::connection() const
{
    platform::ConnectionSettings s;
    const QString backend = m_settings->value(BackendKey, SqliteName).toString().trimmed().toLower();
    if (backend == PostgresName)
        s.backend = platform::Backend::Postgres;
    else if (backend == SqliteName)
        s.backend = platform::Backend::Sqlite;
    else
        throw platform::UserError(QStringLiteral("Kurulum ayarlarında bilinmeyen veritabanı türü: %1").arg(backend));
    s.host = m_settings->value(ServerKey).toString();
    s.port = m_settings->value(PortKey, DefaultPostgresPort).toInt();
    s.database = m_settings->value(DatabaseKey).toString();
    s.user = m_settings->value(UserKey).toString();
    s.password = decipherSecret(m_settings->value(PasswordKey).toString());
    return s;
}

void InstallationSettings::setConnection(const platform::ConnectionSettings &s)
{
    m_settings->setValue(BackendKey, s.backend == platform::Backend::Postgres ? PostgresName : SqliteName);
    m_settings->setValue(ServerKey, s.host);
    m_settings->setValue(PortKey, s.port);
    m_settings->setValue(DatabaseKey, s.database);
    m_settings->setValue(UserKey, s.user);
    m_settings->setValue(PasswordKey, encipherSecret(s.password));
    write();
}

std::optional<ScramblerKeys> InstallationSettings::scramblerKeys() const
{
    if (!m_settings->contains(Constant1Key) || !m_settings->contains(Constant2Key) || !m_settings->contains(StartKeyKey))
        return std::nullopt;
    return ScramblerKeys{quint16(m_settings->value(Constant1Key).toUInt()),
                         quint16(m_settings->value(Constant2Key).toUInt()),
                         quint16(m_settings->value(StartKeyKey).toUInt())};
}

void InstallationSettings::setScramblerKeys(const ScramblerKeys &keys)
{
    m_settings->setValue(Constant1Key, keys.constant1);
    m_settings->setValue(Constant2Key, keys.constant2);
    m_settings->setValue(StartKeyKey, keys.startKey);
    write();
}

QString InstallationSettings::encipherSecret(const QString &plain)
{
    if (!m_settings->contains(SecretKeyKey)) {
        m_settings->setValue(SecretKeyKey, QString::fromLatin1(SecretBox::newKey().toBase64()));
        write();
    }
    return SecretBox(secretKey()).seal(plain);
}

QString InstallationSettings::decipherSecret(const QString &stored) const
{
    if (SecretBox::isSealed(stored))
        return SecretBox(secretKey()).open(stored);
    if (stored.isEmpty())
        return QString();
    const std::optional<ScramblerKeys> keys = scramblerKeys();
    if (!keys)
        throw platform::UserError(QStringLiteral("Kurulum ayarlarında eski şifre anahtarları yok"));
    return TSecurity(keys->constant1, keys->constant2).Decrypt(stored, keys->startKey);
}

QByteArray InstallationSettings::secretKey() const
{
    return QByteArray::fromBase64(m_settings->value(SecretKeyKey).toString().toLatin1());
}

void InstallationSettings::write()
{
    // Restricted before the write as well, so the secret never sits in a
    // file others can read (the atomic save keeps an existing file's mode).
    restrictToOwner();
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw platform::UserError(QStringLiteral("Kurulum ayarları yazılamadı: %1").arg(m_path));
    restrictToOwner();
}

void InstallationSettings::restrictToOwner() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vexa::core
