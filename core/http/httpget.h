#pragma once

#include "core/http/httplimits.h"

#include <QByteArray>
#include <QString>

namespace vexa::core {

/// A synchronous HTTP GET of `url`; returns the answer's body as the server
/// sent it, for a reader that decodes it itself (an XML document names its
/// own encoding). The same checks as XmlHttpPost: only http and https,
/// certificates and host names verified, redirects followed (from https
/// only to https), the answer bounded by the limits, every failure an
/// HttpError naming the host only.
QByteArray HttpGet(const QString &url, const HttpLimits &limits = {});

} // namespace vexa::core
