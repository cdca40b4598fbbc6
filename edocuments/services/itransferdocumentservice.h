#pragma once

#include "core/http/httplimits.h"
#include "edocuments/services/soapclient.h"
#include "edocuments/services/transferrecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::edocuments::services {

/// `Login`'s answer: the session is `sessionID`, and only when
/// `LoginResult` is true.
struct LoginResponse
{
    bool LoginResult = false;
    std::optional<QString> sessionID;
};

/// The integrator's document-transfer service (`TransferDocumentService`),
/// SOAP 1.2, each request the body element named like its operation, the
/// action the operation's name: the operations the send forms, the status
/// lists, the incoming documents and the taxpayer list call, with the wire
/// names as the service spells them ("UUId" in some operations, `sessionID`
/// in Login's answer, `sessionId` in every request). Each operation throws
/// what the exchange throws (core::HttpError, SoapFault, a UserError for an
/// answer it cannot read) and EFaturaFault for the service's own fault.
/// A list whose array is absent or empty is an empty list.
class ITransferDocumentService
{
public:
    explicit ITransferDocumentService(SoapClient client);

    /// Both elements are written, empty or not.
    LoginResponse Login(const QString &userName, const QString &password) const;
    std::optional<OperationResult> Transfer(const TransferDocument &document, const QString &sessionId) const;
    std::optional<InvoiceStatusData> GetInvoiceStatus(const QString &invoiceUUID, const QString &sessionId) const;
    std::optional<DespatchStatusData> GetDespatchStatus(const QString &despatchUUID, const QString &sessionId) const;
    /// The received document's root element as a document of its own.
    std::optional<XmlContent> ReceiveInvoiceContent(const QString &UUID, const QString &sessionId) const;
    bool ReceiveInvoiceContentDone(const QString &UUID, const QString &sessionId) const;
    std::optional<XmlContent> ReceiveDespatchContent(const QString &UUID, const QString &sessionId) const;
    bool ReceiveDespatchContentDone(const QString &UUID, const QString &sessionId) const;
    QStringList GetUnReadInvoiceUUIdList(const QString &sessionId) const;
    QStringList GetUnReadDespatchUUIdList(const QString &sessionId) const;
    QStringList GetWaitApproveInvoiceUUIdList(const QString &sessionId) const;
    QList<OperationResult> SetInvoiceResponse(const QList<InvoiceResponseData> &invoiceUUIdList,
                                              const QString &sessionId) const;
    QStringList GetWaitApproveDespatchUUIdList(const QString &sessionId) const;
    QList<CustomerData> GetAllCustomerList(const QString &sessionId) const;
    QList<CustomerData> CheckIsThereCustomer(const QString &customerRegisterNumber, const QString &sessionId) const;

private:
    /// The operation's one result element, `operation` + "Result".
    template <class T>
    T result(const QString &operation, const SoapClient::Write &write, const char *item = nullptr) const;
    void call(const QString &operation, const SoapClient::Write &write, const SoapClient::Read &read) const;

    SoapClient m_client;
};

/// The time-outs and answer limit of every exchange with the transfer
/// service: the installation's (section "EInvoice"), else 10 s to connect,
/// 120 s in all and 64 MB.
core::HttpLimits transferLimits(const core::InstallationSettings &installation);

/// The installation's transfer service (section "EInvoice",
/// docs/edocuments.md): the endpoint `Addr` or, when it is empty, the one
/// the settings name (the integrator's test or production endpoint), the
/// target namespace, the limits, the trust anchors and the integrator
/// account for HTTP authentication. UserError when no endpoint is set.
ITransferDocumentService GetITransferDocumentService(core::InstallationSettings &installation,
                                                     const QString &Addr = QString());

} // namespace vexa::edocuments::services
