/*
 * Checks how prepareMail turns a MailRequest and the signature files in the work folder into a
 * PendingMail, without sending it. The tests write the files first, prepare the mail, then compare
 * its body, format, pictures, attachments and address lists. A missing attachment must stop the
 * preparation, while a missing signature picture must not.
 */
#include "messaging/mailrequest.h"
#include "messaging/pendingmail.h"
#include "platform/usererror.h"
#include "tests/messaging/mailsessiontest.h"

#include <QDir>
#include <QFile>

using namespace vexa;
using messaging::BodyFormat;
using messaging::MailRequest;
using messaging::prepareMail;

namespace {

class MailPreparation : public vexa::testing::MailSessionTest
{
protected:
    // The folder is made first because QFile does not create one, and "resim/logo.png" needs it. A
    // failed assertion here only leaves this helper; the calling test goes on.
    void write(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(workFile(name)).path());
        QFile file(workFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST_P(MailPreparation, TheBodyTakesTheSignatureAsTheRulesSay)
{
    write(QStringLiteral("ek.pdf"), "%PDF-1.4");
    // Two pictures written in different ways: the first names a file the test creates, the second,
    // with spaces and single quotes, one that never exists. Only the first may become an embedded
    // picture.
    const QByteArray signature = "<p>Ali <b>Veli</b></p><img src=\"resim/logo.png\"><img alt=x src = 'yok.png'>";
    // With a body, the signature is added as text only: "Merhaba\n" becomes "Merhaba\nAli Veli",
    // with no tags or pictures. A blank body gives way to the full signature as HTML, even when
    // the request says plain. With only an attachment the body is a single space.
    const struct
    {
        const char *name;
        bool withSignature;
        QString body;
        BodyFormat format;
        bool attachment;
        QString expected; ///< the body prepared; "%SIG" the signature as rewritten
        bool html;
        int pictures;
    } cases[] = {
        {"body and signature", true, QStringLiteral("<p>Merhaba</p>"), BodyFormat::Html, false,
         QStringLiteral("<p>Merhaba</p>Ali Veli"), true, 0},
        {"plain body and signature", true, QStringLiteral("Merhaba\n"), BodyFormat::Plain, true,
         QStringLiteral("Merhaba\nAli Veli"), false, 0},
        {"signature alone", true, QStringLiteral("  "), BodyFormat::Plain, false, QStringLiteral("<br/><br/>%SIG"), true, 1},
        {"attachment alone", false, QString(), BodyFormat::Html, true, QStringLiteral(" "), false, 0},
        {"nothing", false, QString(), BodyFormat::Html, false, QString(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The work folder is shared by the rows, so the signature of an earlier row would
        // otherwise end up in the rows without one.
        QFile::remove(workFile(QStringLiteral("signature.html")));
        if (c.withSignature) {
            write(QStringLiteral("signature.html"), signature);
            write(QStringLiteral("resim/logo.png"), "png");
        }
        MailRequest r;
        r.body = c.body;
        r.format = c.format;
        if (c.attachment)
            r.attachments << workFile(QStringLiteral("ek.pdf")) << QString();
        const std::optional<messaging::PendingMail> mail = prepareMail(session(), r);
        ASSERT_TRUE(mail);
        // Only the source of the existing picture changes to its content identifier; the rest of
        // the signature, the missing picture included, must stay as written.
        const QString rewritten = QString::fromUtf8(signature).replace(QStringLiteral("resim/logo.png"),
                                                                         QStringLiteral("cid:imza1@vexa"));
        EXPECT_EQ(mail->body, QString(c.expected).replace(QStringLiteral("%SIG"), rewritten));
        EXPECT_EQ(mail->html, c.html);
        ASSERT_EQ(mail->pictures.size(), c.pictures);
        if (c.pictures) {
            EXPECT_EQ(mail->pictures[0].fileName, QStringLiteral("logo.png"));
            EXPECT_EQ(mail->pictures[0].data, QByteArray("png"));
            EXPECT_EQ(mail->pictures[0].contentId, QByteArray("imza1@vexa"));
        }
        // Two entries were added, one of them blank, so a count of 1 shows that blanks are
        // skipped.
        ASSERT_EQ(mail->attachments.size(), c.attachment ? 1 : 0);
        if (c.attachment) {
            EXPECT_EQ(mail->attachments[0].fileName, QStringLiteral("ek.pdf"));
            EXPECT_EQ(mail->attachments[0].contentType, QByteArray("application/pdf"));
        }
    }
}

TEST_P(MailPreparation, AnHtmSignatureServesWhenThereIsNoHtmlOne)
{
    write(QStringLiteral("signature.htm"), "<p>Eski</p>");
    std::optional<messaging::PendingMail> mail = prepareMail(session(), MailRequest());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->body, QStringLiteral("<br/><br/><p>Eski</p>"));
    // Both files exist from here on, and the html one has to win over the htm one.
    write(QStringLiteral("signature.html"), "<p>Yeni</p>");
    mail = prepareMail(session(), MailRequest());
    EXPECT_EQ(mail->body, QStringLiteral("<br/><br/><p>Yeni</p>"));
}

TEST_P(MailPreparation, AddressElementsGoInToOrBccAndBlanksAreSkipped)
{
    MailRequest r;
    r.recipients.add(QStringLiteral("C1"), QString(), QStringLiteral("a@example.com;b@example.com"));
    r.recipients.add(QStringLiteral("C2"), QString(), QStringLiteral("  "));
    r.recipients.add(QStringLiteral("C3"), QString(), QStringLiteral("c@example.com"));
    std::optional<messaging::PendingMail> mail = prepareMail(session(), r);
    ASSERT_TRUE(mail);
    // Elements are joined with "; " while a semicolon inside an element stays as it is. The blank
    // second element leaves no empty place between them.
    EXPECT_EQ(mail->to, QStringLiteral("a@example.com;b@example.com; c@example.com"));
    EXPECT_EQ(mail->bcc, QString());
    EXPECT_EQ(mail->codes, r.recipients.aKodlar);

    // After this change the same request goes to Bcc, which also shows that the parameter is read
    // again at each preparation.
    setParameter(QStringLiteral("MAILGIZLI"), QString());
    mail = prepareMail(session(), r);
    EXPECT_EQ(mail->to, QString());
    EXPECT_EQ(mail->bcc, QStringLiteral("a@example.com;b@example.com; c@example.com"));
}

TEST_P(MailPreparation, AnAttachmentThatCannotBeReadIsRefused)
{
    MailRequest r;
    // Nothing writes this file. The mail is refused as a whole instead of being prepared without
    // it.
    r.attachments << workFile(QStringLiteral("yok.pdf"));
    EXPECT_THROW(prepareMail(session(), r), platform::UserError);
}

VEXA_INSTANTIATE_BACKENDS(MailPreparation);

} // namespace
