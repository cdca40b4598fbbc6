/*
 * Runs one GET through the shared exchange and passes on only the body.
 */
#include "core/http/httpget.h"

#include "core/http/httpexchange.h"

namespace vexa::core {

QByteArray HttpGet(const QString &url, const HttpLimits &limits)
{
    return httpExchange(url, limits, [](CURL *c) { curl_easy_setopt(c, CURLOPT_HTTPGET, 1L); }).body;
}

} // namespace vexa::core
