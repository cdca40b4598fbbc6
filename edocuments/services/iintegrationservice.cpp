/*
 * Turns each e-archive operation into a SOAP call with typed parameters and a typed result. The
 * public methods give their name and a function that writes their parameters to the private
 * template result, which makes the call, reads the answer and converts the service's own fault.
 * Login has to come first, because its code is the first parameter of the other operations.
 * GetIIntegrationService builds a ready client from the settings but does not log in.
 */
#include "edocuments/services/iintegrationservice.h"

#include "edocuments/edocumentssettings.h"
#include "edocuments/services/integrationservicefault.h"
#include "edocuments/services/servicemessages.h"

#include "core/session/installationsettings.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vexa::edocuments::services {

namespace {

/// The namespace the service's framework gives a service whose authors set
/// none, as for the transfer service.
const QString ArchiveNamespace = u"http://tempuri.org/"_s;
/// A downloaded copy of an invoice is the longest answer.
const core::HttpLimits ArchiveLimits{10s, 120s, qint64(64) * 1024 * 1024};

} // namespace

IIntegrationService::IIntegrationService(SoapClient client, QString faultName)
    : m_client(std::move(client))
    , m_faultName(std::move(faultName))
{
}

// T is an optional in each use below, so an answer that fills in nothing comes back empty and does
// not raise. For "Login" the element read is "LoginResult".
template <class T>
T IIntegrationService::result(const QString &operation, const SoapClient::Write &write) const
{
    T value{};
    const QByteArray name = (operation + u"Result").toUtf8();
    try {
        // The bare operation name serves as the action too, without the namespace prefix that the
        // e-shop bridge's actions have.
        m_client.call(operation, operation, write, [&](const SoapReader &response) { response(name.constData(), value); });
    } catch (const SoapFault &fault) {
        pugi::xml_document detail;
        const QByteArray &bytes = fault.detail();
        // An empty detail, or one that is not well-formed XML, skips the conversion and reaches
        // the rethrow below, so a parsing problem never hides the fault itself.
        if (!bytes.isEmpty() && detail.load_buffer(bytes.constData(), size_t(bytes.size()))) {
            const pugi::xml_node root = detail.document_element();
            // Both the local name and the namespace must match before the detail is read as the
            // service's own fault; the same name in another namespace is left alone.
            if (QString::fromUtf8(localNameOf(root)) == m_faultName && namespaceOf(root) == m_client.targetNamespace()) {
                earchive::IntegrationServiceFaultType type;
                earchive::IntegrationServiceFaultType::fields(type, SoapReader(root, QString()));
                throw IntegrationServiceFault(fault, type.FaultCode.value_or(QString()),
                                              type.FaultDescription.value_or(QString()));
            }
        }
        // Rethrows the fault that was caught, unchanged, so callers still see a SoapFault with its
        // detail.
        throw;
    }
    return value;
}

QString IIntegrationService::Login(const QString &userName, const QString &password) const
{
    // A missing result becomes an empty string, which ArchiveSession::open treats as a failed
    // login.
    return result<std::optional<QString>>(u"Login"_s,
                                          [&](SoapWriter &w) {
                                              w("userName", userName);
                                              w("password", password);
                                          })
        .value_or(QString());
}

std::optional<earchive::TransferResult>
IIntegrationService::TransferSalesInvoiceFile(const QString &sessionCode,
                                              const earchive::EArchiveTransferFile &transferFile) const
{
    return result<std::optional<earchive::TransferResult>>(u"TransferSalesInvoiceFile"_s, [&](SoapWriter &w) {
        w("sessionCode", sessionCode);
        // Wrapping the record in an optional copies it, but QByteArray is implicitly shared, so
        // the zip's bytes are not duplicated.
        w("transferFile", std::optional(transferFile));
    });
}

// Asks by the package identifier from TransferResult, whereas the three operations below find an
// invoice by its number.
std::optional<earchive::TransferQueryResult>
IIntegrationService::GetTransferFileStatus(const QString &sessionCode, const QString &transferFileUniqueId) const
{
    return result<std::optional<earchive::TransferQueryResult>>(u"GetTransferFileStatus"_s, [&](SoapWriter &w) {
        w("sessionCode", sessionCode);
        w("transferFileUniqueId", transferFileUniqueId);
    });
}

