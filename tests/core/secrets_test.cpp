/*
 * Checks how secrets are kept: sealed texts that can be opened again, one-way password hashes, and
 * a settings file that stores its secrets sealed. SecretBox seals with a key; InstallationSettings
 * keeps such a key in the same file, creates it with the first secret and reuses it afterwards.
 * Many tests write or read the file with QSettings directly and compare that with what a new
 * InstallationSettings object reports, so the answer has to come from the file. Passwords typed by
 * hand and texts scrambled by TSecurity must be readable too.
 */
#include "core/security/passwordhash.h"
#include "core/security/secretbox.h"
#include "core/security/tsecurity.h"
#include "core/session/installationsettings.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::core;
using vexa::platform::UserError;

TEST(SecretBox, SealsWithAFreshNonceAndOpensBack)
{
    const SecretBox box(SecretBox::newKey());
    const QString cases[] = {QString(), QStringLiteral("s3cret"), QStringLiteral("Çok gizli şifre ğüİı")};
    for (const QString &plain : cases) {
        const QString sealed = box.seal(plain);
        EXPECT_TRUE(sealed.startsWith(QLatin1String("v1:"))) << qPrintable(sealed);
        EXPECT_TRUE(SecretBox::isSealed(sealed));
        // Because of this, sealed texts cannot be compared to find out whether two secrets are
        // equal; they have to be opened.
        EXPECT_NE(box.seal(plain), sealed) << "the nonce must differ every time";
        EXPECT_EQ(box.open(sealed), plain);
    }
}

TEST(SecretBox, RefusesChangedTextsAndOtherKeys)
{
    const SecretBox box(SecretBox::newKey());
    const QString sealed = box.seal(QStringLiteral("parola"));
    // mid(3) drops "v1:". One bit of the last byte is flipped and the text encoded again, so
    // prefix, base64 and length are still right and the refusal has to come from the check of the
    // content.
    QByteArray raw = QByteArray::fromBase64(sealed.mid(3).toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    const QString tampered = QLatin1String("v1:") + QString::fromLatin1(raw.toBase64());

    // After the changed text come one cut short, one with nothing behind the prefix, one that is
    // not base64 and one without the prefix.
    const QString refused[] = {tampered, sealed.left(sealed.size() - 8), QStringLiteral("v1:"),
                               QStringLiteral("v1:!!!"), QStringLiteral("A1B2")};
    for (const QString &text : refused)
        EXPECT_THROW(box.open(text), UserError) << qPrintable(text);
    EXPECT_THROW(SecretBox(SecretBox::newKey()).open(sealed), UserError);
    // The key length is checked on construction, before anything is sealed: 16 bytes are refused.
    EXPECT_THROW(SecretBox(QByteArray(16, 'k')), UserError);
}

TEST(PasswordHash, VerifiesOnlyTheSamePassword)
{
    const QString hash = hashPassword(QStringLiteral("Şifre123"), HashCost::Minimum);
    EXPECT_FALSE(hash.contains(QStringLiteral("Şifre123")));
    // Both calls use the same password and cost, so only the salt can make the hashes differ. A
    // password is therefore checked with verifyPassword and not by comparing hashes.
    EXPECT_NE(hashPassword(QStringLiteral("Şifre123"), HashCost::Minimum), hash) << "each hash has its own salt";
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Şifre123")));
    const QString wrong[] = {QStringLiteral("şifre123"), QStringLiteral("Şifre12"), QString()};
    for (const QString &password : wrong)
        EXPECT_FALSE(verifyPassword(hash, password)) << qPrintable(password);
    // A text that is no hash counts as a failed match and does not throw.
    EXPECT_FALSE(verifyPassword(QStringLiteral("not a hash"), QStringLiteral("Şifre123")));
}

TEST(PasswordHash, InteractiveCostIsTheDefault)
{
    const QString hash = hashPassword(QStringLiteral("x"));
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << qPrintable(hash);
    // No cost is passed here: an Argon2 hash text carries its own parameters and salt.
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("x")));
}

// Each test gets its own temporary directory, removed with the fixture. The config folder in
// path() is not created here, so the first writer has to create it. stored() bypasses
// InstallationSettings and returns the text as the file holds it, which shows whether it is
// sealed.
class InstallationSettingsTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("config/vexa.ini")); }
    QString stored(const QString &key) const { return QSettings(path(), QSettings::IniFormat).value(key).toString(); }

    QTemporaryDir m_dir;
};

