#include "core/http/xmlhttppost.h"

#include "core/http/httpexchange.h"

#include <QByteArrayList>
#include <QStringDecoder>
#include <memory>

namespace vexa::core {

namespace {

using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

/// The answer's text in the charset its Content-Type names.
QString decodeAnswer(const QByteArray &bytes, const char *contentType)
{
    QByteArray charset;
    for (const QByteArray &part : QByteArray(contentType).split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed().replace('"', QByteArray());
    }
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

} // namespace

QString XmlHttpPost(const QString &url, const QString &body, const HttpLimits &limits)
{
    const QByteArray payload = body.toUtf8();
    // The body's type as the XML HTTP object sent a text; "Expect:" turns
    // off the 100-continue round trip, which some gateways never answer.
    Headers headers(curl_slist_append(nullptr, "Content-Type: text/plain; charset=UTF-8"), &curl_slist_free_all);
    curl_slist_append(headers.get(), "Expect:"); // appends in place to a non-empty list

    const HttpAnswer answer = httpExchange(url, limits, [&](CURL *c) {
        curl_easy_setopt(c, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, payload.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(payload.size()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    });
    return decodeAnswer(answer.body, answer.contentType.constData());
}

} // namespace vexa::core
