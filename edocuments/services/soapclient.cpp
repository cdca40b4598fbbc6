/*
 * Carries one SOAP call from the caller's writer to the caller's reader. `call` builds the
 * envelope in memory, posts it with libcurl and checks the answer down to the response element
 * before the reader sees it. The same fault parsing serves an HTTP error status and a successful
 * one, so callers get SoapFault either way. The version given at construction governs the
 * envelope's namespace, the HTTP headers and the shape of a fault, and the endpoint has to be set
 * before the first call.
 */
#include "edocuments/services/soapclient.h"

#include "edocuments/services/servicemessages.h"
#include "edocuments/services/soapfault.h"

#include "core/http/httperror.h"
#include "core/http/httpexchange.h"
#include "platform/usererror.h"

#include <QByteArrayList>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

namespace vexa::edocuments::services {

namespace {

using SoapHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

const char *envelopeNamespace(SoapVersion version)
{
    return version == SoapVersion::Soap12 ? "http://www.w3.org/2003/05/soap-envelope"
                                          : "http://schemas.xmlsoap.org/soap/envelope/";
}

// Gives an empty text for an empty node, so the nested lookups of a fault need no checks of their
// own.
QString trimmedText(pugi::xml_node element)
{
    return QString::fromUtf8(element.child_value()).trimmed();
}

/// The answer's Body, or an empty node when it is no envelope of `version`.
pugi::xml_node bodyOf(const pugi::xml_document &answer, SoapVersion version)
{
    const QString soap = QLatin1String(envelopeNamespace(version));
    const pugi::xml_node envelope = answer.document_element();
    if (localNameOf(envelope) != "Envelope" || namespaceOf(envelope) != soap)
        return pugi::xml_node();
    return childElement(envelope, soap, "Body");
}

bool parseAnswer(pugi::xml_document &document, const QByteArray &bytes)
{
    // pugixml reads no DTD and substitutes only the predefined entities.
    return bool(document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto));
}

/// Throws the fault `body` holds; returns when it holds none.
void throwFault(pugi::xml_node body, SoapVersion version)
{
    const QString soap = QLatin1String(envelopeNamespace(version));
    const pugi::xml_node fault = childElement(body, soap, "Fault");
    if (!fault)
        return;
    QString code;
    QString reason;
    pugi::xml_node detail;
    if (version == SoapVersion::Soap12) {
        code = trimmedText(childElement(childElement(fault, soap, "Code"), soap, "Value"));
        reason = trimmedText(childElement(childElement(fault, soap, "Reason"), soap, "Text"));
        detail = childElement(fault, soap, "Detail");
    } else {
        code = trimmedText(childElement(fault, QString(), "faultcode"));
        reason = trimmedText(childElement(fault, QString(), "faultstring"));
        detail = childElement(fault, QString(), "detail");
    }
    // Text directly inside the detail is passed over. With no element there, the fault gets empty
    // bytes, which stand for no detail.
    const pugi::xml_node content = detail.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    throw SoapFault(code, reason, content ? ownDocument(content) : QByteArray());
}

} // namespace

SoapClient::SoapClient(SoapVersion version, QString targetNamespace, core::HttpLimits limits)
    : m_version(version)
    , m_namespace(std::move(targetNamespace))
    , m_limits(limits)
{
}

void SoapClient::setCredentials(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

QByteArray SoapClient::envelope(const QString &operation, const Write &write) const
{
    pugi::xml_document document;
    pugi::xml_node envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap").set_value(envelopeNamespace(m_version));
    pugi::xml_node request = envelope.append_child("soap:Body").append_child(operation.toUtf8().constData());
    // The namespace is declared as the default one, so elements added below without a prefix
    // belong to it too.
    request.append_attribute("xmlns").set_value(m_namespace.toUtf8().constData());
    SoapWriter writer(request);
    write(writer);
    return R"(<?xml version="1.0" encoding="utf-8"?>)" + xmlBytes(document);
}

void SoapClient::call(const QString &operation, const QString &action, const Write &write, const Read &read) const
{
    readAnswer(post(action, envelope(operation, write)), operation, read);
}

QByteArray SoapClient::post(const QString &action, const QByteArray &envelope) const
{
    const QUrl url(m_endpoint);
    // An endpoint that was never set has no scheme and is refused here too. The message leaves out
    // the address's user info and query, which could hold credentials.
    if (url.scheme().toLower() != "https"_L1)
        throw platform::UserError(messages::SecureAddressNeeded
                                  + url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));

    // For Login, the SOAP 1.2 content type ends in action="Login", while SOAP 1.1 sends the
    // separate header SOAPAction: "Login".
    const QByteArray quotedAction = '"' + action.toUtf8() + '"';
    QByteArrayList lines = m_version == SoapVersion::Soap12
                               ? QByteArrayList{"Content-Type: application/soap+xml; charset=utf-8; action=" + quotedAction}
                               : QByteArrayList{"Content-Type: text/xml; charset=utf-8", "SOAPAction: " + quotedAction};
    // No 100-continue round trip, which some gateways never answer.
    lines << "Expect:";
    SoapHeaders headers(nullptr, &curl_slist_free_all);
    for (const QByteArray &line : lines) {
        // A failed append leaves the list as it was, still to be freed.
        if (curl_slist *longer = curl_slist_append(headers.get(), line.constData())) {
            (void)headers.release();
            // Once the list has entries, curl_slist_append returns the same head. Without the
            // release above, reset would free the very list it is taking over.
            headers.reset(longer);
        }
    }
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray caFile = m_caFile.toLocal8Bit();

    try {
        return core::httpExchange(m_endpoint, m_limits, [&](CURL *c) {
                   curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
                   curl_easy_setopt(c, CURLOPT_POST, 1L);
                   // libcurl copies neither this body nor the header list, so both must live until
                   // the exchange ends; they do, as the caller's argument and a local of this
                   // method.
                   curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.constData());
                   curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
                   curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
                   if (!caFile.isEmpty())
                       curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
                   // One filled text is enough, so a user without a password is still sent.
                   if (!user.isEmpty() || !password.isEmpty()) {
                       curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
                       curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
                       curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
                   }
               })
            .body;
    } catch (const core::HttpError &e) {
        // A service answers its faults with a status of 400 or 500.
        pugi::xml_document answer;
        // The answer is examined only for a status error. When it holds no SOAP fault, throwFault
        // returns and the original HttpError goes on to the caller.
        if (e.reason() == core::HttpError::Reason::HttpStatus && parseAnswer(answer, e.answer()))
            throwFault(bodyOf(answer, m_version), m_version);
        throw;
    }
}

void SoapClient::readAnswer(const QByteArray &bytes, const QString &operation, const Read &read) const
{
    pugi::xml_document answer;
    const pugi::xml_node body = parseAnswer(answer, bytes) ? bodyOf(answer, m_version) : pugi::xml_node();
    if (!body)
        throw platform::UserError(messages::NotSoapAnswer);
    // Has to come before the search for the response element: a fault sent with a success status
    // would otherwise be reported as an unreadable answer.
    throwFault(body, m_version);
    const QByteArray expected = (operation + u"Response").toUtf8();
    const pugi::xml_node response = childElement(body, m_namespace, expected.constData());
    if (!response)
        throw platform::UserError(messages::UnreadableAnswer + QString::fromUtf8(expected));
    // The reader works on nodes of `answer`, which is gone when this method returns, so `read` has
    // to copy out what it needs.
    read(SoapReader(response, m_namespace));
}

} // namespace vexa::edocuments::services
