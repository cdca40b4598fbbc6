#include "edocuments/services/transfersession.h"

#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/services/servicemessages.h"

#include "core/session/installationsettings.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::services {

namespace {

/// Kept for a transfer whose answer holds no result, the code the send
/// forms have always logged for a failed one.
constexpr int NotTransferred = -101;

DocumentType documentType(const core::InstallationSettings &installation)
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
    return TransferSession(std::move(service), login.sessionID.value_or(QString()));
}

TransferFailed::TransferFailed(int code, const QString &description)
    : UserError(messages::TransferFailed + QString::number(code) + (description.isEmpty() ? QString() : u" "_s + description))
    , m_code(code)
{
}

TransferReceipt transferPackage(core::InstallationSettings &installation, const PackageTransfer &package)
{
    TransferDocument document;
    document.UUID = package.uuid;
    document.FileName = QFileInfo(package.zipPath).fileName();
    document.BinaryDataArray = DosyaByteOku(package.zipPath);
    document.BinaryDataHash = DosyaMD5(package.zipPath);
    document.DocumentType_ = documentType(installation);
    if (!package.alias.trimmed().isEmpty())
        document.Alias = package.alias.trimmed();
    document.IsDirectSend = true;

    const std::optional<TransferSession> session = TransferSession::open(installation);
    if (!session)
        throw platform::UserError(messages::NoConnection);
    const std::optional<OperationResult> result = session->service().Transfer(document, session->id());
    if (!result)
        throw TransferFailed(NotTransferred, QString());
    if (!result->OperationCompleted)
        throw TransferFailed(result->Code, result->Description.value_or(QString()).trimmed());
    return {package.uuid.value_or(result->InvoiceUUID.value_or(QString())), result->Code};
}

} // namespace vexa::edocuments::services
