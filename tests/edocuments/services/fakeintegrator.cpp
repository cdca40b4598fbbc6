/*
 * Plays the integrator's two SOAP services on one loopback TLS server: a request to the archive
 * path is handled as SOAP 1.1, one to another path as SOAP 1.2. Both handlers check in the same
 * order, first the Basic account, then the method and content type, then the envelope and its
 * operation, and last the login or session, so a test sees the earliest failure. Sessions are kept
 * apart for each service, while the answers set by a test and the refusal of logins apply to both.
 * One mutex guards this state and is held while a request is answered.
 */
#include "tests/edocuments/services/fakeintegrator.h"

#include "edocuments/edocumentssettings.h"
#include "tests/messaging/loopbacksmtp.h"

#include "core/http/httplimits.h"
#include "core/session/installationsettings.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <pugixml.hpp>

using namespace Qt::StringLiterals;

namespace vexa::testing {

namespace {

// Compared with the request envelope's xmlns:soap attribute as text, so a client must bind this
// namespace to the prefix "soap". The answers use the prefix "s" instead, which a client has to
// resolve by namespace.
const char *const Soap12 = "http://www.w3.org/2003/05/soap-envelope";

// The body is inserted as it stands, without escaping, so callers pass well-formed XML.
QByteArray envelope(const QByteArray &body)
{
    return QByteArray(R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body>)") + body
           + "</s:Body></s:Envelope>";
}

// Declares the service's namespace as the default, so unprefixed elements in a test's content
// belong to it, and binds the prefix i, so content may write i:nil="true" without declaring it.
QByteArray response(const QByteArray &operation, const QByteArray &content)
{
    return LoopbackHttp::answer("200 OK",
                                envelope("<" + operation + "Response xmlns=\"" + FakeIntegrator::Namespace
                                         + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + content
                                         + "</" + operation + "Response>"),
                                "application/soap+xml; charset=utf-8");
}

/// A fault as the service's framework writes it; `detail` the detail's content.
QByteArray fault(const QByteArray &code, const QByteArray &reason, const QByteArray &detail = QByteArray())
{
    // SOAP 1.2 qualifies the fault's parts and nests the code in a Value element. An empty detail
    // leaves the Detail element out altogether.
    return LoopbackHttp::answer(
        "500 Internal Server Error",
        envelope("<s:Fault><s:Code><s:Value>s:" + code + "</s:Value></s:Code><s:Reason><s:Text xml:lang=\"tr-TR\">"
                 + reason + "</s:Text></s:Reason>"
                 + (detail.isEmpty() ? QByteArray() : "<s:Detail>" + detail + "</s:Detail>") + "</s:Fault>"),
        "application/soap+xml; charset=utf-8");
}

// The fault element is in the service's namespace, but xmlns="" puts its Code and Message in none.
// A reader that expects them to inherit the namespace would not find them.
QByteArray serviceFault(int code, const QByteArray &message, const QByteArray &reason)
{
    return fault("Receiver", reason,
                 QByteArray("<EFaturaFault xmlns=\"") + FakeIntegrator::Namespace + "\"><Code xmlns=\"\">"
                     + QByteArray::number(code) + "</Code><Message xmlns=\"\">" + message + "</Message></EFaturaFault>");
}

// Without a colon indexOf gives -1, so mid(0) returns the whole name; "soap:Body" has its colon at
// 4, and mid(5) gives "Body".
QByteArray localName(const char *name)
{
    const QByteArray n(name);
    return n.mid(n.indexOf(':') + 1);
}

/// The text of the child of that local name.
QByteArray child(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node each : parent.children())
        if (localName(each.name()) == name)
            return each.child_value();
    // A missing child gives a null array, which compares equal to an empty one, so callers cannot
    // tell an absent element from an empty one.
    return QByteArray();
}

// Returns a null node when nothing matches. pugixml lets a null node be queried and answers with
// empty names and values, so callers chain on the result and let a later comparison fail.
pugi::xml_node childNode(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node each : parent.children())
        if (localName(each.name()) == name)
            return each;
    return pugi::xml_node();
}

