/*
 * Logs in to the e-archive service and, within one login, uploads a single invoice package and
 * asks for its state. The transfer needs the code that ArchiveSession::open obtained, and the
 * state query needs the identifier that the transfer returned, so the steps cannot be reordered. A
 * platform::UserError does not leave these functions: it becomes an empty optional or a
 * TransferOutcome the caller can inspect.
 */
#include "edocuments/services/archivesession.h"

#include "edocuments/edocumentssettings.h"

#include "core/session/installationsettings.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;

namespace vexa::edocuments::services {

std::optional<ArchiveSession> ArchiveSession::open(core::InstallationSettings &installation)
{
    try {
        IIntegrationService service = GetIIntegrationService(installation);
        const QString code = service.Login(installation.serviceCredential(settings::ArchiveUserKey),
                                           installation.serviceCredential(settings::ArchivePasswordKey));
        // Login returns an empty string when the answer has no result element, so this one test
        // covers both a missing and a blank code. The code is trimmed only for the test and is
        // kept as received.
        if (code.trimmed().isEmpty())
            return std::nullopt;
        return ArchiveSession(std::move(service), code);
    } catch (const platform::UserError &) {
        // A fault or a transport failure (core::HttpError) alike.
        return std::nullopt;
    }
}

TransferOutcome transferArchivePackage(core::InstallationSettings &installation, const PackageTransfer &package,
                                       const QString &mail)
{
    earchive::EArchiveTransferFile file;
    file.FileNameWithExtension = package.fileName;
    file.FileDataType = earchive::TransferDocumentDataTypes::XML_INZIP;
    file.BinaryDataHash = package.md5.toUpper();
    file.BinaryData = package.zip;
    // A blank address leaves the optional unset, which is not the same as a list with no entries.
    if (const QString address = mail.trimmed(); !address.isEmpty())
        file.ReceiverMailTargetAddresses = QList<QString>{address};
    file.InvoiceTransportationType = earchive::InvoiceTransportationTypes::ELEKTRONIK;
    file.IsInvoiceCreatedAtDelivery = false;
    file.IsInternetSalesInvoice = false;

    // The result field is assigned only for a refused login and for a completed transfer. A
    // transfer that raised or was not completed keeps the default and adds, at most, a
    // description.
    TransferOutcome outcome;
    const std::optional<ArchiveSession> session = ArchiveSession::open(installation);
    if (!session) {
        outcome.result = TransferOutcome::Result::LoginRefused;
        return outcome;
    }
    std::optional<earchive::TransferResult> result;
    try {
        result = session->service().TransferSalesInvoiceFile(session->code(), file);
    } catch (const platform::UserError &e) {
        outcome.description = e.text();
        return outcome;
    }
    if (!result || !result->OperationCompleted) {
        if (result)
            outcome.description = result->Description.value_or(QString()).trimmed();
        return outcome;
    }
    outcome.result = TransferOutcome::Result::Completed;
    outcome.uuid = result->TransferFileUniqueId.value_or(QString());
    // The placeholder state is set before the query, so it stands both when the query raises and
    // when its answer holds no result. Neither case takes back the Completed set above.
    outcome.code = ArchiveStateUnknown;
    outcome.description = ArchiveStateUnknownName;
    // The package is in; a state that cannot be asked now is asked by the
    // next refresh.
    try {
        if (const auto state = session->service().GetTransferFileStatus(session->code(), outcome.uuid)) {
            outcome.code = state->StateCode;
            outcome.description = state->StateName.value_or(QString());
        }
    } catch (const platform::UserError &) {
    }
    return outcome;
}

} // namespace vexa::edocuments::services
