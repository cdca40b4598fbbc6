#pragma once

#include "core/http/httplimits.h"
#include "edocuments/services/earchiverecords.h"
#include "edocuments/services/soapclient.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::services {

/// The integrator's e-archive service (`IntegrationService`), SOAP 1.1,
/// document style: each request the body element named like its operation
/// holding one element per parameter, the SOAPAction the operation's name,
/// the result the element named like the operation with "Result". The
/// operations the e-archive forms call; each throws what the exchange
/// throws (core::HttpError, SoapFault, a UserError for an answer it cannot
/// read) and IntegrationServiceFault for the service's own fault. A result
/// the answer lacks is none.
class IIntegrationService
{
public:
    IIntegrationService(SoapClient client, QString faultName);

    /// The session code; empty when the answer holds none.
    QString Login(const QString &userName, const QString &password) const;
    std::optional<earchive::TransferResult> TransferSalesInvoiceFile(const QString &sessionCode,
                                                                     const earchive::EArchiveTransferFile &transferFile) const;
    std::optional<earchive::TransferQueryResult> GetTransferFileStatus(const QString &sessionCode,
                                                                       const QString &transferFileUniqueId) const;
    std::optional<earchive::EArchiveInvoiceQueryResult>
    GetSalesInvoiceStatusWithInvoiceNumber(const QString &sessionCode, const QString &invoiceNumber) const;
    std::optional<earchive::OperationResult> CancelSalesInvoiceWithInvoiceNumber(const QString &sessionCode,
                                                                                 const QDateTime &cancelledTime,
                                                                                 const QString &invoiceNumber) const;
    std::optional<earchive::DownloadResult>
    DownloadSalesInvoiceWithInvoiceNumber(const QString &sessionCode, earchive::DownloadDocumentDataTypes downloadDataType,
                                          const QString &invoiceNumber) const;

private:
    template <class T>
    T result(const QString &operation, const SoapClient::Write &write) const;

    SoapClient m_client;
    QString m_faultName;
};

/// The time-outs and answer limit of every exchange with the e-archive
/// service: the installation's (section "EArchive"), else 10 s to connect,
/// 120 s in all and 64 MB (a downloaded copy is the longest answer).
core::HttpLimits archiveLimits(const core::InstallationSettings &installation);

/// The installation's e-archive service (section "EArchive",
/// docs/edocuments.md): with `UseWSDL` false the endpoint `Addr` or, when it
/// is empty, the one the settings name (the integrator's test or production
/// endpoint); the target namespace, the fault's name, the limits, the trust
/// anchors and the e-archive account for HTTP authentication. The program
/// has no service description to read, so `UseWSDL` true is a LogicError.
/// UserError when no endpoint is set.
IIntegrationService GetIIntegrationService(core::InstallationSettings &installation, bool UseWSDL = false,
                                           const QString &Addr = QString());

} // namespace vexa::edocuments::services