// Used both to build the archive address and to choose the handler, so the two cannot drift apart.
const char *const ArchivePath = "/IntegrationService.svc";
const char *const Soap11 = "http://schemas.xmlsoap.org/soap/envelope/";

QByteArray archiveEnvelope(const QByteArray &body)
{
    return QByteArray(R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)") + body
           + "</s:Body></s:Envelope>";
}

// Binds the prefix a to the same namespace as the default one, so content written with or without
// that prefix names the same elements.
QByteArray archiveResponse(const QByteArray &operation, const QByteArray &content)
{
    return LoopbackHttp::answer("200 OK",
                                archiveEnvelope("<" + operation + "Response xmlns=\"" + FakeIntegrator::Namespace
                                                + "\" xmlns:a=\"" + FakeIntegrator::Namespace
                                                + "\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">" + content
                                                + "</" + operation + "Response>"),
                                "text/xml; charset=utf-8");
}

// In SOAP 1.1 faultcode, faultstring and detail carry no namespace, unlike the qualified parts of
// the SOAP 1.2 fault above.
QByteArray archiveFault(const QByteArray &code, const QByteArray &reason, const QByteArray &detail = QByteArray())
{
    return LoopbackHttp::answer("500 Internal Server Error",
                                archiveEnvelope("<s:Fault><faultcode>s:" + code + "</faultcode><faultstring xml:lang=\"tr-TR\">"
                                                + reason + "</faultstring>"
                                                + (detail.isEmpty() ? QByteArray() : "<detail>" + detail + "</detail>")
                                                + "</s:Fault>"),
                                "text/xml; charset=utf-8");
}

// The detail element's name comes from ArchiveFault, the name the client must look for to read it
// as a service fault. The code is text here, not a number as in serviceFault().
QByteArray archiveServiceFault(const QByteArray &code, const QByteArray &description, const QByteArray &reason)
{
    return archiveFault("Client", reason,
                        QByteArray("<") + FakeIntegrator::ArchiveFault + " xmlns=\"" + FakeIntegrator::Namespace
                            + "\"><FaultCode xmlns=\"\">" + code + "</FaultCode><FaultDescription xmlns=\"\">"
                            + description + "</FaultDescription></" + FakeIntegrator::ArchiveFault + ">");
}

} // namespace

// The handler captures this, so the object has to stay where it is for as long as the server can
// call it.
FakeIntegrator::FakeIntegrator()
    : m_server(std::make_unique<LoopbackHttp>([this](const LoopbackHttp::Request &r) { return respond(r); },
                                              LoopbackHttp::Tls{TestCertificate::instance().certificateFile,
                                                                TestCertificate::instance().keyFile}))
{
}

FakeIntegrator::~FakeIntegrator() = default;

QString FakeIntegrator::endpoint() const
{
    return m_server->url(u"/TransferDocumentService.svc"_s);
}

QString FakeIntegrator::archiveEndpoint() const
{
    return m_server->url(QString::fromLatin1(ArchivePath));
}

void FakeIntegrator::serveArchive(core::InstallationSettings &installation) const
{
    namespace settings = edocuments::settings;
    using namespace std::chrono_literals;
    installation.setValue(settings::ArchiveEndpoint, archiveEndpoint());
    installation.setValue(settings::ArchiveCaFile, caFile());
    installation.setServiceCredential(settings::ArchiveUserKey, QString::fromUtf8(ArchiveUser));
    installation.setServiceCredential(settings::ArchivePasswordKey, QString::fromUtf8(ArchivePassword));
    // The limits are 5 seconds to connect, 10 seconds in total and an answer of at most 1,048,576
    // bytes.
    core::writeHttpLimits(installation, settings::ArchiveSection, {5s, 10s, 1024 * 1024});
}

