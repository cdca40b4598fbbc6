/*
 * Checks how a MailMessage becomes MIME text and how a typed address list becomes addresses.
 * Composed mails are compared with golden files, which works because a fixed stamp replaces the
 * parts that would change from run to run. The refusal cases start from the same full statement
 * mail and spoil one field, so the field named in the case is what composeMime has to object to.
 */
#include "messaging/mailerror.h"
#include "messaging/mailmessage.h"
#include "tests/messaging/golden.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa::messaging;
using vexa::testing::expectGolden;

namespace {

// The zone is a plain offset of three hours, independent of the machine's own zone and of its zone
// database. With the other two values constant as well, two runs compose the same bytes.
MimeStamp fixedStamp()
{
    return {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3 * 3600)), "20240305140709.1@example.com",
            "=_vexa_test"};
}

// A valid mail that fills every address list. The refusal cases below change its entries by
// position (to[0], cc[0], bcc[0], attachments[1]), so removing or reordering entries here breaks
// them.
MailMessage statementMail()
{
    MailMessage message;
    message.from = {QStringLiteral("Öz Kasa Ltd."), QStringLiteral("kasa@example.com")};
    message.to = {{QStringLiteral("Ali Veli"), QStringLiteral("ali@example.com")},
                  {QString(), QStringLiteral("muhasebe@example.com")}};
    message.cc = {{QStringLiteral("Gül Şen"), QStringLiteral("gul@example.com")}};
    message.bcc = {{QString(), QStringLiteral("gizli@example.com")}};
    message.subject = QStringLiteral("Öz Kasa Ltd. Cari Hesap Ekstresi");
    message.body = QStringLiteral("<p>Sayın Ali Veli,</p><p>Ekstreniz ektedir.</p><img src=\"cid:logo\">");
    message.html = true;
    // The picture's last value is the name that the body's cid:logo refers to, which makes it an
    // inline picture; the PDF has none and is an ordinary attachment. The explicit size 6 counts
    // the byte 0x89, the three letters, CR and LF.
    message.attachments = {{QStringLiteral("logo.png"), "image/png", QByteArray("\x89PNG\r\n", 6), "logo"},
                           {QStringLiteral("Ekstre Şubat 2024.pdf"), "application/pdf", QByteArray(100, 'x'), {}}};
    return message;
}

} // namespace

TEST(ComposeMime, PlainTextMailMatchesItsGolden)
{
    MailMessage message;
    message.from = {QString(), QStringLiteral("kasa@example.com")};
    message.to = {{QString(), QStringLiteral("ali@example.com")}};
    message.subject = QStringLiteral("Hatırlatma: ödeme günü");
    message.body = QStringLiteral("Merhaba,\r\nyarın ödeme günüdür.\r\n");
    message.highPriority = true;
    expectGolden(QStringLiteral("plain.eml"), composeMime(message, fixedStamp()));
}

TEST(ComposeMime, HtmlWithInlinePictureAndAttachmentMatchesItsGoldenAndHidesBcc)
{
    const QByteArray mime = composeMime(statementMail(), fixedStamp());
    expectGolden(QStringLiteral("statement.eml"), mime);
    // Stated apart from the golden comparison, so that a golden file recorded anew with a leaked
    // address would still fail here.
    EXPECT_FALSE(mime.contains("gizli@example.com"));
    // Header names may be written in any case, hence the lowering; the leading CRLF limits the
    // match to the start of a line.
    EXPECT_FALSE(mime.toLower().contains("\r\nbcc:"));
}

TEST(ComposeMime, RefusesWhatWouldBreakTheHeader)
{
    // A line break in a value would start a header of its own, as in a subject that continues with
    // a Bcc line. A Bcc address is checked too, although it does not appear in the composed text.
    const std::pair<const char *, std::function<void(MailMessage &)>> cases[] = {
        {"subject with CRLF", [](MailMessage &m) { m.subject = QStringLiteral("Ekstre\r\nBcc: x@evil.com"); }},
        {"subject with LF", [](MailMessage &m) { m.subject = QStringLiteral("Ekstre\nX: y"); }},
        {"To with CRLF", [](MailMessage &m) { m.to[0].address = QStringLiteral("ali@example.com\r\nBcc: x@evil.com"); }},
        {"To name with LF", [](MailMessage &m) { m.to[0].name = QStringLiteral("Ali\nBcc: x@evil.com"); }},
        {"From with angle", [](MailMessage &m) { m.from.address = QStringLiteral("kasa@example.com>, x@evil.com"); }},
        {"Cc with blank", [](MailMessage &m) { m.cc[0].address = QStringLiteral("gul @example.com"); }},
        {"Bcc without @", [](MailMessage &m) { m.bcc[0].address = QStringLiteral("gizli"); }},
        {"file name with CR", [](MailMessage &m) { m.attachments[1].fileName = QStringLiteral("a\r.pdf"); }},
    };
    for (const auto &[name, spoil] : cases) {
        // A fresh copy per case, so that the damage of one case does not carry over to the next.
        MailMessage message = statementMail();
        spoil(message);
        try {
            composeMime(message, fixedStamp());
            // Reaching this line means composeMime accepted the value. A plain EXPECT_THROW would
            // not do, because the reason is checked as well.
            ADD_FAILURE() << name << ": built";
        } catch (const MailError &error) {
            EXPECT_EQ(error.reason(), MailError::Reason::InvalidHeader) << name;
        }
    }
}

TEST(ParseAddressList, SplitsTrimsSkipsBlanksAndRefusesBadAddresses)
{
    // Semicolon and comma both separate, and blank entries between them are dropped without an
    // error.
    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"ali@example.com;veli@example.com", {"ali@example.com", "veli@example.com"}},
        {" ali@example.com , veli@example.com ;; ", {"ali@example.com", "veli@example.com"}},
        {"", {}},
        {" ; ", {}},
    };
    for (const auto &c : cases) {
        QStringList parsed;
        for (const MailAddress &address : parseAddressList(QString::fromUtf8(c.text)))
            parsed << address.address;
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
    // One bad entry refuses the whole list: the first text holds a good address too, but nothing
    // is returned for it. Letters outside ASCII are refused in an address, unlike in a name.
    for (const char *bad : {"ali@example.com;veli", "<ali@example.com>", "ali@example.com\r\nBcc: x@evil.com",
                            "ali@@example.com", "çağrı@example.com"})
        EXPECT_THROW(parseAddressList(QString::fromUtf8(bad)), MailError) << bad;
}
