#include "core/http/httpexchange.h"

#include "core/http/httperror.h"

#include <QUrl>
#include <memory>

namespace vexa::core {

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

void initialiseCurl()
{
    // curl_global_init is not thread-safe; a function-local static is.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw HttpError(HttpError::Reason::Connection, QStringLiteral("HTTP kitaplığı başlatılamadı"));
}

size_t appendBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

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
    case HttpError::Reason::Connection:
        break;
    }
    return QStringLiteral("%1 sunucusuna bağlanılamadı: %2").arg(host, detail);
}

} // namespace

HttpAnswer httpExchange(const QString &url, const HttpTimeouts &timeouts, const std::function<void(CURL *)> &method)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    // A user's address is shown without what the URL may carry besides the host.
    const QString host = parsed.host();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || host.isEmpty())
        throw HttpError(HttpError::Reason::InvalidUrl, failureText(HttpError::Reason::InvalidUrl, host, QString()));

    initialiseCurl();
    Easy curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        throw HttpError(HttpError::Reason::Connection, QStringLiteral("HTTP kitaplığı başlatılamadı"));

    const QByteArray address = parsed.toEncoded();
    HttpAnswer answer;
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, scheme == QLatin1String("https") ? "https" : "http,https");
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.connect.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeouts.total.count()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    method(c);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        const HttpError::Reason reason = reasonOf(code);
        const QString detail = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        throw HttpError(reason, failureText(reason, host, detail));
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400)
        throw HttpError(HttpError::Reason::HttpStatus,
                        failureText(HttpError::Reason::HttpStatus, host, QString::number(status)), int(status));
    char *contentType = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType);
    answer.contentType = contentType ? QByteArray(contentType) : QByteArray();
    return answer;
}

} // namespace vexa::core
