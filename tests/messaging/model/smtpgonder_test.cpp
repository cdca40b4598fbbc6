/*
 * Drives SMTPGonder against a loopback SMTP server and judges it by its result and by what the
 * server recorded. accountFor points an account at the server's port, while mail and smtpStamp
 * supply one fixed message. The tests then look at the deliveries, the commands or the connection
 * count. Expected failures go through failureOf, which turns a thrown MailError into its reason
 * and, on request, its text. The last test needs no server: it checks how a TLS number and a port
 * text are read.
 */
#include "messaging/mailerror.h"
#include "messaging/mailmessage.h"
#include "messaging/smtpgonder.h"
#include "tests/messaging/loopbacksmtp.h"

#include <QTcpServer>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexa::messaging;
using vexa::testing::LoopbackSmtp;
using vexa::testing::TestCertificate;

namespace {

// All three values are constants, so composing the same mail twice gives the same bytes; the
// delivery test depends on this. The zone offset is in seconds: 3 * 3600 is three hours east of
// UTC.
MimeStamp smtpStamp()
{
    return {QDateTime(QDate(2024, 3, 5), QTime(9, 0), QTimeZone(3 * 3600)), "1@example.com", "=_vexa_test"};
}

// To, Cc and Bcc hold one different address each, so a lost or misplaced list shows in the
// envelope. The subject has a letter outside ASCII.
MailMessage mail()
{
    MailMessage message;
    message.from = {QStringLiteral("Kasa"), QStringLiteral("kasa@example.com")};
    message.to = {{QString(), QStringLiteral("ali@example.com")}};
    message.cc = {{QString(), QStringLiteral("gul@example.com")}};
    message.bcc = {{QString(), QStringLiteral("gizli@example.com")}};
    message.subject = QStringLiteral("Öz Kasa Cari Hesap Ekstresi");
    message.body = QStringLiteral("Ekstreniz ektedir.");
    return message;
}

// The user and password must be the pair the loopback server accepts when it is built from a
// security mode alone.
SmtpAccount accountFor(const LoopbackSmtp &server, SmtpTls tls)
{
    SmtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = server.port();
    account.tls = tls;
    account.user = QStringLiteral("kasa@example.com");
    account.password = QStringLiteral("gizli Şifre 1");
    // The client can verify the server only with this certificate as a root; the TLS failure test
    // clears the field to lose that.
    account.caFile = TestCertificate::instance().certificateFile;
    account.connectTimeout = std::chrono::seconds(5);
    account.totalTimeout = std::chrono::seconds(20);
    return account;
}

// Only MailError is caught, so another exception still fails the test. If nothing is thrown,
// ADD_FAILURE marks the test failed without leaving the function, and the final return merely
// supplies a value; the text is then left untouched.
MailError::Reason failureOf(const SmtpAccount &account, QString *text = nullptr)
{
    try {
        SMTPGonder(account, mail(), smtpStamp());
    } catch (const MailError &error) {
        if (text)
            *text = error.text();
        return error.reason();
    }
    ADD_FAILURE() << "the mail was sent";
    return MailError::Reason::InvalidHeader;
}

bool sentAuth(const LoopbackSmtp &server)
{
    for (const QByteArray &command : server.commands()) {
        if (command.toUpper().startsWith("AUTH"))
            return true;
    }
    return false;
}

} // namespace

TEST(SMTPGonder, DeliversWithLoginOverStartTlsAndImplicitTls)
{
    const std::pair<LoopbackSmtp::Security, SmtpTls> cases[] = {
        {LoopbackSmtp::Security::StartTls, SmtpTls::StartTls},
        {LoopbackSmtp::Security::Implicit, SmtpTls::Implicit},
    };
    for (const auto &[security, tls] : cases) {
        SCOPED_TRACE(int(tls));
        LoopbackSmtp server({security});
        ASSERT_EQ(SMTPGonder(accountFor(server, tls), mail(), smtpStamp()), 0);

        const QList<LoopbackSmtp::Delivery> deliveries = server.deliveries();
        ASSERT_EQ(deliveries.size(), 1);
        EXPECT_EQ(deliveries[0].from, QByteArray("<kasa@example.com>"));
        // Bcc travels in the envelope only.
        EXPECT_EQ(deliveries[0].recipients,
                  QByteArrayList({"<ali@example.com>", "<gul@example.com>", "<gizli@example.com>"}));
        EXPECT_EQ(deliveries[0].data, composeMime(mail(), smtpStamp()));
        EXPECT_TRUE(sentAuth(server));
    }
}

