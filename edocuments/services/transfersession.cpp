/*
 * Runs single user actions against the document-transfer service. An action opens a
 * TransferSession, which logs in and keeps the service together with the session id, then passes
 * that id to its one operation. transferPackage() builds the request from a PackageTransfer and
 * the settings and folds the answer into a TransferOutcome; isRegisteredTaxpayer() reduces a
 * directory query to yes, no or no session.
 */
#include "edocuments/services/transfersession.h"

#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/services/servicemessages.h"

#include "core/session/installationsettings.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::services {

namespace {

// The index of the matching name is the member's ordinal, so "UblTr" at 2 gives DocumentType(2).
// The match is case-sensitive, and a blank setting matches nothing and throws.
DocumentType configuredDocumentType(const core::InstallationSettings &installation)
{
    const QString configured = installation.value(settings::DocumentType).toString().trimmed();
    const auto &names = SoapEnum<DocumentType>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (configured == QLatin1String(names[i]))
            return DocumentType(i);
    }
    throw platform::UserError(messages::UnknownDocumentType + configured);
}

} // namespace

std::optional<TransferSession> TransferSession::open(core::InstallationSettings &installation)
{
    ITransferDocumentService service = GetITransferDocumentService(installation);
    const LoginResponse login = service.Login(installation.serviceCredential(settings::UserKey),
                                              installation.serviceCredential(settings::PasswordKey));
    if (!login.LoginResult)
        return std::nullopt;
    // The service is moved into the session after its last use here; an accepted login without an
    // id leaves the id empty.
    return TransferSession(std::move(service), login.sessionID.value_or(QString()));
}

PackageTransfer PackageTransfer::ofFile(const QString &path, std::optional<QString> uuid, QString alias)
{
    // Bytes and digest come from separate calls on the path, so the file must not change until
    // both are done.
    return {QFileInfo(path).fileName(), DosyaByteOku(path), DosyaMD5(path), std::move(uuid), std::move(alias)};
}

QString TransferOutcome::failureText() const
{
    // Callers check for Completed first, since that result would also get the failure text.
    if (result == Result::LoginRefused)
        return messages::NoConnection;
    return messages::TransferFailed + QString::number(code) + (description.isEmpty() ? QString() : u" "_s + description);
}

TransferOutcome transferPackage(core::InstallationSettings &installation, const PackageTransfer &package)
{
    TransferDocument document;
    document.UUID = package.uuid;
    document.FileName = package.fileName;
    document.BinaryDataArray = package.zip;
    document.BinaryDataHash = package.md5;
    // Has to stay ahead of TransferSession::open(), so that a bad setting throws before any login.
    document.DocumentType_ = configuredDocumentType(installation);
    if (!package.alias.trimmed().isEmpty())
        document.Alias = package.alias.trimmed();
    document.IsDirectSend = true;

    TransferOutcome outcome;
    const std::optional<TransferSession> session = TransferSession::open(installation);
    if (!session) {
        outcome.result = TransferOutcome::Result::LoginRefused;
        return outcome;
    }
    const std::optional<OperationResult> result = session->service().Transfer(document, session->id());
    // The outcome still has its defaults here, NotCompleted and -101.
    if (!result)
        return outcome;
    outcome.code = result->Code;
    if (!result->OperationCompleted) {
        outcome.description = result->Description.value_or(QString()).trimmed();
        return outcome;
    }
    outcome.result = TransferOutcome::Result::Completed;
    // The package's own UUID wins; a waybill, sent without one, takes the UUID the service names.
    outcome.uuid = package.uuid.value_or(result->InvoiceUUID.value_or(QString()));
    return outcome;
}

std::optional<bool> isRegisteredTaxpayer(core::InstallationSettings &installation, const QString &registerNumber)
{
    const std::optional<TransferSession> session = TransferSession::open(installation);
    if (!session)
        return std::nullopt;
    // An empty directory answer means false; callers must keep that apart from the empty optional
    // of a refused login.
    return !session->service().CheckIsThereCustomer(registerNumber, session->id()).isEmpty();
}

} // namespace vexa::edocuments::services
