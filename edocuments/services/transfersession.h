#pragma once

#include "edocuments/services/itransferdocumentservice.h"

#include <QByteArray>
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
    /// The document's key and ".zip": the package's name at the service.
    QString fileName;
    /// The zip holding the one XML file.
    QByteArray zip;
    /// Its MD5 digest, 32 upper-case hexadecimal digits (DosyaMD5).
    QString md5;
    /// The invoice's UUID (its XML's); none for a waybill, whose transfer
    /// carries no UUID.
    std::optional<QString> uuid;
    /// The receiver's e-document alias (the account's `EFEMAIL`); blank
    /// sends none.
    QString alias;

    /// The package of the zip file at `path`: its name, bytes and digest
    /// (DosyaByteOku, DosyaMD5; UserError when it cannot be read).
    static PackageTransfer ofFile(const QString &path, std::optional<QString> uuid, QString alias);
};

/// What the service made of a package.
struct TransferOutcome
{
    enum class Result {
        Completed,    ///< OperationCompleted true
        NotCompleted, ///< false, or the answer held no result
        LoginRefused, ///< no session: nothing was sent
    };
    Result result = Result::NotCompleted;
    /// The result's `Code`, the event's code in the log; -101, the code a
    /// failed send has always logged, when there is no result.
    int code = -101;
    /// The result's `Description` of a transfer not completed.
    QString description;
    /// A completed transfer's document: the package's UUID, else the one
    /// the result names.
    QString uuid;

    /// What the user reads of a transfer not completed: "Bağlantı
    /// yapılamadı", or "Belge aktarılamadı: " with the code and description.
    QString failureText() const;
};

/// Sends one package in a session of its own (TransferSession): its name,
/// bytes and digest, `IsDirectSend`, the UUID and alias, and the document
/// type of the installation's settings ("UblTr" unless a peer wants
/// another; an unknown one is a UserError before anything is sent). A
/// refused login and a transfer the service did not complete are outcomes;
/// the service's fault is thrown as EFaturaFault, and the exchange throws
/// what it throws (core::HttpError, SoapFault, a UserError for an answer it
/// cannot read or a setting that is not valid). Nothing here touches the
/// database or a file: the zip, the archive copy, `EFATUUID` and the log
/// row are the send form's.
TransferOutcome transferPackage(core::InstallationSettings &installation, const PackageTransfer &package);

/// Whether `registerNumber` (a tax or identity number) belongs to a
/// registered e-invoice taxpayer (`CheckIsThereCustomer` lists an entry),
/// asked in a session of its own; none when the login was refused.
std::optional<bool> isRegisteredTaxpayer(core::InstallationSettings &installation, const QString &registerNumber);

} // namespace vexa::edocuments::services
