/*
 * Drives the compose window as a user would, from the prepared request to the mail a loopback
 * server receives. MailGonder blocks while its modal window is open, so compose() queues the
 * user's actions beforehand and they run inside the window's own event loop. One test closes the
 * window unsent and looks for traces, the other sends after a refused attempt.
 */
#include "messaging/mailcomposedialog.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "messaging/messagingmessages.h"
#include "tests/messaging/mailsessiontest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace vexa;
using messaging::MailComposeDialog;
using vexa::testing::LoopbackSmtp;

namespace {

class MailCompose : public vexa::testing::MailSessionTest
{
protected:
    MailCompose()
    {
        m_request.recipients.add(QStringLiteral("C1"), QStringLiteral("Firma"), QStringLiteral("ali@example.com"));
        m_request.subject = QStringLiteral("Öz Kasa Cari Hesap Ekstresi");
        m_request.body = QStringLiteral("Ekstreniz ektedir.");
    }

    /// Runs MailGonder with the compose window; `user` acts in it while it is open.
    void compose(const std::function<void(MailComposeDialog &)> &user)
    {
        bool seen = false;
        // Must be queued before MailGonder is called, which returns only when the window has
        // closed. A failed ASSERT leaves just this lambda, so `seen` stays false and the check at
        // the end fails too.
        QTimer::singleShot(0, [&] {
            auto *dialog = dynamic_cast<MailComposeDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            user(*dialog);
            // Actions that leave the window open, for instance after a failed ASSERT, would
            // otherwise keep MailGonder from returning.
            if (dialog->isVisible())
                dialog->reject();
        });
        messaging::MailGonder(session(), m_request);
        EXPECT_TRUE(seen);
    }

    messaging::MailRequest m_request;
};

TEST_P(MailCompose, ShowsThePreparedMailAndClosedUnsentLeavesNothing)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    // With an account and a listening server in place, zero connections below come from closing
    // the window, not from a send that was refused.
    addAccount(1, QStringLiteral("7"), server.port());
    setParameter(QStringLiteral("MAILAKTIVITE"), QStringLiteral("E"));
    m_request.activity = QStringLiteral("EPOSTA");
    QFile attachment(workFile(QStringLiteral("Ekstre 120.pdf")));
    ASSERT_TRUE(attachment.open(QIODevice::WriteOnly));
    attachment.write("%PDF-1.4");
    attachment.close();
    m_request.attachments << attachment.fileName();

    compose([&](MailComposeDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("E-Posta Gönder"));
        EXPECT_EQ(dialog.senderEdit->text(), QStringLiteral("Öz Kasa <kasa@example.com>"));
        EXPECT_EQ(dialog.toEdit->text(), QStringLiteral("ali@example.com"));
        EXPECT_EQ(dialog.bccEdit->text(), QString());
        EXPECT_EQ(dialog.subjectEdit->text(), m_request.subject);
        EXPECT_EQ(dialog.bodyEdit->toPlainText(), m_request.body);
        // Asserted, because item(0) is null in an empty list. The request holds the full path, the
        // list shows the file name alone.
        ASSERT_EQ(dialog.attachmentList->count(), 1);
        EXPECT_EQ(dialog.attachmentList->item(0)->text(), QStringLiteral("Ekstre 120.pdf"));
        QApplication::processEvents();
        vexa::testing::saveScreenshot(dialog, QStringLiteral("mailcompose"));
        dialog.closeButton->click();
    });
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GORUSMELER")), 0);
    EXPECT_TRUE(storedMails().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(MailCompose, SendsWhatTheUserTypedAndClosesOnlyWhenSent)
{
    LoopbackSmtp server({LoopbackSmtp::Security::StartTls, "kasa@example.com", Password.toUtf8()});
    compose([&](MailComposeDialog &dialog) {
        // Without an account the send is refused and the window stays.
        dialog.sendButton->click();
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("E-posta hesabı tanımlanmamış")))
            << messages.lastText().toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.sent());

        // Added while the window is open: the second click must find the new account without the
        // window being opened again.
        addAccount(1, QStringLiteral("7"), server.port());
        dialog.ccEdit->setText(QStringLiteral("veli@example.com"));
        dialog.subjectEdit->setText(QStringLiteral("Ekstre"));
        // Inserting at the end keeps the prepared body, so the mail must carry both the old text
        // and the addition.
        QTextCursor end = dialog.bodyEdit->textCursor();
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" Düzeltildi."));
        dialog.sendButton->click();
        EXPECT_TRUE(dialog.sent());
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(server.deliveries().size(), 1);
    // To comes before Cc, in the angle brackets the server leaves on.
    EXPECT_EQ(server.deliveries()[0].recipients, QByteArrayList({"<ali@example.com>", "<veli@example.com>"}));
    EXPECT_TRUE(server.deliveries()[0].data.contains("Subject: Ekstre\r\n"));
    // The text is 31 bytes in UTF-8 and so 44 base64 characters, short enough for one line of a
    // mail. Its padding matches only if the encoded body ends right there.
    EXPECT_TRUE(server.deliveries()[0].data.contains(QStringLiteral("Ekstreniz ektedir. Düzeltildi.").toUtf8().toBase64()));
    EXPECT_EQ(messages.lastText(), messaging::messages::MailSent + QStringLiteral("Ekstre"));
}

// TEST_P bodies run only through an instantiation, here once for each backend.
VEXA_INSTANTIATE_BACKENDS(MailCompose);

} // namespace
