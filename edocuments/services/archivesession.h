#pragma once

#include "edocuments/services/iintegrationservice.h"
#include "edocuments/services/transfersession.h"

#include <QString>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::services {

/// The state logged for an e-archive invoice whose package was accepted
/// but whose state could not be asked at once: none of the integrator's
/// codes, so that the next refresh of the outgoing list logs the state it
/// finds in its place.
inline constexpr int ArchiveStateUnknown = -100;
inline const QString ArchiveStateUnknownName = QStringLiteral("Durum bilinmiyor");

/// One user action's session with the e-archive service: `Login` with the
/// installation's e-archive account when the action starts, the action's
/// operations under its session code, and no `Logout`: the next action
/// logs in anew.
class ArchiveSession
{
public:
    /// None when the login failed (a fault, a transport failure, an answer
    /// without a code): the caller says "Bağlantı yapılamadı" and stops.
    static std::optional<ArchiveSession> open(core::InstallationSettings &installation);

    const IIntegrationService &service() const { return m_service; }
    const QString &code() const { return m_code; }

private:
    ArchiveSession(IIntegrationService service, QString code)
        : m_service(std::move(service))
        , m_code(std::move(code))
    {
    }

    IIntegrationService m_service;
    QString m_code;
};

/// Sends one e-archive invoice's zip package in a session of its own: its
/// name, bytes and upper-case MD5 digest (`package.uuid` and
/// `package.alias` are not used), "XML_INZIP", "ELEKTRONIK", both Booleans
/// false, and `mail` as the one receiver address when it is not blank. A
/// completed transfer's outcome holds the package's `TransferFileUniqueId`
/// as `uuid` and, as `code`, the state GetTransferFileStatus answers at
/// once, or ArchiveStateUnknown when that query fails, and as
/// `description` that state's name. A refused login, a
/// transfer not completed or one that raised are outcomes (code -101, the
/// description or the error's text). Nothing here touches the database or
/// a file.
TransferOutcome transferArchivePackage(core::InstallationSettings &installation, const PackageTransfer &package,
                                       const QString &mail);

} // namespace vexa::edocuments::services
