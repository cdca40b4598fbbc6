/*
 * Hands one mail to an SMTP server through libcurl and turns a failed transfer into a MailError.
 * SMTPGonder insists on a To recipient and then calls deliverMail, which checks recipients and
 * login and composes the MIME text before it sets up a connection. During the transfer libcurl
 * pulls that text through readUpload from an Upload on deliverMail's stack. A failed transfer goes
 * to failure(), which sorts the CURLcode into a reason callers can branch on.
 */
#include "messaging/smtpgonder.h"

#include "messaging/mailerror.h"
#include "messaging/mailmessage.h"

#include <QUrl>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace vexa::messaging {

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using List = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

const QString noConnection = QStringLiteral("E-Posta sunucusuna bağlanılamıyor");

struct Upload
{
    QByteArray data;
    qsizetype at = 0;
};

// libcurl calls this until it returns 0, which ends the mail. Each call continues at `at`: 10
// bytes read through a 4-byte buffer give 4, 4, 2 and then 0.
size_t readUpload(char *buffer, size_t size, size_t count, void *source)
{
    auto *upload = static_cast<Upload *>(source);
    const size_t length = qMin(size * count, size_t(upload->data.size() - upload->at));
    memcpy(buffer, upload->data.constData() + upload->at, length);
    upload->at += qsizetype(length);
    return length;
}

void initialiseCurl()
{
    // The local static runs the global initialisation once, even when threads arrive together, and
    // keeps its result: after a failure each later call throws too.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw MailError(MailError::Reason::Connection, noConnection);
}

MailError failure(CURLcode code, const QString &host, const char *detail)
{
    // The error buffer may stay empty; the generic text of the code then stands in.
    const QString why = QString::fromUtf8(detail[0] ? detail : curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return MailError(MailError::Reason::Connection, noConnection + QStringLiteral(" (%1)").arg(host));
    case CURLE_LOGIN_DENIED:
        return MailError(MailError::Reason::Login, QStringLiteral("Hatalı kullanıcı adı veya şifresi"));
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
        return MailError(MailError::Reason::Tls,
                         QStringLiteral("%1 ile güvenli bağlantı kurulamadı: %2").arg(host, why));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return MailError(MailError::Reason::Connection, QStringLiteral("%1: %2").arg(noConnection, why));
    default:
        return MailError(MailError::Reason::Refused, QStringLiteral("%1 e-postayı kabul etmedi: %2").arg(host, why));
    }
}

void appendRecipients(curl_slist *&list, const QList<MailAddress> &addresses)
{
    // curl_slist_append copies the text, so the temporary may die at once. The head goes back
    // through the reference because the first append creates it.
    for (const MailAddress &entry : addresses)
        list = curl_slist_append(list, QByteArray('<' + entry.address.toLatin1() + '>').constData());
}

} // namespace

SmtpTls smtpTlsOf(int smtpSsl)
{
    // Values other than 2 and 3, such as 0 or 1, mean a plain connection, over which deliverMail
    // refuses to log in.
    switch (smtpSsl) {
    case 2:
        return SmtpTls::StartTls;
    case 3:
        return SmtpTls::Implicit;
    default:
        return SmtpTls::None;
    }
}

int smtpPortOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 25;
    bool ok = false;
    // The range is not checked here: " 587 " gives 587, and "70000" passes through until the URL
    // check in deliverMail rejects it.
    const int port = trimmed.toInt(&ok);
    return ok ? port : 0;
}

int SMTPGonder(const SmtpAccount &account, const MailMessage &message)
{
    return SMTPGonder(account, message, MimeStamp::now(message.from.address));
}

int SMTPGonder(const SmtpAccount &account, const MailMessage &message, const MimeStamp &stamp)
{
    // Cc or Bcc recipients alone do not count here; such a mail has to go through deliverMail
    // directly.
    if (message.to.isEmpty())
        return 1;
    deliverMail(account, message, stamp);
    return 0;
}

void deliverMail(const SmtpAccount &account, const MailMessage &message, const MimeStamp &stamp)
{
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        throw MailError(MailError::Reason::Refused, QStringLiteral("E-postanın alıcısı yok."));
    if (!account.user.isEmpty() && account.tls == SmtpTls::None)
        throw MailError(MailError::Reason::Insecure,
                        QStringLiteral("Şifreli bağlantı (STARTTLS veya TLS) seçilmeden e-posta sunucusunda oturum açılmaz."));
    // Refuses a bad address or header before anything connects.
    Upload upload{composeMime(message, stamp)};

    QUrl url;
    url.setScheme(account.tls == SmtpTls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(account.host);
    url.setPort(account.port);
    // A port above 65535 makes the URL invalid, so a wrong setting ends here, before libcurl is
    // touched.
    if (!url.isValid() || account.host.trimmed().isEmpty())
        throw MailError(MailError::Reason::Connection, noConnection);

    initialiseCurl();
    Easy curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw MailError(MailError::Reason::Connection, noConnection);
    curl_slist *rawRecipients = nullptr;
    appendRecipients(rawRecipients, message.to);
    appendRecipients(rawRecipients, message.cc);
    appendRecipients(rawRecipients, message.bcc);
    // Wrapped after the last append, when the head is final. libcurl does not copy this list, so
    // it must outlive curl_easy_perform.
    const List recipients(rawRecipients, &curl_slist_free_all);

    const QByteArray address = url.toEncoded();
    const QByteArray sender = QByteArray('<' + message.from.address.toLatin1() + '>');
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on in plain text. With smtps the scheme itself brings TLS.
    if (account.tls == SmtpTls::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(account.connectTimeout.count()));
    // This limit covers the whole transfer, connecting included: by default 120 seconds in all, of
    // which connecting may take 15.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(account.totalTimeout.count()));
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        throw failure(code, account.host, errorText);
}

} // namespace vexa::messaging
