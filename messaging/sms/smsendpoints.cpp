/*
 * Reads the gateway servers and request limits from the installation's settings and builds the
 * address of a request. The servers are only trimmed when read; gatewayUrl() checks them at each
 * use, so a wrong setting shows up when a request is made.
 */
#include "messaging/sms/smsendpoints.h"

#include "core/session/installationsettings.h"
#include "messaging/messagingsettings.h"
#include "platform/usererror.h"

#include <QUrl>

namespace vexa::messaging {

namespace {

/// 127.0.0.0/8, ::1 or "localhost" (QUrl gives an IPv6 host without its
/// brackets).
bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.first() != QLatin1String("127"))
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            return false;
    }
    return true;
}

} // namespace

SmsEndpoints SmsEndpoints::read(const core::InstallationSettings &installation)
{
    SmsEndpoints endpoints;
    endpoints.mobilus = installation.value(settings::MobilusServer).toString().trimmed();
    endpoints.corvass = installation.value(settings::CorvassServer).toString().trimmed();
    // The limits already in the structure are passed as the defaults.
    endpoints.limits = core::readHttpLimits(installation, settings::SmsSection, endpoints.limits);
    return endpoints;
}

QString gatewayUrl(const QString &server, const QString &path)
{
    QString base = server.trimmed();
    if (base.isEmpty())
        throw platform::UserError(QStringLiteral("SMS sunucusunun adresi tanımlanmamış"));
    // Stops a server entered with a trailing slash from giving a double slash before the path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    // A user name or password inside the address is refused as well, even with https.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || !(secure || (scheme == QLatin1String("http") && isLoopback(url.host()))))
        throw platform::UserError(QStringLiteral("SMS sunucusunun adresi https ile başlamalıdır"));
    return url.toString();
}

} // namespace vexa::messaging
