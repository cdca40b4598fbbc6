/*
 * Runs SMTPMailGonder with a session and a database, from the stored account to the message the
 * user sees. addAccount writes a MAILACCOUNT row, send starts the mail, and the tests read the
 * outcome from the loopback server and from the recorded message boxes. SetUp must name the test
 * certificate in the installation's settings before a send, or the TLS connection would not be
 * accepted.
 */
#include "core/security/scramblerkeys.h"
#include "core/security/tsecurity.h"
#include "messaging/messagingmessages.h"
#include "messaging/smtpmailgonder.h"
#include "tests/core/sessiontest.h"
#include "tests/messaging/loopbacksmtp.h"

#include <QSettings>
#include <QTcpServer>

using vexa::messaging::SMTPMailGonder;
using vexa::testing::LoopbackSmtp;
using vexa::testing::TestCertificate;

namespace {

// The default secret of addAccount. Tests that expect a login to work give the server the same
// text as UTF-8.
const QString password = QStringLiteral("gizli Şifre 1");

class SmtpMailSending : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the session is used.
        if (IsSkipped())
            return;
        // QSettings writes its changes out when destroyed, so the value is in the file once this
        // local object goes out of scope.
        QSettings file(session().installation().filePath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Mail/CAFile"), TestCertificate::instance().certificateFile);
    }

    // The row asks for STARTTLS (2) and its password is stored enciphered. The caller picks REFNO
    // because it decides which of an owner's accounts comes first.
    void addAccount(double refNo, const QString &owner, quint16 port, const QString &address,
                    const QString &secret = password)
    {
        db().exec(QStringLiteral("INSERT INTO MAILACCOUNT (REFNO, KNO, SMTPSERVER, SMTPPORT, SMTPSSL, SMTPLOGIN, "
                                 "POP3USER, POP3PASS, SMTPFROMNAME) VALUES (:REFNO, :KNO, '127.0.0.1', :PORT, 2, 'E', "
                                 ":USER, :PASS, 'Kasa')"),
                  {{QStringLiteral("REFNO"), refNo},
                   {QStringLiteral("KNO"), owner},
                   {QStringLiteral("PORT"), int(port)},
                   {QStringLiteral("USER"), address},
                   {QStringLiteral("PASS"), session().installation().encipherSecret(secret)}});
    }

    // Failures are not returned to the tests; they look for them in the message boxes. The default
    // recipient text holds two addresses parted by a semicolon.
    void send(const QString &to = QStringLiteral("ali@example.com;veli@example.com"))
    {
        SMTPMailGonder(session(), QStringLiteral("Öz Kasa Cari Hesap Ekstresi"), to, QString(), QString(),
                       QStringLiteral("Ekstreniz ektedir."), false);
    }
};

TEST_P(SmtpMailSending, UsesTheUsersFirstAccountElseTheAdministratorsFirst)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", password.toUtf8()});
    // The higher REFNO is inserted first on purpose: choosing by insertion order would take this
    // account, choosing by REFNO takes number 3.
    addAccount(5, QStringLiteral("99"), server.port(), QStringLiteral("ikinci@example.com"));
    addAccount(3, QStringLiteral("99"), server.port(), QStringLiteral("kasa@example.com"));
    send();
    ASSERT_EQ(server.deliveries().size(), 1) << messages.lastText().toStdString();
    EXPECT_EQ(server.deliveries()[0].from, QByteArray("<kasa@example.com>"));
    EXPECT_EQ(server.deliveries()[0].recipients, QByteArrayList({"<ali@example.com>", "<veli@example.com>"}));
    EXPECT_EQ(messages.lastText(), vexa::messaging::messages::MailSent + QStringLiteral("Öz Kasa Cari Hesap Ekstresi"));

    // An account of the user's own comes first; the server refuses its login.
    addAccount(9, QStringLiteral("7"), server.port(), QStringLiteral("yedi@example.com"));
    send();
    // The count stays at 1, so a refused login does not fall back to the administrator's account.
    EXPECT_EQ(server.deliveries().size(), 1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Hatalı kullanıcı adı veya şifresi"));
}

TEST_P(SmtpMailSending, TellsWhyNothingWasSentAndNeverShowsThePassword)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", password.toUtf8()});
    addAccount(1, QStringLiteral("7"), server.port(), QStringLiteral("kasa@example.com"));
    // Only a separator and blanks: no address is left, which gives error number 1 without a
    // connection.
    send(QStringLiteral(" ; "));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Mail gönderilemedi. Hata No: 1\r\nÖz Kasa Cari Hesap Ekstresi"));
    EXPECT_EQ(server.connections(), 0);

    // The line break would let the rest of the text become a header of its own, so the address
    // must be refused before connecting.
    send(QStringLiteral("ali@example.com\r\nBcc: x@evil.com"));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Hata: "))) << messages.lastText().toStdString();
    EXPECT_EQ(server.connections(), 0);

    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    db().exec(QStringLiteral("UPDATE MAILACCOUNT SET SMTPPORT = :PORT"), {{QStringLiteral("PORT"), int(closedPort)}});
    send();
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("E-Posta sunucusuna bağlanılamıyor")))
        << messages.lastText().toStdString();
    // Looks through the boxes of all three failed sends, not only the last.
    for (const auto &box : messages.shown())
        EXPECT_FALSE(box.text.contains(password)) << box.text.toStdString();
}

TEST_P(SmtpMailSending, AnOlderInstallationsScrambledPasswordStillSends)
{
    const vexa::core::ScramblerKeys keys{52845, 22719, 1977};
    // The installation needs the same three values that scramble the text below, or it could not
    // recover the password.
    session().installation().setScramblerKeys(keys);
    const QString scrambled = vexa::core::TSecurity(keys.constant1, keys.constant2).Encrypt(QStringLiteral("eski1234"), keys.startKey);
    LoopbackSmtp server({LoopbackSmtp::Security::Implicit, "kasa@example.com", "eski1234"});
    addAccount(1, QStringLiteral("7"), server.port(), QStringLiteral("kasa@example.com"));
    // addAccount wrote mode 2 and an enciphered password; both are replaced here, with 3 matching
    // the server's implicit TLS.
    db().exec(QStringLiteral("UPDATE MAILACCOUNT SET SMTPSSL = 3, POP3PASS = :PASS"), {{QStringLiteral("PASS"), scrambled}});
    send();
    EXPECT_EQ(server.deliveries().size(), 1) << messages.lastText().toStdString();
}

TEST_P(SmtpMailSending, WithoutAnyAccountNothingIsSentOrShown)
{
    send();
    EXPECT_TRUE(messages.shown().isEmpty());
}

VEXA_INSTANTIATE_BACKENDS(SmtpMailSending);

} // namespace
