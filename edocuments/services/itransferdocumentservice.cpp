/*
 * Sends the transfer service's operations through a SoapClient and turns the answers into plain
 * values. An operation supplies a writer for its request elements, and `result` reads the one
 * result element that comes back; Login goes to `call` directly because its answer holds two
 * elements. Both ways end in `call`, the single place where a fault's detail becomes an
 * EFaturaFault. The session that Login returns is not stored here, so the caller hands it to each
 * later operation. The factory at the end builds the client from the installation's settings.
 */
#include "edocuments/services/itransferdocumentservice.h"

#include "edocuments/edocumentssettings.h"
#include "edocuments/services/efaturafault.h"
#include "edocuments/services/servicemessages.h"

#include "core/session/installationsettings.h"
#include "platform/usererror.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vexa::edocuments::services {

namespace {

/// The namespace the service's framework gives a service whose authors set
/// none, as the integrator's description names it.
const QString TransferNamespace = u"http://tempuri.org/"_s;
/// A package of a few hundred kilobytes each way; the taxpayer directory is
/// the longest answer.
const core::HttpLimits TransferLimits{10s, 120s, qint64(64) * 1024 * 1024};

template <class T>
constexpr bool IsSoapArray = false;
// Matches only a list inside an optional. A bare QList as result type would be read as a single
// element, so the operations ask for optional lists and unwrap them afterwards.
template <class T>
constexpr bool IsSoapArray<std::optional<QList<T>>> = true;

} // namespace

ITransferDocumentService::ITransferDocumentService(SoapClient client)
    : m_client(std::move(client))
{
}

// The operation's name serves both as the request element and as the action. Only SoapFault is
// examined here; other exceptions, such as core::HttpError, reach the caller unchanged.
void ITransferDocumentService::call(const QString &operation, const SoapClient::Write &write,
                                    const SoapClient::Read &read) const
{
    try {
        m_client.call(operation, operation, write, read);
    } catch (const SoapFault &fault) {
        pugi::xml_document detail;
        const QByteArray &bytes = fault.detail();
        // A fault without a detail, or with one that does not parse, keeps its general form and is
        // rethrown below.
        if (!bytes.isEmpty() && detail.load_buffer(bytes.constData(), size_t(bytes.size()))) {
            const pugi::xml_node root = detail.document_element();
            // Name and namespace must both match, so a detail of another kind is not read as the
            // service's own fault. The namespace compared is the one the requests are sent in.
            if (localNameOf(root) == "EFaturaFault" && namespaceOf(root) == m_client.targetNamespace()) {
                ServiceFaultType type;
                // The fault's members are looked up without a namespace, although their root
                // element is in the target namespace.
                ServiceFaultType::fields(type, SoapReader(root, QString()));
                throw EFaturaFault(fault, type.Code, type.Message_.value_or(QString()));
            }
        }
        throw;
    }
}

// `item` names the entries of an array and is used only when T is an optional list; such callers
// must pass it, as the default is null. For example, GetUnReadInvoiceUUIdList reads
// GetUnReadInvoiceUUIdListResult with "string" as the name of its entries.
template <class T>
T ITransferDocumentService::result(const QString &operation, const SoapClient::Write &write, const char *item) const
{
    T value{};
    const QByteArray name = (operation + u"Result").toUtf8();
    call(operation, write, [&](const SoapReader &response) {
        // The choice is made at compile time: the branch not taken is discarded, so the reading
        // with an item name need not exist for a bool or a single record.
        if constexpr (IsSoapArray<T>) {
            response(name.constData(), value, item);
        } else {
            response(name.constData(), value);
        }
    });
    return value;
}

LoginResponse ITransferDocumentService::Login(const QString &userName, const QString &password) const
{
    LoginResponse response;
    // Both lambdas capture by reference, which holds because the exchange is over, and `response`
    // filled, when `call` returns.
    call(
        u"Login"_s,
        [&](SoapWriter &w) {
            w("userName", userName);
            w("password", password);
        },
        [&](const SoapReader &r) {
            r("LoginResult", response.LoginResult);
            r("sessionID", response.sessionID);
        });
    return response;
}

std::optional<OperationResult> ITransferDocumentService::Transfer(const TransferDocument &document,
                                                                 const QString &sessionId) const
{
    return result<std::optional<OperationResult>>(u"Transfer"_s, [&](SoapWriter &w) {
        w("document", std::optional<TransferDocument>(document));
        w("sessionId", sessionId);
    });
}

std::optional<InvoiceStatusData> ITransferDocumentService::GetInvoiceStatus(const QString &invoiceUUID,
                                                                           const QString &sessionId) const
{
    return result<std::optional<InvoiceStatusData>>(u"GetInvoiceStatus"_s, [&](SoapWriter &w) {
        w("invoiceUUID", invoiceUUID);
        w("sessionId", sessionId);
    });
}

std::optional<DespatchStatusData> ITransferDocumentService::GetDespatchStatus(const QString &despatchUUID,
                                                                             const QString &sessionId) const
{
    return result<std::optional<DespatchStatusData>>(u"GetDespatchStatus"_s, [&](SoapWriter &w) {
        w("despatchUUID", despatchUUID);
        w("sessionId", sessionId);
    });
}

