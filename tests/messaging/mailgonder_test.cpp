/*
 * Sends mails through MailGonder to a loopback SMTP server and checks what arrived there, what the
 * user was asked, and what the database and the mail folder hold afterwards. A test stores an
 * account that points at the server's port, sets the parameters, queues the dialog answers and
 * then calls MailGonder, directly or through failureOf where the error text matters. All of that
 * has to be in place before the call, because it runs from the first question to the last delivery
 * in one go. The server's and the dialogs' counts add up over the calls within one test.
 */
#include "messaging/mailgonder.h"
#include "messaging/mailmessage.h"
#include "messaging/mailrequest.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "tests/messaging/mailsessiontest.h"

#include <QFile>
#include <QTcpServer>

using namespace vexa;
using messaging::MailGonder;
using messaging::MailRequest;
using messaging::SendMode;
using vexa::testing::LoopbackSmtp;

namespace {

class MailSending : public vexa::testing::MailSessionTest
{
protected:
    /// A mail to `count` accounts, C1 … Cn at a1@example.com …, sent at once.
    static MailRequest request(int count, const QString &activity = QString())
    {
        MailRequest r;
        for (int i = 1; i <= count; ++i)
            r.recipients.add(QStringLiteral("C%1").arg(i), QStringLiteral("Firma %1").arg(i),
                             QStringLiteral("a%1@example.com").arg(i));
        r.subject = QStringLiteral("Öz Kasa Cari Hesap Ekstresi");
        r.body = QStringLiteral("Ekstreniz ektedir.");
        // When this stays empty, MAILAKTIVITE is E and a recipient has a code, MailGonder asks for
        // the activity through the scripted input dialog.
        r.activity = activity;
        r.mode = SendMode::AtOnce;
        return r;
    }

    /// The text of the UserError `MailGonder` ends in; empty when it ran through.
    QString failureOf(const MailRequest &r)
    {
        // Only a UserError becomes text. Any other exception leaves the helper and fails the test,
        // so it cannot pass for an orderly refusal.
        try {
            MailGonder(session(), r);
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }

    // Searches the header block up to the first blank line, so a line of the body that looks like
    // a field is not found. It returns the field's first physical line; an address list folded
    // over several lines comes back cut at the fold. The name is matched with its case, and a
    // missing field gives an empty array.
    static QByteArray header(const QByteArray &mail, const QByteArray &name)
    {
        // Splitting at LF leaves the CR on each line; the trimming below removes it.
        for (const QByteArray &line : mail.left(mail.indexOf("\r\n\r\n")).split('\n')) {
            if (line.startsWith(QByteArray(name + ": ")))
                return line.mid(name.size() + 2).trimmed();
        }
        return QByteArray();
    }

    // The table name goes into the statement as it stands, because a table cannot be a bound
    // parameter.
    int rows(const QString &table) { return count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
};

TEST_P(MailSending, RecipientsLeaveInGroupsOfTheParameterInToOrBcc)
{
    // H in MAILGIZLI, with or without blanks around it, puts the addresses into To; E or an empty
    // value keeps them out of the header. A count of 0 means 10. Ten recipients alone could not
    // tell that from "no limit", so the last row adds an eleventh and expects groups of 10 and 1.
    const struct
    {
        const char *name;
        QString mailGizli;
        int perMessage;
        int recipients;
        QList<int> groups;
        bool inTo;
    } cases[] = {
        {"25 by 10 in To", QStringLiteral("H"), 10, 25, {10, 10, 5}, true},
        {"H with blanks", QStringLiteral("  H "), 10, 3, {3}, true},
        {"empty: Bcc", QString(), 10, 3, {3}, false},
        {"0 gives 10", QStringLiteral("H"), 0, 10, {10}, true},
        {"0 gives 10, 11 two", QStringLiteral("E"), 0, 11, {10, 1}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A server per row starts with no deliveries, but it also listens on a port of its own.
        // The account of the previous row would point at a closed server, so it is deleted and
        // stored anew.
        LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
        db().exec(QStringLiteral("DELETE FROM MAILACCOUNT"));
        addAccount(1, QStringLiteral("7"), server.port());
        setParameter(QStringLiteral("MAILGIZLI"), c.mailGizli);
        setParameter(QStringLiteral("MAILRECIPCNT"), c.perMessage);
        MailGonder(session(), request(c.recipients));

        const QList<LoopbackSmtp::Delivery> deliveries = server.deliveries();
        // Must stop the test on a mismatch: the loop below indexes the expected groups by the
        // delivery's position.
        ASSERT_EQ(deliveries.size(), c.groups.size()) << messages.lastText().toStdString();
        // The number of the group's first recipient. For 25 recipients by 10 it is 1, 11 and 21,
        // so the third message has to hold a21 to a25.
        int first = 1;
        for (qsizetype g = 0; g < deliveries.size(); ++g) {
            QByteArrayList expected;
            for (int i = first; i < first + c.groups.at(g); ++i)
                expected << "<a" + QByteArray::number(i) + "@example.com>";
            // These are the envelope's recipients, which carry the whole group in both modes; just
            // the To header differs.
            EXPECT_EQ(deliveries[g].recipients, expected);
            const QByteArray to = header(deliveries[g].data, "To");
            const QByteArray firstAddress = "a" + QByteArray::number(first) + "@example.com";
            if (c.inTo) {
                // header() may return no more than the start of a folded list, so a longer group
                // is recognised by its first address and the comma after it. A group of one would
                // have the bare address.
                EXPECT_TRUE(to.startsWith(QByteArray(firstAddress + ',')) || (c.groups.at(g) == 1 && to == firstAddress))
                    << to.constData();
            } else {
                EXPECT_EQ(to, QByteArray("undisclosed-recipients:;"));
            }
            EXPECT_FALSE(deliveries[g].data.contains("Bcc:"));
            first += c.groups.at(g);
        }
    }
}

TEST_P(MailSending, ARecipientCountThatIsNoWholeNumberSendsNothing)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, QStringLiteral("7"), server.port());
    setParameter(QStringLiteral("MAILRECIPCNT"), QStringLiteral("on"));
    // The message has to name the parameter, so that the user knows which setting to correct.
    EXPECT_TRUE(failureOf(request(2)).contains(QStringLiteral("MAILRECIPCNT"))) << messages.lastText().toStdString();
    // No connection at all shows that the count is read before the server is contacted, not after
    // a first group has gone out.
    EXPECT_EQ(server.connections(), 0);
}

TEST_P(MailSending, TheActivityCodeIsAskedAndNoLeavesNoTrace)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, QStringLiteral("7"), server.port());
    setParameter(QStringLiteral("MAILAKTIVITE"), QStringLiteral("E"));

