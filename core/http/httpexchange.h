#pragma once

#include "core/http/httplimits.h"

#include <QByteArray>
#include <QString>
#include <curl/curl.h>
#include <functional>

namespace vexa::core {

/// The body of a successful exchange and the Content-Type it was sent with.
struct HttpAnswer
{
    QByteArray body;
    QByteArray contentType;
};

/// One synchronous HTTP exchange through libcurl, the set-up that every
/// request of the program shares: only http and https addresses with a host,
/// certificates and host names verified, redirects followed (from https only
/// to https), the time-outs kept, and no more of the answer read than its
/// limit: a longer one (announced or as it arrives) stops the transfer there
/// and fails as TooLarge. `method` adds the request's own options (method,
/// body, headers); what it points to must live until this returns. Every
/// failure throws HttpError naming the host only.
HttpAnswer httpExchange(const QString &url, const HttpLimits &limits, const std::function<void(CURL *)> &method);

} // namespace vexa::core
