/*
 * Builds a PendingMail from a MailRequest: the activity code is settled first, then the body and
 * signature, the attachments and finally the recipient line. activityOf may talk to the user, and
 * its nullopt ends the preparation with no mail, which differs from an empty code, where the mail
 * goes on without an activity. Attachment files are read completely here, so the result no longer
 * depends on them.
 */
#include "messaging/pendingmail.h"

#include "messaging/mailrequest.h"
#include "messaging/mailsignature.h"
#include "messaging/messagingparameters.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "platform/usererror.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>

namespace vexa::messaging {

namespace {

const QString WithoutActivity =
    QStringLiteral("Aktivite bilgilerinde eksik bilgi var\r\nEğer devam ederseniz aktivite kaydı oluşmayacaktır\r\n"
                   "Devam etmek istiyor musunuz?");

bool anyNonBlank(const QStringList &texts)
{
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) { return !text.trimmed().isEmpty(); });
}

/// The activity code the mail's activities get; nullopt when the user
/// chose to send nothing.
std::optional<QString> activityOf(core::Session &session, const MailRequest &request)
{
    // With activities switched off, a code given in the request is dropped as well, and nobody is
    // asked.
    if (!parameters::KeepsMailActivities.read(session))
        return QString();
    QString activity = request.activity.trimmed();
    // The question makes sense only when some account code could receive the activity; a request
    // with nothing but blank codes goes on with an empty activity.
    if (!activity.isEmpty() || !anyNonBlank(request.recipients.aKodlar))
        return activity;
    QString value;
    activity = framework::u4InputBoxLookup(QStringLiteral("Aktivite Kodu"), QStringLiteral("Aktivite kodunu giriniz"),
                                           value, QStringLiteral("L"), QStringLiteral("OKOD"),
                                           QStringLiteral("FALAN='AKTIVITE'"), QStringLiteral("OKOD"),
                                           framework::InputEntry::Required)
                   .trimmed();
    // The warning appears only after the input came back blank; the && keeps it away from a user
    // who entered a code.
    if (activity.isEmpty()
        && core::MesajGoster(WithoutActivity, QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
               != core::mesajSonucu::Evet)
        return std::nullopt;
    return activity;
}

} // namespace

MailAttachment attachmentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::UserError(QStringLiteral("Ek dosya okunamadı: %1").arg(path));
    const QFileInfo info(path);
    return {info.fileName(), QMimeDatabase().mimeTypeForFile(info).name().toLatin1(), file.readAll(), QByteArray()};
}

std::optional<PendingMail> prepareMail(core::Session &session, const MailRequest &request)
{
    // Asked before any file is read, so a user who declines causes no reading of the signature or
    // the attachments.
    const std::optional<QString> activity = activityOf(session, request);
    if (!activity)
        return std::nullopt;

    PendingMail mail;
    // Codes and addresses are copied with their blank elements, because they belong together by
    // position; only the recipient line below leaves blanks out.
    mail.codes = request.recipients.aKodlar;
    mail.addresses = request.recipients.aAdresler;
    mail.activity = *activity;
    mail.quotationNo = request.quotationNo;
    mail.projectNo = request.projectNo;
    mail.orderNo = request.orderNo;
    mail.subject = request.subject;

    const std::optional<MailSignature> signature = readSignature(session.GenelYol);
    if (!request.body.trimmed().isEmpty()) {
        // A caller's body carries the signature as plain text only.
        mail.body = request.body + (signature ? signature->plainText : QString());
        mail.html = request.format == BodyFormat::Html;
    } else if (signature) {
        // Without a body the signature's HTML becomes the whole body, whatever format the request
        // names, and its pictures come along. The two breaks leave room above it.
        mail.body = QStringLiteral("<br/><br/>") + signature->html;
        mail.html = true;
        mail.pictures = signature->pictures;
    }
    for (const QString &path : request.attachments) {
        if (path.trimmed().isEmpty())
            continue;
        mail.attachments << attachmentOf(path);
        // Reached only when there is neither a body text nor a signature: the first attachment
        // then gives the mail a single space, so its body is not empty.
        if (mail.body.isEmpty())
            mail.body = QStringLiteral(" ");
    }

    QStringList recipients;
    for (const QString &address : request.recipients.aAdresler) {
        if (!address.trimmed().isEmpty())
            recipients << address.trimmed();
    }
    (parameters::HiddenRecipients.read(session) ? mail.bcc : mail.to) =
        recipients.join(QLatin1String("; "));
    return mail;
}

} // namespace vexa::messaging