// Returns a whole HTTP answer with its status line. An answerer can return it as it is, and the
// handler passes it on without wrapping it in a response.
QByteArray FakeIntegrator::archiveFaultAnswer(const QByteArray &code, const QByteArray &description,
                                              const QByteArray &reason)
{
    return archiveServiceFault(code, description, reason);
}

// Filters what the server received, not what it accepted, so refused requests count as well: two
// refused logins and one with a wrong password give three "Login" bodies.
QByteArrayList FakeIntegrator::archiveBodies(const QByteArray &operation) const
{
    QByteArrayList bodies;
    for (const LoopbackHttp::Request &r : requests())
        if (r.target == ArchivePath && r.header("SOAPAction") == '"' + operation + '"')
            bodies << r.body;
    return bodies;
}

QString FakeIntegrator::caFile()
{
    return TestCertificate::instance().certificateFile;
}

void FakeIntegrator::serve(core::InstallationSettings &installation) const
{
    namespace settings = edocuments::settings;
    using namespace std::chrono_literals;
    installation.setValue(settings::TransferEndpoint, endpoint());
    installation.setValue(settings::TransferCaFile, caFile());
    installation.setServiceCredential(settings::UserKey, QString::fromUtf8(User));
    installation.setServiceCredential(settings::PasswordKey, QString::fromUtf8(Password));
    core::writeHttpLimits(installation, settings::TransferSection, {5s, 10s, 1024 * 1024});
}

// Affects later logins to both services. Sessions already opened stay valid, because neither list
// is cleared.
void FakeIntegrator::refuseLogins(bool refuse)
{
    QMutexLocker lock(&m_mutex);
    m_refuseLogins = refuse;
}

// Governs the operation "Transfer" alone; the archive's package transfer is steered through
// answer() and answerWith().
void FakeIntegrator::setTransfers(Transfers transfers)
{
    QMutexLocker lock(&m_mutex);
    m_transfers = transfers;
}

// The content goes inside the operation's response element. An answerer set for the same operation
// takes precedence, whichever of the two was set last.
void FakeIntegrator::answer(const QByteArray &operation, const QByteArray &content)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(operation, content);
}

// The answerer runs with the mutex held, so it should work from the request's body and not call
// the setters, which take the same lock.
void FakeIntegrator::answerWith(const QByteArray &operation, Answerer answerer)
{
    QMutexLocker lock(&m_mutex);
    m_answerers.insert(operation, std::move(answerer));
}

QByteArray FakeIntegrator::faultAnswer(int code, const QByteArray &message, const QByteArray &reason)
{
    return serviceFault(code, message, reason);
}

QList<LoopbackHttp::Request> FakeIntegrator::requests() const
{
    return m_server->requests();
}

// SOAP 1.2 names the operation in the content type's action parameter, not in a SOAPAction header.
// The closing quote is part of the match, so "Transfer" does not also find an operation whose name
// merely begins with it.
QByteArrayList FakeIntegrator::bodies(const QByteArray &operation) const
{
    QByteArrayList bodies;
    for (const LoopbackHttp::Request &r : requests())
        if (r.header("Content-Type").contains(QByteArray("action=\"" + operation + "\"")))
            bodies << r.body;
    return bodies;
}

