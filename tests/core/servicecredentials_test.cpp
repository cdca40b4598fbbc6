/*
 * Checks that service credentials are kept sealed in the settings file, each under its own key. A
 * value goes in through setServiceCredential or is typed by hand under Services/, and comes back
 * in plain through serviceCredential. Values are mostly read through a new InstallationSettings
 * object, so they have to come from the file.
 */
#include "core/security/secretbox.h"
#include "core/session/installationsettings.h"
#include "platform/logicerror.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vexa::core::InstallationSettings;
using vexa::core::SecretBox;

namespace {

class ServiceCredentialsTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("vexa.ini")); }
    QByteArray fileText() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ServiceCredentialsTest, EachCredentialIsStoredSealedAndReadBackByItsOwnKey)
{
    const QStringList keys = InstallationSettings::serviceCredentialKeys();
    ASSERT_EQ(keys.size(), 10);
    {
        InstallationSettings settings(path());
        for (const QString &key : keys)
            settings.setServiceCredential(key, QStringLiteral("değer-") + key);
    }
    const QByteArray text = fileText();
    for (const QString &key : keys)
        EXPECT_FALSE(text.contains(QStringLiteral("değer-%1").arg(key).toUtf8())) << qPrintable(key) << " in the open";

    InstallationSettings again(path());
    // Each value contains its key, so two credentials stored under each other's keys would be
    // noticed.
    for (const QString &key : keys)
        EXPECT_EQ(again.serviceCredential(key), QStringLiteral("değer-") + key);

    again.setServiceCredential(QStringLiteral("EFPASS"), QString());
    // Only EFPASS goes; EFUSER, checked next, keeps its value.
    EXPECT_EQ(InstallationSettings(path()).serviceCredential(QStringLiteral("EFPASS")), QString()) << "an empty value removes it";
    EXPECT_EQ(InstallationSettings(path()).serviceCredential(QStringLiteral("EFUSER")), QStringLiteral("değer-EFUSER"));
}

TEST_F(ServiceCredentialsTest, ACredentialTypedIntoTheFileIsTakenAndSealedThere)
{
    {
        QSettings file(path(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Services/BSKEY"), QStringLiteral("el-ile-yazilan"));
    }
    // This first read also seals the text, so the checks of the file have to come after it. The
    // last read then has to open the sealed form.
    EXPECT_EQ(InstallationSettings(path()).serviceCredential(QStringLiteral("BSKEY")), QStringLiteral("el-ile-yazilan"));
    EXPECT_FALSE(fileText().contains("el-ile-yazilan"));
    EXPECT_TRUE(SecretBox::isSealed(QSettings(path(), QSettings::IniFormat).value(QStringLiteral("Services/BSKEY")).toString()));
    EXPECT_EQ(InstallationSettings(path()).serviceCredential(QStringLiteral("BSKEY")), QStringLiteral("el-ile-yazilan"));
}

TEST_F(ServiceCredentialsTest, OnlyTheServicesCredentialsAreKeptThisWay)
{
    InstallationSettings settings(path());
    // The first is not among the known keys, the second differs from EFPASS only in case, and the
    // third belongs to another setting. Reading and writing both refuse them, while a known key
    // without a value, such as PAKEY below, gives an empty text.
    for (const char *key : {"CAR_DEC", "efpass", "Database/Password"}) {
        EXPECT_THROW(settings.serviceCredential(QLatin1String(key)), vexa::platform::LogicError) << key;
        EXPECT_THROW(settings.setServiceCredential(QLatin1String(key), QStringLiteral("x")), vexa::platform::LogicError) << key;
    }
    EXPECT_EQ(settings.serviceCredential(QStringLiteral("PAKEY")), QString()) << "unset";
}

} // namespace
