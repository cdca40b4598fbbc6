#pragma once

#include "edocuments/edocumentssettings.h"
#include "tests/messaging/loopbacksmtp.h"
#include "tests/support/loopbackhttp.h"

#include "core/http/httplimits.h"
#include "core/session/installationsettings.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <chrono>
#include <memory>
#include <pugixml.hpp>

namespace vexa::testing {

/// The e-shop bridge as the tests meet it: SOAP 1.1 over TLS on 127.0.0.1
/// (the test certificate), at "/IdeaSoftEntegrasyon.asmx". A request is
/// answered only when it is the bridge's: the content type, the SOAPAction
/// of its operation and a body holding the operation's element in the
/// bridge's namespace; anything else is a client fault with status 500. The
/// answers are written as the service's framework writes them (its own
/// prefixes and declarations), so that nothing passes because client and
/// peer share a writer.
class FakeEShopBridge
{
public:
    static constexpr const char *Namespace = "urn:IdeaSoftEntegrasyon";

    /// What an operation answers.
    struct Answer
    {
        enum class Kind {
            Result,   ///< `lRet` and, when not null, `cMsg`
            NoResult, ///< a response without the operation's result
            Fault,    ///< a server fault with status 500, `message` its text
            Silent,   ///< never answers
        };
        Kind kind = Kind::Result;
        bool lRet = true;
        QByteArray message{};
    };

    FakeEShopBridge()
        : m_server(std::make_unique<LoopbackHttp>([this](const LoopbackHttp::Request &r) { return respond(r); },
                                                  LoopbackHttp::Tls{TestCertificate::instance().certificateFile,
                                                                    TestCertificate::instance().keyFile}))
    {
    }

    /// Points the installation's bridge here, its certificate trusted, with
    /// limits of `connect` and `total` and an answer of at most 64 kB.
    void serve(core::InstallationSettings &installation, std::chrono::seconds connect = std::chrono::seconds(5),
               std::chrono::seconds total = std::chrono::seconds(10)) const
    {
        namespace settings = edocuments::settings;
        installation.setValue(settings::EShopAddress, m_server->server());
        installation.setValue(settings::EShopCaFile, TestCertificate::instance().certificateFile);
        core::writeHttpLimits(installation, settings::EShopSection, {connect, total, 64 * 1024});
    }

    /// What `operation` answers from now on (until then: `lRet` true, no `cMsg`).
    void answer(const QByteArray &operation, Answer answer)
    {
        QMutexLocker lock(&m_mutex);
        m_answers.insert(operation, std::move(answer));
    }

    QList<LoopbackHttp::Request> requests() const { return m_server->requests(); }

    /// The operation and the firm code of each request the bridge took, as
    /// "Stok_Transfer F01".
    QByteArrayList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

private:
    static QByteArray localName(const char *name)
    {
        const QByteArray n(name);
        return n.mid(n.indexOf(':') + 1);
    }

    static QByteArray envelope(const QByteArray &body)
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
               R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">)"
               "<soap:Body>"
               + body + "</soap:Body></soap:Envelope>";
    }

    static QByteArray fault(const char *code, const QByteArray &text)
    {
        return LoopbackHttp::answer("500 Internal Server Error",
                                    envelope("<soap:Fault><faultcode>soap:" + QByteArray(code) + "</faultcode><faultstring>"
                                             + text + "</faultstring><detail /></soap:Fault>"),
                                    "text/xml; charset=utf-8");
    }

    QByteArray respond(const LoopbackHttp::Request &request)
    {
        pugi::xml_document document;
        if (request.target != "/IdeaSoftEntegrasyon.asmx" || request.header("Content-Type") != "text/xml; charset=utf-8"
            || !document.load_buffer(request.body.constData(), size_t(request.body.size())))
            return fault("Client", "Tanınmayan istek");
        const pugi::xml_node body = document.document_element().first_child();
        const pugi::xml_node operation = body.first_child();
        const QByteArray name = localName(operation.name());
        if (localName(body.name()) != "Body" || QByteArray(operation.attribute("xmlns").value()) != Namespace
            || request.header("SOAPAction") != "\"" + QByteArray(Namespace) + "/" + name + "\"")
            return fault("Client", "Tanınmayan işlem");
        Answer answer;
        {
            QMutexLocker lock(&m_mutex);
            m_calls << name + " " + operation.child("cFirmaKod").child_value();
            answer = m_answers.value(name);
        }
        switch (answer.kind) {
        case Answer::Kind::Silent:
            return QByteArray();
        case Answer::Kind::Fault:
            return fault("Server", answer.message);
        case Answer::Kind::NoResult:
            return LoopbackHttp::answer("200 OK", envelope("<" + name + "Response xmlns=\"" + Namespace + "\" />"),
                                        "text/xml; charset=utf-8");
        case Answer::Kind::Result:
            break;
        }
        const QByteArray result = "<" + name + "Result><lRet>" + (answer.lRet ? "true" : "false") + "</lRet>"
                                  + (answer.message.isNull() ? QByteArray() : "<cMsg>" + answer.message + "</cMsg>")
                                  + "</" + name + "Result>";
        return LoopbackHttp::answer(
            "200 OK", envelope("<" + name + "Response xmlns=\"" + Namespace + "\">" + result + "</" + name + "Response>"),
            "text/xml; charset=utf-8");
    }

    mutable QMutex m_mutex;
    QHash<QByteArray, Answer> m_answers;
    QByteArrayList m_calls;
    std::unique_ptr<LoopbackHttp> m_server;
};

} // namespace vexa::testing