std::optional<earchive::EArchiveInvoiceQueryResult>
IIntegrationService::GetSalesInvoiceStatusWithInvoiceNumber(const QString &sessionCode, const QString &invoiceNumber) const
{
    return result<std::optional<earchive::EArchiveInvoiceQueryResult>>(u"GetSalesInvoiceStatusWithInvoiceNumber"_s,
                                                                       [&](SoapWriter &w) {
                                                                           w("sessionCode", sessionCode);
                                                                           w("invoiceNumber", invoiceNumber);
                                                                       });
}

std::optional<earchive::OperationResult>
IIntegrationService::CancelSalesInvoiceWithInvoiceNumber(const QString &sessionCode, const QDateTime &cancelledTime,
                                                         const QString &invoiceNumber) const
{
    return result<std::optional<earchive::OperationResult>>(u"CancelSalesInvoiceWithInvoiceNumber"_s, [&](SoapWriter &w) {
        w("sessionCode", sessionCode);
        // The time is the caller's and is written between the session code and the number; nothing
        // here fills in the current time.
        w("cancelledTime", cancelledTime);
        w("invoiceNumber", invoiceNumber);
    });
}

// The format is chosen per call, and the answer's DownloadFileReady says whether a copy came with
// it.
std::optional<earchive::DownloadResult>
IIntegrationService::DownloadSalesInvoiceWithInvoiceNumber(const QString &sessionCode,
                                                           earchive::DownloadDocumentDataTypes downloadDataType,
                                                           const QString &invoiceNumber) const
{
    return result<std::optional<earchive::DownloadResult>>(u"DownloadSalesInvoiceWithInvoiceNumber"_s, [&](SoapWriter &w) {
        w("sessionCode", sessionCode);
        w("downloadDataType", downloadDataType);
        w("invoiceNumber", invoiceNumber);
    });
}

core::HttpLimits archiveLimits(const core::InstallationSettings &installation)
{
    return core::readHttpLimits(installation, settings::ArchiveSection, ArchiveLimits);
}

IIntegrationService GetIIntegrationService(core::InstallationSettings &installation, bool UseWSDL, const QString &Addr)
{
    // The description is refused before any setting is read, so the outcome does not depend on the
    // installation.
    if (UseWSDL)
        throw platform::LogicError(u"GetIIntegrationService: the service is bound without its description"_s);
    // Only the address from the settings is trimmed; Addr is used as given when it is not empty.
    const QString address = Addr.isEmpty() ? installation.value(settings::ArchiveEndpoint).toString().trimmed() : Addr;
    // ArchiveSession::open catches this error, so through it a missing address looks the same as a
    // refused login.
    if (address.isEmpty())
        throw platform::UserError(messages::NoArchiveAddress);
    // The namespace chosen here also decides which faults are recognised, since result compares
    // the detail's namespace with the client's. A blank setting falls back to ArchiveNamespace.
    const QString configured = installation.value(settings::ArchiveNamespace).toString().trimmed();
    SoapClient client(SoapVersion::Soap11, configured.isEmpty() ? ArchiveNamespace : configured,
                      archiveLimits(installation));
    client.setEndpoint(address);
    client.setCaFile(installation.value(settings::ArchiveCaFile).toString().trimmed());
    // The same user and password are also sent as parameters of Login by ArchiveSession::open, so
    // both places must keep reading the same two keys.
    client.setCredentials(installation.serviceCredential(settings::ArchiveUserKey),
                          installation.serviceCredential(settings::ArchivePasswordKey));
    // This name selects the detail element that becomes an IntegrationServiceFault. If the setting
    // does not match what the service sends, its faults still arrive, but as plain SoapFaults
    // without the code and description taken out.
    return IIntegrationService(std::move(client), installation.value(settings::ArchiveFaultName).toString().trimmed());
}

} // namespace vexa::edocuments::services
