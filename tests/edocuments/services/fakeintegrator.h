#pragma once

#include "tests/support/loopbackhttp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

namespace vexa::core {
class InstallationSettings;
}

namespace vexa::testing {

/// The integrator's document-transfer service as the tests meet it: SOAP
/// 1.2 over TLS on 127.0.0.1 (the test certificate, which the client trusts
/// through the CA file setting), HTTP basic authentication with one
/// account, `Login` handing out sessions that every later request must
/// carry, and `Transfer` checking the package's digest. It answers the way
/// the service's framework writes (prefixes of its own, an instance
/// namespace, faults with status 500), so that nothing passes because
/// client and fake share a writer. Operations without an answer of their
/// own here answer what `answer` set, or a fault. A library, so that the
/// send forms' tests meet the same integrator.
class FakeIntegrator
{
public:
    static constexpr const char *Namespace = "http://tempuri.org/";
    static constexpr const char *User = "vexa.test";
    static constexpr const char *Password = "Gizli:Şifre&<1>";

    enum class Transfers {
        Accepted,  ///< OperationCompleted true, Code 1
        Refused,   ///< OperationCompleted false, Code -2 and a description
        Faulted,   ///< an EFaturaFault with status 500
        NoResult,  ///< a response without TransferResult
    };

    /// The e-archive service's account and the name of its fault.
    static constexpr const char *ArchiveUser = "vexa.arsiv";
    static constexpr const char *ArchivePassword = "Arşiv:Şifre&<2>";
    static constexpr const char *ArchiveFault = "IntegrationServiceFault";

    FakeIntegrator();
    ~FakeIntegrator();

    /// "https://127.0.0.1:port/TransferDocumentService.svc".
    QString endpoint() const;
    /// The certificate file a client must trust to reach it.
    static QString caFile();
    /// Points the installation's transfer service here (section "EInvoice":
    /// the endpoint, the certificate, limits of 5 and 10 seconds and 1 MB)
    /// with the integrator's account.
    void serve(core::InstallationSettings &installation) const;

    void refuseLogins(bool refuse);
    void setTransfers(Transfers transfers);
    /// The content of `operation`'s response element from now on.
    void answer(const QByteArray &operation, const QByteArray &content);
    /// The answer to each request of `operation` from now on, made from the
    /// request's body: the content of the response element, or a whole
    /// HTTP answer when it starts with "HTTP/" (a fault, say). Called with
    /// the integrator's lock held, one request at a time.
    using Answerer = std::function<QByteArray(const QByteArray &body)>;
    void answerWith(const QByteArray &operation, Answerer answerer);
    /// A fault of the service (EFaturaFault with status 500), as a whole
    /// answer for an Answerer.
    static QByteArray faultAnswer(int code, const QByteArray &message, const QByteArray &reason);

    /// The e-archive service (`IntegrationService`) on the same server,
    /// "https://127.0.0.1:port/IntegrationService.svc": SOAP 1.1 with the
    /// SOAPAction header, HTTP basic authentication with the e-archive
    /// account, `Login` answering a session code that every later request
    /// must carry as `sessionCode`, `TransferSalesInvoiceFile` accepting a
    /// package whose `BinaryDataHash` is its MD5 (the identifier
    /// "PAKET-<n>") and refusing one whose digest is not. Its other
    /// operations answer what `answer` or `answerWith` set for them, or a
    /// fault; `refuseLogins` refuses its logins too, with a fault.
    QString archiveEndpoint() const;
    /// Points the installation's e-archive service here (section
    /// "EArchive", as `serve` does the transfer service's) with the
    /// e-archive account.
    void serveArchive(core::InstallationSettings &installation) const;
    /// A fault of the e-archive service (its detail `ArchiveFault`), as a
    /// whole answer for an Answerer.
    static QByteArray archiveFaultAnswer(const QByteArray &code, const QByteArray &description, const QByteArray &reason);
    /// The bodies of the e-archive service's requests of `operation`, in order.
    QByteArrayList archiveBodies(const QByteArray &operation) const;

    QList<LoopbackHttp::Request> requests() const;
    /// The bodies of the requests of `operation`, in order.
    QByteArrayList bodies(const QByteArray &operation) const;

private:
    QByteArray respond(const LoopbackHttp::Request &request);
    QByteArray respondArchive(const LoopbackHttp::Request &request);

    mutable QMutex m_mutex;
    bool m_refuseLogins = false;
    Transfers m_transfers = Transfers::Accepted;
    QHash<QByteArray, QByteArray> m_answers;
    QHash<QByteArray, Answerer> m_answerers;
    QList<QByteArray> m_sessions;
    QList<QByteArray> m_archiveSessions;
    int m_packages = 0;
    std::unique_ptr<LoopbackHttp> m_server;
};

} // namespace vexa::testing
