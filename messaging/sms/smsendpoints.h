#pragma once

#include "core/http/httplimits.h"

#include <QString>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::messaging {

/// Where the HTTP gateways are reached, from the installation's settings
/// (section "Sms"): each gateway's server (`MobilusServer`,
/// `CorvassServer`: scheme, host and port, the request's path is the
/// gateway's own) and the limits of every request (core::readHttpLimits:
/// 10 and 30 seconds and 1 MB of answer when unset; a gateway answers in a
/// few lines, a delivery report in one line per number).
struct SmsEndpoints
{
    QString mobilus;
    QString corvass;
    core::HttpLimits limits{std::chrono::seconds(10), std::chrono::seconds(30), 1024 * 1024};

    static SmsEndpoints read(const core::InstallationSettings &installation);
};

/// The address a request goes to: `server` followed by `path`. Credentials
/// travel in the body, so the server must be https; plain http is taken
/// only for a loopback address. Throws UserError for a server that is not
/// set or not such an address.
QString gatewayUrl(const QString &server, const QString &path);

} // namespace vexa::messaging