QByteArray FakeIntegrator::respond(const LoopbackHttp::Request &request)
{
    // Decided before the lock is taken, since respondArchive() locks the same mutex itself.
    if (request.target == ArchivePath)
        return respondArchive(request);
    QMutexLocker lock(&m_mutex);
    const QByteArray account = "Basic " + QByteArray(QByteArray(User) + ':' + QByteArray(Password)).toBase64();
    if (request.header("Authorization") != account)
        return LoopbackHttp::answer("401 Unauthorized", "yetkisiz", "text/plain");
    const QByteArray type = request.header("Content-Type");
    if (request.method != "POST" || !type.startsWith("application/soap+xml; charset=utf-8; action=\""))
        return LoopbackHttp::answer("415 Unsupported Media Type", "", "text/plain");
    // The text action=" is 8 characters long, so mid() starts right after the opening quote and
    // chopped(1) drops the closing one: action="Login" gives Login. This relies on action being
    // the last parameter.
    const QByteArray action = type.mid(type.indexOf("action=\"") + 8).chopped(1);

    pugi::xml_document document;
    document.load_buffer(request.body.constData(), size_t(request.body.size()));
    const pugi::xml_node envelope = document.document_element();
    const pugi::xml_node operation = childNode(envelope, "Body").first_child();
    // The operation named in the body must equal the one in the header, and its namespace must be
    // declared on the operation element itself. A document without these elements yields empty
    // names and ends in the same fault.
    if (localName(envelope.name()) != "Envelope" || QByteArray(envelope.attribute("xmlns:soap").value()) != Soap12
        || localName(operation.name()) != action || QByteArray(operation.attribute("xmlns").value()) != Namespace)
        return fault("Sender", "Mesaj okunamadı");

    if (action == "Login") {
        // A refusal is an ordinary 200 answer with false, not a fault. Its session ID is never
        // stored, so a client that uses it regardless gets the session fault below.
        if (m_refuseLogins || child(operation, "userName") != User || child(operation, "password") != Password)
            return response(action, "<LoginResult>false</LoginResult><sessionID>REDDEDILDI</sessionID>");
        // Sessions are only ever added, so the count gives unique names: OTURUM-1, then OTURUM-2.
        m_sessions << "OTURUM-" + QByteArray::number(m_sessions.size() + 1);
        return response(action, "<LoginResult>true</LoginResult><sessionID>" + m_sessions.last() + "</sessionID>");
    }
    // Requests spell the element sessionId while the login's answer spells it sessionID, and the
    // comparison is case-sensitive.
    if (!m_sessions.contains(child(operation, "sessionId")))
        return serviceFault(2, "Oturum geçersiz", "Oturum bulunamadı");
    if (action == "Transfer") {
        const pugi::xml_node package = childNode(operation, "document");
        const QByteArray bytes = QByteArray::fromBase64(child(package, "BinaryDataArray"));
        // The hash is taken over the decoded bytes, not the base64 text, and compared in upper
        // case, so a correct digest in lower case is refused.
        const bool intact =
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper() == child(package, "BinaryDataHash");
        // Only Accepted looks at the hash; the other settings give their answer whatever the
        // package holds. As each case returns, answers set for "Transfer" are not consulted.
        switch (m_transfers) {
        case Transfers::Accepted:
            if (intact)
                return response(action, "<TransferResult><OperationCompleted>true</OperationCompleted><Code>1</Code>"
                                        "<Name>Başarılı</Name><Description i:nil=\"true\"/><InvoiceUUID>"
                                            + child(package, "UUID") + "</InvoiceUUID></TransferResult>");
            return response(action, "<TransferResult><OperationCompleted>false</OperationCompleted><Code>-3</Code>"
                                    "<Description>Özet tutmuyor</Description></TransferResult>");
        case Transfers::Refused:
            return response(action, "<TransferResult><OperationCompleted>false</OperationCompleted><Code>-2</Code>"
                                    "<Name>Hata</Name><Description>Alıcı etiketi bulunamadı</Description></TransferResult>");
        case Transfers::Faulted:
            return serviceFault(1010, "Paket açılamadı", "Belge işlenemedi");
        case Transfers::NoResult:
            return response(action, QByteArray());
        }
    }
    if (const auto answerer = m_answerers.constFind(action); answerer != m_answerers.cend()) {
        const QByteArray answer = (*answerer)(request.body);
        // An answer that begins with "HTTP/" is sent as it is, which is how an answerer raises a
        // fault; anything else becomes the content of a normal response.
        return answer.startsWith("HTTP/") ? answer : response(action, answer);
    }
    if (m_answers.contains(action))
        return response(action, m_answers.value(action));
    return fault("Receiver", "Bilinmeyen işlem");
}