namespace {

// Captures copies, since the returned function runs after this one has returned and must not
// depend on the lifetime of its reference parameters.
SoapClient::Write uuidRequest(const QString &UUID, const QString &sessionId)
{
    return [UUID, sessionId](SoapWriter &w) {
        w("UUID", UUID);
        w("sessionId", sessionId);
    };
}

SoapClient::Write sessionRequest(const QString &sessionId)
{
    return [sessionId](SoapWriter &w) { w("sessionId", sessionId); };
}

// From here on the caller can't tell an absent array from an empty one.
QStringList textList(const std::optional<QList<QString>> &items)
{
    return items.value_or(QStringList());
}

template <class T>
QList<T> recordList(const std::optional<QList<T>> &items)
{
    return items.value_or(QList<T>());
}

} // namespace

std::optional<XmlContent> ITransferDocumentService::ReceiveInvoiceContent(const QString &UUID,
                                                                         const QString &sessionId) const
{
    return result<std::optional<XmlContent>>(u"ReceiveInvoiceContent"_s, uuidRequest(UUID, sessionId));
}

// The value starts as false, so true comes only from the answer's ReceiveInvoiceContentDoneResult
// element. ReceiveInvoiceContent does not call this; it is a separate step for the caller.
bool ITransferDocumentService::ReceiveInvoiceContentDone(const QString &UUID, const QString &sessionId) const
{
    return result<bool>(u"ReceiveInvoiceContentDone"_s, uuidRequest(UUID, sessionId));
}

std::optional<XmlContent> ITransferDocumentService::ReceiveDespatchContent(const QString &UUID,
                                                                          const QString &sessionId) const
{
    return result<std::optional<XmlContent>>(u"ReceiveDespatchContent"_s, uuidRequest(UUID, sessionId));
}

bool ITransferDocumentService::ReceiveDespatchContentDone(const QString &UUID, const QString &sessionId) const
{
    return result<bool>(u"ReceiveDespatchContentDone"_s, uuidRequest(UUID, sessionId));
}

QStringList ITransferDocumentService::GetUnReadInvoiceUUIdList(const QString &sessionId) const
{
    return textList(result<std::optional<QList<QString>>>(u"GetUnReadInvoiceUUIdList"_s, sessionRequest(sessionId), "string"));
}

QStringList ITransferDocumentService::GetUnReadDespatchUUIdList(const QString &sessionId) const
{
    return textList(result<std::optional<QList<QString>>>(u"GetUnReadDespatchUUIdList"_s, sessionRequest(sessionId), "string"));
}

QStringList ITransferDocumentService::GetWaitApproveInvoiceUUIdList(const QString &sessionId) const
{
    return textList(
        result<std::optional<QList<QString>>>(u"GetWaitApproveInvoiceUUIdList"_s, sessionRequest(sessionId), "string"));
}

QStringList ITransferDocumentService::GetWaitApproveDespatchUUIdList(const QString &sessionId) const
{
    return textList(
        result<std::optional<QList<QString>>>(u"GetWaitApproveDespatchUUIdList"_s, sessionRequest(sessionId), "string"));
}

QList<OperationResult> ITransferDocumentService::SetInvoiceResponse(const QList<InvoiceResponseData> &invoiceUUIdList,
                                                                    const QString &sessionId) const
{
    return recordList(result<std::optional<QList<OperationResult>>>(
        u"SetInvoiceResponse"_s,
        [&](SoapWriter &w) {
            // The list is wrapped even when it has no entries, so the writer gets a present but
            // empty array and not an absent one.
            w("invoiceUUIdList", std::optional(invoiceUUIdList), "InvoiceResponseData");
            w("sessionId", sessionId);
        },
        "OperationResult"));
}

QList<CustomerData> ITransferDocumentService::GetAllCustomerList(const QString &sessionId) const
{
    return recordList(result<std::optional<QList<CustomerData>>>(u"GetAllCustomerList"_s, sessionRequest(sessionId), "CustomerData"));
}

QList<CustomerData> ITransferDocumentService::CheckIsThereCustomer(const QString &customerRegisterNumber,
                                                                   const QString &sessionId) const
{
    return recordList(result<std::optional<QList<CustomerData>>>(
        u"CheckIsThereCustomer"_s,
        [&](SoapWriter &w) {
            w("customerRegisterNumber", customerRegisterNumber);
            w("sessionId", sessionId);
        },
        "CustomerData"));
}

core::HttpLimits transferLimits(const core::InstallationSettings &installation)
{
    return core::readHttpLimits(installation, settings::TransferSection, TransferLimits);
}

ITransferDocumentService GetITransferDocumentService(core::InstallationSettings &installation, const QString &Addr)
{
    // A given address wins over the setting and is used as it stands; only the setting is trimmed,
    // so a setting of blanks counts as not set.
    const QString address = Addr.isEmpty() ? installation.value(settings::TransferEndpoint).toString().trimmed() : Addr;
    if (address.isEmpty())
        throw platform::UserError(messages::NoServiceAddress);
    // This namespace goes into the requests and is also demanded of the response element and of
    // the EFaturaFault detail, so a wrong setting makes good answers unreadable as well.
    const QString configured = installation.value(settings::ServiceNamespace).toString().trimmed();
    SoapClient client(SoapVersion::Soap12, configured.isEmpty() ? TransferNamespace : configured,
                      transferLimits(installation));
    client.setEndpoint(address);
    client.setCaFile(installation.value(settings::TransferCaFile).toString().trimmed());
    client.setCredentials(installation.serviceCredential(settings::UserKey),
                          installation.serviceCredential(settings::PasswordKey));
    return ITransferDocumentService(std::move(client));
}

} // namespace vexa::edocuments::services