TEST(SMTPGonder, StartTlsComesBeforeTheLogin)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls});
    SMTPGonder(accountFor(server, SmtpTls::StartTls), mail(), smtpStamp());
    QByteArrayList verbs;
    for (const QByteArray &command : server.commands())
        verbs << command.split(' ').first().toUpper();
    ASSERT_TRUE(verbs.contains("STARTTLS"));
    // indexOf gives -1 for a missing verb, so this fails when no AUTH was sent at all. A missing
    // STARTTLS would pass as -1, hence the assertion before it.
    EXPECT_LT(verbs.indexOf("STARTTLS"), verbs.indexOf("AUTH"));
}

TEST(SMTPGonder, PlainConnectionCarriesNoLogin)
{
    LoopbackSmtp server({LoopbackSmtp::Security::Plain});
    SmtpAccount account = accountFor(server, SmtpTls::None);
    EXPECT_EQ(failureOf(account), MailError::Reason::Insecure);
    // The refusal has to come before a connection is opened, not after the server's greeting.
    EXPECT_EQ(server.connections(), 0);

    // Without a user and password there is no secret to protect, so the same unencrypted account
    // may send.
    account.user.clear();
    account.password.clear();
    ASSERT_EQ(SMTPGonder(account, mail(), smtpStamp()), 0);
    EXPECT_EQ(server.deliveries().size(), 1);
    EXPECT_FALSE(sentAuth(server));
}

TEST(SMTPGonder, TlsFailuresStopBeforeTheLogin)
{
    {
        // STARTTLS asked for, the server does not offer it.
        LoopbackSmtp server({LoopbackSmtp::Security::Plain});
        EXPECT_EQ(failureOf(accountFor(server, SmtpTls::StartTls)), MailError::Reason::Tls);
        EXPECT_FALSE(sentAuth(server));
        EXPECT_TRUE(server.deliveries().isEmpty());
    }
    // Both modes are tried because the handshake comes at different points: after a plain greeting
    // and STARTTLS in one, before the first SMTP command in the other.
    for (const auto &[security, tls] : {std::pair{LoopbackSmtp::Security::StartTls, SmtpTls::StartTls},
                                        std::pair{LoopbackSmtp::Security::Implicit, SmtpTls::Implicit}}) {
        // The run's own certificate is not among the system's roots.
        LoopbackSmtp server({security});
        SmtpAccount account = accountFor(server, tls);
        account.caFile.clear();
        EXPECT_EQ(failureOf(account), MailError::Reason::Tls);
        EXPECT_FALSE(sentAuth(server));
        EXPECT_TRUE(server.deliveries().isEmpty());
    }
}

TEST(SMTPGonder, WrongPasswordAndClosedPortGiveTheirMessages)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls});
    SmtpAccount account = accountFor(server, SmtpTls::StartTls);
    account.password = QStringLiteral("yanlış-parola-42");
    QString text;
    EXPECT_EQ(failureOf(account, &text), MailError::Reason::Login);
    EXPECT_EQ(text, QStringLiteral("Hatalı kullanıcı adı veya şifresi"));
    EXPECT_TRUE(server.deliveries().isEmpty());

    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of the block, so
        // the number is then one nobody listens on.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    account.port = closedPort;
    EXPECT_EQ(failureOf(account, &text), MailError::Reason::Connection);
    EXPECT_TRUE(text.startsWith(QStringLiteral("E-Posta sunucusuna bağlanılamıyor"))) << text.toStdString();
    // The account still carries the wrong password, so this would catch it being copied into the
    // connection error.
    EXPECT_FALSE(text.contains(account.password));
}

TEST(SMTPGonder, BlankToSendsNothing)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls});
    MailMessage message = mail();
    // Cc and Bcc keep their addresses, so an empty To alone is enough for result 1.
    message.to.clear();
    EXPECT_EQ(SMTPGonder(accountFor(server, SmtpTls::StartTls), message, smtpStamp()), 1);
    EXPECT_EQ(server.connections(), 0);
}

TEST(SmtpSettings, TlsModeAndPortText)
{
    EXPECT_EQ(smtpTlsOf(2), SmtpTls::StartTls);
    EXPECT_EQ(smtpTlsOf(3), SmtpTls::Implicit);
    for (const int other : {0, 1, 4, -1})
        EXPECT_EQ(smtpTlsOf(other), SmtpTls::None) << other;

    // Blank text means the default 25, and surrounding spaces are dropped, so " 465 " gives 465.
    // Text that is no number gives 0 and not the default.
    const std::pair<const char *, int> ports[] = {{"", 25}, {"  ", 25}, {"587", 587}, {" 465 ", 465}, {"abc", 0}};
    for (const auto &[text, port] : ports)
        EXPECT_EQ(smtpPortOf(QString::fromLatin1(text)), port) << text;
}