    // No code given: asked; left blank, the continue question; Hayır sends nothing.
    dialogs.answerInput(QString());
    messages.answer(core::mesajSonucu::Hayir);
    MailGonder(session(), request(2));
    // Stops the test here if nothing was asked, since the checks below read the first input.
    ASSERT_EQ(dialogs.inputs().size(), 1);
    EXPECT_EQ(dialogs.inputs()[0].caption, QStringLiteral("Aktivite Kodu"));
    EXPECT_EQ(dialogs.inputs()[0].xlTable, QStringLiteral("OKOD"));
    EXPECT_EQ(dialogs.inputs()[0].xlFilter, QStringLiteral("FALAN='AKTIVITE'"));
    EXPECT_TRUE(dialogs.inputs()[0].required);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Aktivite bilgilerinde eksik bilgi var")));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
    EXPECT_TRUE(storedMails().isEmpty());

    // Evet goes on without an activity.
    dialogs.answerInput(QString());
    messages.answer(core::mesajSonucu::Evet);
    MailGonder(session(), request(2));
    // The mail goes out although no code was given; what is dropped is the whole record of it:
    // activity row, document row and stored file.
    EXPECT_EQ(server.deliveries().size(), 1);
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
    EXPECT_EQ(rows(QStringLiteral("BELGE")), 0);
    EXPECT_TRUE(storedMails().isEmpty());

    // No code in the list: nothing is asked, nothing written.
    MailRequest anonymous = request(0);
    anonymous.recipients.add(QString(), QString(), QStringLiteral("x@example.com"));
    MailGonder(session(), anonymous);
    // Still the two inputs of the calls above, so this call asked nothing, while the delivery
    // count rises from 1 to 2.
    EXPECT_EQ(dialogs.inputs().size(), 2);
    EXPECT_EQ(server.deliveries().size(), 2);
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
}