QByteArray FakeIntegrator::respondArchive(const LoopbackHttp::Request &request)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray account =
        "Basic " + QByteArray(QByteArray(ArchiveUser) + ':' + QByteArray(ArchivePassword)).toBase64();
    if (request.header("Authorization") != account)
        return LoopbackHttp::answer("401 Unauthorized", "yetkisiz", "text/plain");
    const QByteArray quoted = request.header("SOAPAction");
    // The size check rejects a header that is a single quote character, which would pass as both
    // the opening and the closing quote. After it, "Login" in quotes loses one character at each
    // end.
    if (request.method != "POST" || request.header("Content-Type") != "text/xml; charset=utf-8" || quoted.size() < 2
        || !quoted.startsWith('"') || !quoted.endsWith('"'))
        return LoopbackHttp::answer("415 Unsupported Media Type", "", "text/plain");
    const QByteArray action = quoted.mid(1).chopped(1);

    pugi::xml_document document;
    document.load_buffer(request.body.constData(), size_t(request.body.size()));
    const pugi::xml_node envelope = document.document_element();
    const pugi::xml_node operation = childNode(envelope, "Body").first_child();
    if (localName(envelope.name()) != "Envelope" || QByteArray(envelope.attribute("xmlns:soap").value()) != Soap11
        || localName(operation.name()) != action || QByteArray(operation.attribute("xmlns").value()) != Namespace)
        return archiveFault("Client", "Mesaj okunamadı");

    if (action == "Login") {
        // The archive refuses a login with a fault, where the transfer service answers false.
        if (m_refuseLogins || child(operation, "userName") != ArchiveUser
            || child(operation, "password") != ArchivePassword)
            return archiveServiceFault("1001", "Kullanıcı adı veya şifre hatalı", "Giriş reddedildi");
        m_archiveSessions << "ARSIV-" + QByteArray::number(m_archiveSessions.size() + 1);
        return archiveResponse(action, "<LoginResult>" + m_archiveSessions.last() + "</LoginResult>");
    }
    if (!m_archiveSessions.contains(child(operation, "sessionCode")))
        return archiveServiceFault("1002", "Oturum geçersiz", "Oturum bulunamadı");
    // The built-in answer serves only while the test has set none for this operation, so a test
    // can replace it, which it cannot do for "Transfer".
    if (action == "TransferSalesInvoiceFile" && !m_answerers.contains(action) && !m_answers.contains(action)) {
        const pugi::xml_node file = childNode(operation, "transferFile");
        const QByteArray bytes = QByteArray::fromBase64(child(file, "BinaryData"));
        if (QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper() != child(file, "BinaryDataHash"))
            return archiveResponse(action, "<TransferSalesInvoiceFileResult><OperationCompleted>false</OperationCompleted>"
                                           "<Description>Özet tutmuyor</Description></TransferSalesInvoiceFileResult>");
        // The counter moves only for packages accepted here, so the first is PAKET-1 even if one
        // with a wrong hash came before it.
        return archiveResponse(action, "<TransferSalesInvoiceFileResult><OperationCompleted>true</OperationCompleted>"
                                       "<Description i:nil=\"true\"/><TransferFileUniqueId>PAKET-"
                                           + QByteArray::number(++m_packages)
                                           + "</TransferFileUniqueId></TransferSalesInvoiceFileResult>");
    }
    if (const auto answerer = m_answerers.constFind(action); answerer != m_answerers.cend()) {
        const QByteArray answer = (*answerer)(request.body);
        return answer.startsWith("HTTP/") ? answer : archiveResponse(action, answer);
    }
    if (m_answers.contains(action))
        return archiveResponse(action, m_answers.value(action));
    // SOAP 1.1 calls the answering side's fault "Server", where the other handler says "Receiver".
    return archiveFault("Server", "Bilinmeyen işlem");
}

} // namespace vexa::testing
