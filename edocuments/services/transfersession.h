#pragma once

#include "edocuments/services/itransferdocumentservice.h"

#include "platform/usererror.h"

#include <QString>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::services {

/// One user action's session with the transfer service: `Login` with the
/// installation's integrator account when the action starts, the action's
/// operations under its id, and no `Logout`: the next action logs in anew.
class TransferSession
{
public:
    /// None when the service refused the login, even if its answer carried
    /// an id; the caller stops its action with its own message.
    static std::optional<TransferSession> open(core::InstallationSettings &installation);

    const ITransferDocumentService &service() const { return m_service; }
    const QString &id() const { return m_id; }

private:
    TransferSession(ITransferDocumentService service, QString id)
        : m_service(std::move(service))
        , m_id(std::move(id))
    {
    }

    ITransferDocumentService m_service;
    QString m_id;
};

/// A document's zip package for `transferPackage`.
struct PackageTransfer
{
    /// The zip holding the one XML file, named after the document's key
    /// (`FISNO` and ".zip"): the name travels as the package's.
    QString zipPath;
    /// The invoice's UUID (its XML's); none for a waybill, whose transfer
    /// carries no UUID.
    std::optional<QString> uuid;
    /// The receiver's e-document alias (the account's `EFEMAIL`); blank
    /// sends none.
    QString alias;
};

/// What the service answered to an accepted package.
struct TransferReceipt
{
    /// The package's UUID, else the one the service's result names.
    QString uuid;
    /// The result's `Code`, the event's code in the log.
    int code = 0;
};

/// The service did not complete a transfer: its `Code` and `Description`
/// (-101 and no description when its answer held no result).
class TransferFailed : public platform::UserError
{
public:
    TransferFailed(int code, const QString &description);

    int code() const { return m_code; }

private:
    int m_code;
};

/// Sends one package in a session of its own (TransferSession): the
/// file's bytes and MD5 digest, its name, `IsDirectSend`, the UUID and
/// alias, and the document type of the installation's settings ("UblTr"
/// unless a peer wants another). Returns the receipt of a completed
/// transfer. Throws UserError(messages::NoConnection) for a refused login,
/// TransferFailed when the service did not complete it, EFaturaFault for
/// the service's fault, and what the exchange throws (core::HttpError,
/// SoapFault, a UserError for an unreadable answer, a file that cannot be
/// read or a setting that is not valid). Nothing here touches the
/// database or the package.
TransferReceipt transferPackage(core::InstallationSettings &installation, const PackageTransfer &package);

} // namespace vexa::edocuments::services