TEST_P(MailSending, ASentMailWritesOneActivityPerAccountAndOneStoredFile)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    addAccount(1, QStringLiteral("7"), server.port());
    setParameter(QStringLiteral("MAILAKTIVITE"), QStringLiteral("E"));
    setParameter(QStringLiteral("AKTMAILKOD"), QStringLiteral("B"));
    setParameter(QStringLiteral("IRTMAILKOD"), QStringLiteral("MAIL"));
    // Two per message and three recipients give two messages: C1 and C2 together, then the address
    // without a code. This separates "one file per mail" from "one file per message".
    setParameter(QStringLiteral("MAILRECIPCNT"), 2);
    MailRequest r = request(2);
    // A position without a code gets the mail but no activity.
    r.recipients.add(QString(), QString(), QStringLiteral("muhasebe@example.com"));
    // Longer than the description column's text may become, so that the cut at 255 characters
    // shows.
    r.body = QString(300, QLatin1Char('x'));
    r.quotationNo = 17;
    dialogs.answerInput(QStringLiteral("EPOSTA"));
    MailGonder(session(), r);

    ASSERT_EQ(server.deliveries().size(), 2) << messages.lastText().toStdString();
    const QStringList files = storedMails();
    // One file stands for the whole mail, and the comparison below shows that it holds the first
    // message byte for byte.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Öz Kasa Cari Hesap Ekstresi_"))) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".eml")));
    QFile stored(storedMailPath(files[0]));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), server.deliveries()[0].data);

    // Sorted by code, as the document query further down is, so that position i means the same
    // account in both results.
    platform::Query q(session().DBConn, QStringLiteral("SELECT GORUSNO, KODU, ISLAH, AKTIVITE, HANGI_YOLLA, ACIKLAMA, "
                                                       "TEKLIFNO, TARIH FROM GORUSMELER ORDER BY KODU"));
    q.exec();
    QStringList codes;
    QList<double> keys;
    while (q.next()) {
        codes << q.text(QStringLiteral("KODU"));
        keys << q.number(QStringLiteral("GORUSNO"));
        EXPECT_EQ(q.text(QStringLiteral("ISLAH")), QStringLiteral("B"));
        EXPECT_EQ(q.text(QStringLiteral("AKTIVITE")), QStringLiteral("EPOSTA"));
        EXPECT_EQ(q.text(QStringLiteral("HANGI_YOLLA")), QStringLiteral("MAIL"));
        EXPECT_EQ(q.number(QStringLiteral("TEKLIFNO")), 17);
        EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")).date(), QDate(2024, 3, 5));
        const QString description = q.text(QStringLiteral("ACIKLAMA"));
        EXPECT_EQ(description.size(), 255);
        const QString address = QStringLiteral("a") + q.text(QStringLiteral("KODU")).mid(1) + QStringLiteral("@example.com");
        EXPECT_TRUE(description.startsWith(QStringLiteral("Konu: Öz Kasa Cari Hesap Ekstresi (") + address
                                           + QStringLiteral(")\r\nAçıklama: xxx")))
            << description.toStdString();
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("C1"), QStringLiteral("C2")}));
    // Each inserted activity also has its log entry.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER_LOG WHERE LOGTIP = 'I'")), 2);

    platform::Query documents(session().DBConn,
                              QStringLiteral("SELECT GORUSNO, KODU, DOCNAME, DOCTITLE, DOCSPECFOLD FROM BELGE ORDER BY KODU"));
    documents.exec();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        ASSERT_TRUE(documents.next());
        // The document row carries the key of the activity of the same account, so both accounts
        // lead to the one shared file by their own rows.
        EXPECT_EQ(documents.number(QStringLiteral("GORUSNO")), keys[i]);
        EXPECT_EQ(documents.text(QStringLiteral("KODU")), codes[i]);
        EXPECT_EQ(documents.text(QStringLiteral("DOCNAME")), files[0]);
        EXPECT_EQ(documents.text(QStringLiteral("DOCTITLE")), r.subject);
        EXPECT_EQ(documents.text(QStringLiteral("DOCSPECFOLD")), QStringLiteral("Mail"));
    }
    // The recipient without a code must not have left a third document.
    EXPECT_FALSE(documents.next());
}

TEST_P(MailSending, AFailedSendLeavesNoActivityRowOrFile)
{
    setParameter(QStringLiteral("MAILAKTIVITE"), QStringLiteral("E"));
    // One per message makes two messages out of two recipients, so the refusal has to end the
    // whole run and not just one group.
    setParameter(QStringLiteral("MAILRECIPCNT"), 1);
    {
        // The server refuses the login: nothing went.
        LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", "başka"});
        addAccount(1, QStringLiteral("7"), server.port());
        // The activity comes with the request, so no input has to be scripted here.
        EXPECT_EQ(failureOf(request(2, QStringLiteral("EPOSTA"))), QStringLiteral("Hatalı kullanıcı adı veya şifresi"));
    }
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER_LOG")), 0);
    EXPECT_EQ(rows(QStringLiteral("BELGE")), 0);
    EXPECT_TRUE(storedMails().isEmpty()) << storedMails().join(QLatin1Char(',')).toStdString();

    // The document store cannot be reached: refused before anything is sent.
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    // The account stays as it was except for the port of the new server, which accepts its
    // password. The unreachable store is then the one thing left that can fail.
    db().exec(QStringLiteral("UPDATE MAILACCOUNT SET SMTPPORT = :PORT"), {{QStringLiteral("PORT"), int(server.port())}});
    // A name in the work folder that nothing has created.
    setParameter(QStringLiteral("DOCPATH"), workFile(QStringLiteral("yok")));
    EXPECT_TRUE(failureOf(request(2, QStringLiteral("EPOSTA")))
                    .startsWith(QStringLiteral("Belgelerin saklanacağı alana ulaşılamıyor")));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(rows(QStringLiteral("GORUSMELER")), 0);
}