TEST_F(InstallationSettingsTest, KeepsTheLoginPasswordSealedInAFileOnlyItsOwnerReads)
{
    vexa::platform::ConnectionSettings login;
    login.backend = vexa::platform::Backend::Postgres;
    login.host = QStringLiteral("db.example");
    login.port = 6543;
    login.database = QStringLiteral("firma");
    login.user = QStringLiteral("vexa");
    login.password = QStringLiteral("Gizli-Parola");
    InstallationSettings(path()).setConnection(login);

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Gizli-Parola"));
    // Qt reports the rights of the current user beside those of the owner, so the User bits are
    // masked out. What is left must be exactly owner read and write; a single bit for group or
    // others fails.
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(SecretBox::isSealed(stored(QStringLiteral("Database/Password"))));

    const auto read = InstallationSettings(path()).connection();
    EXPECT_EQ(read.backend, vexa::platform::Backend::Postgres);
    EXPECT_EQ(read.host, QStringLiteral("db.example"));
    EXPECT_EQ(read.port, 6543);
    EXPECT_EQ(read.database, QStringLiteral("firma"));
    EXPECT_EQ(read.user, QStringLiteral("vexa"));
    EXPECT_EQ(read.password, QStringLiteral("Gizli-Parola"));
}

TEST_F(InstallationSettingsTest, CreatesTheSecretKeyOnceAndReadsOlderScrambledTexts)
{
    InstallationSettings settings(path());
    const QString first = settings.encipherSecret(QStringLiteral("posta"));
    // The first secret has created the key, stored as base64. The second must reuse it: with a new
    // key the text in first could no longer be opened.
    const QString key = stored(QStringLiteral("Security/SecretKey"));
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), SecretBox::KeySize);
    settings.encipherSecret(QStringLiteral("servis"));
    EXPECT_EQ(stored(QStringLiteral("Security/SecretKey")), key);
    EXPECT_EQ(InstallationSettings(path()).decipherSecret(first), QStringLiteral("posta"));

    // Without scrambler keys the text is taken as plain and comes back unchanged. Once
    // setScramblerKeys has stored them it is unscrambled, so the two checks depend on this order.
    const QString older = TSecurity(1021, 3301).Encrypt(QStringLiteral("eski"), 777);
    EXPECT_EQ(settings.decipherSecret(older), older) << "without a key set no text is scrambled";
    settings.setScramblerKeys({1021, 3301, 777});
    EXPECT_EQ(InstallationSettings(path()).decipherSecret(older), QStringLiteral("eski"));
    EXPECT_EQ(settings.decipherSecret(QString()), QString());
}

TEST_F(InstallationSettingsTest, RefusesASecretSealedByAnotherInstallation)
{
    const QString sealed = InstallationSettings(m_dir.filePath(QStringLiteral("other.ini"))).encipherSecret(QStringLiteral("x"));
    InstallationSettings settings(path());
    // This gives the file at path() a key of its own, so the refusal below comes from a different
    // key and not from a missing one.
    settings.encipherSecret(QStringLiteral("y"));
    EXPECT_THROW(settings.decipherSecret(sealed), UserError);
}

TEST_F(InstallationSettingsTest, RejectsAnUnknownBackend)
{
    {
        // QSettings writes its values at the latest when it is destroyed, so the block has to end
        // before the file is read.
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Database/Backend"), QStringLiteral("oracle"));
    }
    EXPECT_THROW(InstallationSettings(path()).connection(), UserError);
}

