/*
 * Checks which text passwordToStore() gives for a mail password, from what was typed and what was
 * stored before. A sealed text is told by its "v1:" start and proved by opening it again with the
 * same installation.
 */
#include "core/security/scramblerkeys.h"
#include "core/security/tsecurity.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "messaging/mailaccount.h"
#include "messaging/sealedpassworditem.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;

TEST(PasswordToStore, TypedIsSealedNothingTypedKeepsSealedAndSealsOlderTexts)
{
    QTemporaryDir folder;
    core::Session session(folder.filePath(QStringLiteral("vexa.ini")));
    // The installation and TSecurity below share these keys, so that the scrambled row holds a
    // text this installation can open.
    const core::ScramblerKeys keys{52845, 22719, 1977};
    session.installation().setScramblerKeys(keys);
    core::InstallationSettings &installation = session.installation();
    const QString sealed = installation.encipherSecret(QStringLiteral("eski"));
    const QString scrambled = core::TSecurity(keys.constant1, keys.constant2).Encrypt(QStringLiteral("eski"), keys.startKey);

    const struct
    {
        const char *name;
        QString typed;
        QString stored;
        QString opened; ///< what the written text opens to
    } cases[] = {
        {"typed over sealed", QStringLiteral("yeni Şifre"), sealed, QStringLiteral("yeni Şifre")},
        {"typed over empty", QStringLiteral("yeni"), QString(), QStringLiteral("yeni")},
        {"nothing typed, scrambled", QString(), scrambled, QStringLiteral("eski")},
        {"nothing typed, by hand", QString(), QStringLiteral("elle yazılmış"), QStringLiteral("elle yazılmış")},
    };
    for (const auto &c : cases) {
        const QString written = messaging::passwordToStore(session, c.typed, c.stored);
        EXPECT_TRUE(written.startsWith(QLatin1String("v1:"))) << c.name;
        // A prefix put before the plain password would pass the check above, but not this one.
        EXPECT_FALSE(written.contains(c.opened)) << c.name;
        EXPECT_EQ(installation.decipherSecret(written), c.opened) << c.name;
    }
    // Unchanged texts are written back byte for byte.
    EXPECT_EQ(messaging::passwordToStore(session, QString(), sealed), sealed);
    // No password at all stays an empty text; it is not sealed into a "v1:" one.
    EXPECT_EQ(messaging::passwordToStore(session, QString(), QString()), QString());
}