TEST_P(MailSending, SecuresTheLoginAndNamesWhyItFailed)
{
    // Listening on port 0 lets the system pick a free port. The probe closes at the end of its
    // block, so the number then belongs to a port where nobody answers.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    const struct
    {
        const char *name;
        LoopbackSmtp::Security security;
        // The account's SMTPSSL value; in these rows 2 goes with STARTTLS, 3 with TLS from the
        // first byte and 0 with no encryption.
        int smtpSsl;
        QByteArray serverPassword;
        bool closed;
        QString failure; ///< the start of the message; empty: delivered
    } cases[] = {
        {"STARTTLS with login", LoopbackSmtp::Security::StartTls, 2, Password.toUtf8(), false, QString()},
        {"implicit TLS with login", LoopbackSmtp::Security::Implicit, 3, Password.toUtf8(), false, QString()},
        {"plain with login", LoopbackSmtp::Security::Plain, 0, Password.toUtf8(), false,
         QStringLiteral("Şifreli bağlantı (STARTTLS veya TLS) seçilmeden")},
        {"wrong password", LoopbackSmtp::Security::StartTls, 2, "başka", false,
         QStringLiteral("Hatalı kullanıcı adı veya şifresi")},
        {"closed port", LoopbackSmtp::Security::StartTls, 2, Password.toUtf8(), true,
         QStringLiteral("E-Posta sunucusuna bağlanılamıyor")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackSmtp server({c.security, "kasa@example.com", c.serverPassword});
        db().exec(QStringLiteral("DELETE FROM MAILACCOUNT"));
        addAccount(1, QStringLiteral("7"), c.closed ? closedPort : server.port(), c.smtpSsl);
        const QString failure = failureOf(request(1));
        // An empty expected text is a prefix of any message, so for the two delivered rows the
        // proof is the delivery count below.
        EXPECT_TRUE(failure.startsWith(c.failure)) << failure.toStdString();
        // Whatever the reason, the password must not show up in a text the user sees.
        EXPECT_FALSE(failure.contains(Password));
        EXPECT_EQ(server.deliveries().size(), c.failure.isEmpty() ? 1 : 0);
        if (c.smtpSsl == 0) {
            // A login without encryption is refused before connecting, so the password has no
            // chance to travel in the clear.
            EXPECT_EQ(server.connections(), 0);
            for (const QByteArray &command : server.commands())
                EXPECT_FALSE(command.startsWith("AUTH"));
        }
    }
}

TEST_P(MailSending, AUserWithoutAnAccountSendsWithTheAdministratorsAndWithoutAnyIsRefused)
{
    // No account is stored yet at this point, which is the refusal's case; the accounts added
    // below turn the same request into a success.
    EXPECT_TRUE(failureOf(request(1)).startsWith(QStringLiteral("E-posta hesabı tanımlanmamış")));

    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "yonetim@example.com", Password.toUtf8()});
    // The administrator's account gets the higher number and is stored first, the other user's the
    // lower one. The server accepts just the administrator's login, so taking a stranger's account
    // would fail.
    addAccount(4, QStringLiteral("99"), server.port(), 2, QStringLiteral("yonetim@example.com"));
    addAccount(2, QStringLiteral("12"), server.port(), 2, QStringLiteral("baskasi@example.com"));
    EXPECT_EQ(failureOf(request(1)), QString());
    ASSERT_EQ(server.deliveries().size(), 1);
    // The sender is the address of the borrowed account.
    EXPECT_EQ(server.deliveries()[0].from, QByteArray("<yonetim@example.com>"));
}

// A TEST_P body runs just for the parameters that an instantiation supplies, so without this line
// the tests above would not be executed.
VEXA_INSTANTIATE_BACKENDS(MailSending);

} // namespace
