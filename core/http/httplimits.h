#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>

namespace vexa::core {

class InstallationSettings;

/// How far an HTTP exchange may go: how long it may take to connect (name
/// look-up, TCP and TLS handshakes) and in all, and how many bytes of
/// answer it reads. The defaults serve a peer that has no settings of its
/// own; each kind of peer (rates, SMS gateways) has its own in the
/// installation's settings.
struct HttpLimits
{
    std::chrono::milliseconds connect{10000};
    std::chrono::milliseconds total{60000};
    qint64 answerBytes = 16 * 1024 * 1024;
};

/// `defaults` with what section `group` of the installation's settings
/// sets (the peer's subsystem names its section): `ConnectTimeout` and
/// `TotalTimeout` in seconds, `MaxAnswerKB` in kilobytes of 1024 bytes. A
/// missing or unreadable value, or one not above 0, keeps the default.
HttpLimits readHttpLimits(const InstallationSettings &settings, const QString &group, HttpLimits defaults);

/// Writes `limits` into section `group` in the units readHttpLimits reads.
void writeHttpLimits(InstallationSettings &settings, const QString &group, const HttpLimits &limits);

} // namespace vexa::core
