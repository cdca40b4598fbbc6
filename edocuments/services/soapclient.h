#pragma once

#include "core/http/httplimits.h"
#include "edocuments/services/soapreader.h"
#include "edocuments/services/soapwriter.h"

#include <QString>
#include <functional>

namespace vexa::edocuments::services {

/// The two contracts the program's SOAP services speak.
enum class SoapVersion {
    /// Envelope "http://www.w3.org/2003/05/soap-envelope"; the action is
    /// the `action` parameter of the Content-Type "application/soap+xml".
    Soap12,
    /// Envelope "http://schemas.xmlsoap.org/soap/envelope/"; the action is
    /// the SOAPAction header, the body "text/xml".
    Soap11,
};

/// The client object of one SOAP service, held by the form that calls it:
/// where the service is, its version and target namespace, the limits of
/// every exchange, the trust anchors of its certificate and the account
/// for HTTP authentication. Every message carries an account or a session,
/// so an address that is not https is refused before anything is sent;
/// the certificate and host name are always verified (core::httpExchange),
/// and no redirect is followed, lest a message go elsewhere.
///
/// A call writes one envelope in UTF-8 without a header: its body is the
/// request element, named like the operation in the target namespace, and
/// the answer's body holds the response element (the operation's name and
/// "Response"), which the caller's reader takes. A fault, with any HTTP
/// status, is thrown as SoapFault; an answer that is no envelope of the
/// version, or whose body holds another element, is a UserError.
class SoapClient
{
public:
    SoapClient(SoapVersion version, QString targetNamespace, core::HttpLimits limits);

    void setEndpoint(const QString &url) { m_endpoint = url; }
    const QString &endpoint() const { return m_endpoint; }
    const QString &targetNamespace() const { return m_namespace; }
    /// HTTP basic authentication on every call; empty texts send none.
    void setCredentials(const QString &user, const QString &password);
    /// A file of trusted certificates (PEM) in place of the system's.
    void setCaFile(const QString &path) { m_caFile = path; }

    using Write = std::function<void(SoapWriter &)>;
    using Read = std::function<void(const SoapReader &)>;
    /// Sends `operation` with the elements `write` adds and hands the
    /// response element to `read`.
    void call(const QString &operation, const QString &action, const Write &write, const Read &read) const;

private:
    QByteArray envelope(const QString &operation, const Write &write) const;
    QByteArray post(const QString &action, const QByteArray &envelope) const;
    void readAnswer(const QByteArray &answer, const QString &operation, const Read &read) const;

    SoapVersion m_version;
    QString m_namespace;
    core::HttpLimits m_limits;
    QString m_endpoint;
    QString m_user;
    QString m_password;
    QString m_caFile;
};

} // namespace vexa::edocuments::services
