#pragma once

#include "core/http/httplimits.h"

#include <QString>

namespace vexa::core {

/// A synchronous HTTP POST of `body` (sent as UTF-8 text) to `url`; returns
/// the answer's body, decoded by the charset the answer names (UTF-8 when it
/// names none). Only http and https; certificates and host names are
/// verified; redirects are followed (from https only to https).
///
/// Every failure throws HttpError with its reason: an invalid address, no
/// connection, a TLS failure, a time-out, a status of 400 or more, an
/// answer longer than the limit. An empty answer of a successful exchange
/// is an empty text.
QString XmlHttpPost(const QString &url, const QString &body, const HttpLimits &limits = {});

} // namespace vexa::core
