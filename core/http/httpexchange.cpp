/*
 * Runs one libcurl transfer from start to finish on the calling thread. httpExchange checks the
 * address, makes a fresh handle, sets the shared options and lets the caller's function add its
 * own; the transfer then feeds appendBody, which gathers the answer in a local Body. A failure
 * becomes an HttpError, with reasonOf sorting libcurl's codes and failureText wording the message.
 */
#include "core/http/httpexchange.h"

#include "core/http/httperror.h"

#include <QLocale>
#include <QUrl>
#include <memory>

namespace vexa::core {

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// The result is kept for the life of the process, so after a failed start each later call throws
// again without a new try.
void initialiseCurl()
{
    // curl_global_init is not thread-safe; a function-local static is.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw HttpError(HttpError::Reason::Connection, QStringLiteral("HTTP kitaplığı başlatılamadı"));
}

/// The answer's body as it arrives, never longer than its limit.
struct Body
{
    QByteArray bytes;
    qint64 limit;
    // Tells this stop apart from other write errors: libcurl reports both with the same code,
    // which reasonOf would sort under Connection.
    bool overLimit = false;
};

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    auto *body = static_cast<Body *>(target);
    const size_t length = size * count;
    // Compares with the room left: at a limit of 10 with 8 bytes held, a piece of 2 still fits and
    // one of 4 is refused whole.
    if (qint64(length) > body->limit - body->bytes.size()) {
        // A short count makes libcurl stop the transfer: nothing past the limit is read.
        body->overLimit = true;
        return 0;
    }
    body->bytes.append(data, qsizetype(length));
    return length;
}

// A redirect to a scheme that is not allowed also arrives as CURLE_UNSUPPORTED_PROTOCOL and so
// counts as InvalidUrl. The default takes the rest, from a failed name look-up to too many
// redirects.
HttpError::Reason reasonOf(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::Reason::InvalidUrl;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Reason::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpError::Reason::Tls;
    default:
        return HttpError::Reason::Connection;
    }
}

// What detail holds depends on the reason: libcurl's message, the status number or the byte limit.
// InvalidUrl and Timeout leave it out.
QString failureText(HttpError::Reason reason, const QString &host, const QString &detail)
{
    switch (reason) {
    case HttpError::Reason::InvalidUrl:
        return QStringLiteral("Geçersiz HTTP adresi");
    case HttpError::Reason::Timeout:
        return QStringLiteral("%1 zamanında yanıt vermedi").arg(host);
    case HttpError::Reason::Tls:
        return QStringLiteral("%1 ile güvenli bağlantı kurulamadı: %2").arg(host, detail);
    case HttpError::Reason::HttpStatus:
        return QStringLiteral("%1 hata bildirdi: HTTP %2").arg(host, detail);
    case HttpError::Reason::TooLarge:
        return QStringLiteral("%1 sunucusunun yanıtı izin verilen boyutu aştı (en çok %2 bayt)").arg(host, detail);
    case HttpError::Reason::Connection:
        break;
    }
    return QStringLiteral("%1 sunucusuna bağlanılamadı: %2").arg(host, detail);
}

} // namespace

HttpAnswer httpExchange(const QString &url, const HttpLimits &limits, const std::function<void(CURL *)> &method)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    // A user's address is shown without what the URL may carry besides the host.
    const QString host = parsed.host();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || host.isEmpty())
        throw HttpError(HttpError::Reason::InvalidUrl, failureText(HttpError::Reason::InvalidUrl, host, QString()));

    // Has to come before curl_easy_init, which would otherwise run the global set-up itself.
    initialiseCurl();
    Easy curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw HttpError(HttpError::Reason::Connection, QStringLiteral("HTTP kitaplığı başlatılamadı"));

    const QByteArray address = parsed.toEncoded();
    Body body{QByteArray(), limits.answerBytes};
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, scheme == QLatin1String("https") ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connect.count()));
    // Counts from the start and includes connecting: with the default limits, a connection made
    // after 9 of its 10 seconds leaves 51 of the 60.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(limits.total.count()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // An answer announcing a longer body fails before any of it is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.answerBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Called last, so an option the caller sets again replaces the shared one.
    method(c);

    const CURLcode code = curl_easy_perform(c);
    // Announced or as it arrived, a longer answer is one failure.
    if (body.overLimit || code == CURLE_FILESIZE_EXCEEDED)
        throw HttpError(HttpError::Reason::TooLarge,
                        failureText(HttpError::Reason::TooLarge, host, QLocale(QLocale::Turkish).toString(body.limit)));
    if (code != CURLE_OK) {
        const HttpError::Reason reason = reasonOf(code);
        // The buffer starts zeroed, so an empty first character means libcurl left no message of
        // its own.
        const QString detail = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        throw HttpError(reason, failureText(reason, host, detail));
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts an error status as a finished transfer, so it is tested here; after redirects
    // it is the last answer's.
    if (status >= 400)
        throw HttpError(HttpError::Reason::HttpStatus,
                        failureText(HttpError::Reason::HttpStatus, host, QString::number(status)), int(status),
                        body.bytes);
    char *contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    // contentType points into memory of the handle, so it is copied before the handle is released
    // on return. It is null when the server sent no such header.
    return {body.bytes, contentType ? QByteArray(contentType) : QByteArray()};
}

} // namespace vexa::core