TEST_F(InstallationSettingsTest, APasswordTypedByHandIsAcceptedOnceAndSealedAtOnce)
{
    const ScramblerKeys keys{1021, 3301, 777};
    const QString scrambled = TSecurity(keys.constant1, keys.constant2).Encrypt(QStringLiteral("eski"), keys.startKey);
    // password is what connection() must return; sealedAfter tells whether a sealed text replaces
    // the stored one. Only a text of the scrambler's shape beside its key set is unscrambled: 1234
    // has no key set beside it and 12345 has an odd length, so both are the password itself.
    const struct { const char *what; QString stored; bool keySet; QString password; bool sealedAfter; } cases[] = {
        {"words", QStringLiteral("Gizli-Parola ğüş"), false, QStringLiteral("Gizli-Parola ğüş"), true},
        {"digits", QStringLiteral("1234"), false, QStringLiteral("1234"), true},
        {"the scrambler's shape without its key set", scrambled, false, scrambled, true},
        {"lower-case hexadecimal beside a key set", QStringLiteral("c0ffee"), true, QStringLiteral("c0ffee"), true},
        {"an odd number of digits beside a key set", QStringLiteral("12345"), true, QStringLiteral("12345"), true},
        {"an older installation's text", scrambled, true, QStringLiteral("eski"), false},
    };
    for (const auto &c : cases) {
        // Otherwise the scrambler keys or the sealed password of the previous case would carry
        // over into this one.
        QFile::remove(path());
        {
            QSettings raw(path(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("Database/Password"), c.stored);
            if (c.keySet) {
                raw.setValue(QStringLiteral("Security/ScramblerConstant1"), keys.constant1);
                raw.setValue(QStringLiteral("Security/ScramblerConstant2"), keys.constant2);
                raw.setValue(QStringLiteral("Security/ScramblerStartKey"), keys.startKey);
            }
        }
        EXPECT_EQ(InstallationSettings(path()).connection().password, c.password) << c.what;
        const QString after = stored(QStringLiteral("Database/Password"));
        EXPECT_EQ(SecretBox::isSealed(after), c.sealedAfter) << c.what << ": " << qPrintable(after);
        if (!c.sealedAfter) {
            EXPECT_EQ(after, c.stored) << c.what;
        }
        // Where the first read sealed the text, this one has to open it and still give the same
        // password.
        EXPECT_EQ(InstallationSettings(path()).connection().password, c.password) << c.what << ", read again";
    }
}

TEST_F(InstallationSettingsTest, ADeclaredSettingReadsItsKindAndItsDefaultWhileUnset)
{
    const InstallationSetting plain{QStringLiteral("Ornek/Adres"), InstallationSetting::Kind::Plain,
                                    QStringLiteral("yok")};
    const InstallationSetting number{QStringLiteral("Ornek/Sure"), InstallationSetting::Kind::Number, 7};
    const InstallationSetting secret{QStringLiteral("Ornek/Anahtar"), InstallationSetting::Kind::Secret,
                                     QStringLiteral("vexa")};
    {
        InstallationSettings settings(path());
        EXPECT_EQ(settings.value(plain), QStringLiteral("yok"));
        EXPECT_EQ(settings.value(number), 7);
        EXPECT_EQ(settings.secret(secret), QStringLiteral("vexa"));
        // A secret is read with secret(). Asking value() for it is a mistake in the program, hence
        // LogicError and not UserError.
        EXPECT_THROW(settings.value(secret), vexa::platform::LogicError);
    }
    {
        QSettings raw(path(), QSettings::IniFormat);
        raw.setValue(plain.key, QStringLiteral("https://a.example/"));
        // This is no number, so value() falls back to the default 7 instead of failing or giving
        // 0.
        raw.setValue(number.key, QStringLiteral("beş"));
        raw.setValue(secret.key, QStringLiteral("el-ile"));
    }
    {
        InstallationSettings settings(path());
        EXPECT_EQ(settings.value(plain), QStringLiteral("https://a.example/"));
        EXPECT_EQ(settings.value(number), 7) << "no whole number";
        EXPECT_EQ(settings.secret(secret), QStringLiteral("el-ile"));
    }
    EXPECT_TRUE(SecretBox::isSealed(stored(secret.key))) << "typed by hand, sealed at the first read";

    InstallationSettings(path()).setValue(number, 12);
    // setValue takes secrets as well and seals them itself; only reading has separate methods.
    InstallationSettings(path()).setValue(secret, QStringLiteral("yeni"));
    EXPECT_TRUE(SecretBox::isSealed(stored(secret.key)));
    InstallationSettings settings(path());
    EXPECT_EQ(settings.value(number), 12);
    EXPECT_EQ(settings.secret(secret), QStringLiteral("yeni"));
}

TEST_F(InstallationSettingsTest, AFileThatCannotBeReadAsWrittenIsReportedWithItsPathAndLeftUntouched)
{
    // The first text lacks the closing bracket of its section, the second the equals sign after
    // Name.
    const struct { const char *name; QByteArray text; } broken[] = {
        {"section.ini", "[Database\nBackend=sqlite\nName=firma.vexa\nPassword=gizli\n"},
        {"key.ini", "[Database]\nBackend=sqlite\nName firma.vexa\nPassword=gizli\n"},
    };
    vexa::platform::ConnectionSettings login;
    login.database = QStringLiteral("demo.vexa");
    for (const auto &c : broken) {
        const QString path = m_dir.filePath(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        const QFileDevice::Permissions permissions = file.permissions();

        InstallationSettings settings(path);
        // The exception is caught by hand because its text is checked too: it must name the file
        // the way the platform writes paths.
        try {
            settings.connection();
            ADD_FAILURE() << c.name << " was read";
        } catch (const UserError &e) {
            EXPECT_TRUE(e.text().contains(QDir::toNativeSeparators(path))) << qPrintable(e.text());
        }
        // Writing is refused like reading: saving from a file understood only in part could lose
        // the lines that were not understood.
        EXPECT_THROW(settings.setConnection(login), UserError) << c.name;
        EXPECT_THROW(settings.encipherSecret(QStringLiteral("x")), UserError) << c.name;
        EXPECT_THROW(settings.setScramblerKeys({1, 2, 3}), UserError) << c.name;
        const InstallationSetting plain{QStringLiteral("Database/Name")};
        const InstallationSetting secret{QStringLiteral("Database/Password"), InstallationSetting::Kind::Secret};
        EXPECT_THROW(settings.value(plain), UserError) << c.name;
        EXPECT_THROW(settings.secret(secret), UserError) << c.name;
        EXPECT_THROW(settings.setValue(plain, QStringLiteral("x")), UserError) << c.name;

        // After all the refused calls the bytes and permissions must be unchanged, although a
        // successful setConnection leaves the file to its owner alone.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.text) << c.name;
        EXPECT_EQ(file.permissions(), permissions) << c.name;
    }
}
