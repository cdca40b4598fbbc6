// The SOAP layer under the integrator's clients: what a SOAP 1.1 call sends
// and how each kind of answer comes back. The 1.2 contract is the transfer
// service's (transferservice_test.cpp).
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/soapclient.h"
#include "edocuments/services/soapfault.h"
#include "edocuments/services/transferrecords.h"

#include "tests/messaging/loopbacksmtp.h"
#include "tests/support/loopbackhttp.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace vexa::edocuments::services;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vexa::testing::LoopbackHttp;
using vexa::testing::TestCertificate;

namespace {

struct EchoResult
{
    bool lRet = false;
    std::optional<QString> cMsg;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("lRet", r.lRet);
        field("cMsg", r.cMsg);
    }
};

/// A record of every kind of field.
struct Sample
{
    std::optional<QString> text;
    std::optional<QString> empty;
    std::optional<QString> absent;
    int number = 0;
    bool flag = false;
    DespatchResponseCode code = DespatchResponseCode::None;
    QDateTime time;
    std::optional<QByteArray> bytes;
    std::optional<QList<OperationResult>> results;
    std::optional<QList<QString>> none;

    template <class R, class F>
    static void fields(R &r, F &&field)
    {
        field("text", r.text);
        field("empty", r.empty);
        field("absent", r.absent);
        field("number", r.number);
        field("flag", r.flag);
        field("code", r.code);
        field("time", r.time);
        field("bytes", r.bytes);
        field("results", r.results, "OperationResult");
        field("none", r.none, "string");
    }
};

TEST(SoapRecords, ARecordIsWrittenInItsWireFormsAndReadsBackWhole)
{
    Sample sample;
    sample.text = u"Şirket <A&B>"_s;
    sample.empty = QString();
    sample.number = -2147483647 - 1;
    sample.flag = true;
    sample.code = DespatchResponseCode::PartiallyAccepted;
    sample.time = QDateTime(QDate(2026, 12, 28), QTime(10, 15, 30), QTimeZone(3 * 3600));
    sample.bytes = QByteArray("\x00\xff\r\nPK", 6);
    sample.results = QList<OperationResult>{{true, 7, u"Tamam"_s, std::nullopt, u"U-1"_s}, {}};

    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Sample");
    element.append_attribute("xmlns").set_value("urn:ornek");
    Sample::fields(sample, SoapWriter(element));
    EXPECT_EQ(xmlBytes(element),
              R"(<Sample xmlns="urn:ornek"><text>Şirket &lt;A&amp;B&gt;</text><empty/><number>-2147483648</number>)"
              "<flag>true</flag><code>PartiallyAccepted</code><time>2026-12-28T10:15:30+03:00</time><bytes>AP8NClBL</bytes>"
              "<results><OperationResult><OperationCompleted>true</OperationCompleted><Code>7</Code><Name>Tamam</Name>"
              "<InvoiceUUID>U-1</InvoiceUUID></OperationResult><OperationResult><OperationCompleted>false"
              "</OperationCompleted><Code>0</Code></OperationResult></results></Sample>");

    Sample read;
    Sample::fields(read, SoapReader(element, u"urn:ornek"_s));
    EXPECT_EQ(read.text, sample.text);
    EXPECT_EQ(read.empty, QString()) << "present and empty";
    EXPECT_FALSE(read.absent);
    EXPECT_EQ(read.number, sample.number);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.code, sample.code);
    EXPECT_EQ(read.time, sample.time);
    EXPECT_EQ(read.time.offsetFromUtc(), 3 * 3600);
    EXPECT_EQ(read.bytes, sample.bytes);
    ASSERT_TRUE(read.results);
    ASSERT_EQ(read.results->size(), 2);
    EXPECT_EQ((*read.results)[0].InvoiceUUID, u"U-1"_s);
    EXPECT_FALSE((*read.results)[1].Name_);
    EXPECT_FALSE(read.none);

    // Another prefix, base64 in lines and an element of another namespace read as they mean.
    pugi::xml_document other;
    const char text[] = R"(<x:Sample xmlns:x="urn:ornek" xmlns:y="urn:baska"><y:text>yabancı</y:text>)"
                        "<x:bytes>AP8N\r\nClBL</x:bytes><x:flag>1</x:flag></x:Sample>";
    ASSERT_TRUE(other.load_string(text));
    Sample prefixed;
    Sample::fields(prefixed, SoapReader(other.document_element(), u"urn:ornek"_s));
    EXPECT_FALSE(prefixed.text) << "not of the record's namespace";
    EXPECT_EQ(prefixed.bytes, sample.bytes);
    EXPECT_TRUE(prefixed.flag);
}

QByteArray soap11(const QByteArray &body)
{
    return R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)" + body
           + "</soap:Body></soap:Envelope>";
}

TEST(SoapClient, ASoap11CallNamesItsActionInTheHeaderAndEachAnswerComesBackAsItIs)
{
    const QByteArray echoed = soap11(R"(<EchoResponse xmlns="urn:ornek"><EchoResult><lRet>true</lRet><cMsg>tamam</cMsg>)"
                                     "</EchoResult></EchoResponse>");
    const struct
    {
        const char *what;
        QByteArray answer;
        QString text;   ///< the error's; empty for an answer read
        QString code;   ///< the fault's
        QByteArray detail;
    } cases[] = {
        {"an answer", LoopbackHttp::ok(echoed), QString(), QString(), QByteArray()},
        {"a fault with status 500",
         LoopbackHttp::answer("500 Internal Server Error",
                              soap11("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Firma bulunamadı"
                                     "</faultstring><detail><HataDetayi xmlns=\"urn:ornek\"><Kod>7</Kod></HataDetayi>"
                                     "</detail></soap:Fault>")),
         u"Firma bulunamadı"_s, u"soap:Server"_s,
         R"(<HataDetayi xmlns="urn:ornek" xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><Kod>7</Kod></HataDetayi>)"},
        {"a fault with status 200",
         LoopbackHttp::ok(soap11("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Eksik</faultstring></soap:Fault>")),
         u"Eksik"_s, u"soap:Client"_s, QByteArray()},
        {"an envelope of SOAP 1.2",
         LoopbackHttp::ok(QByteArray(echoed).replace("http://schemas.xmlsoap.org/soap/envelope/",
                                                     "http://www.w3.org/2003/05/soap-envelope")),
         messages::NotSoapAnswer, QString(), QByteArray()},
        {"the answer of another namespace", LoopbackHttp::ok(QByteArray(echoed).replace("urn:ornek", "urn:baska")),
         messages::UnreadableAnswer + u"EchoResponse"_s, QString(), QByteArray()},
        {"no XML", LoopbackHttp::ok("Bakımdayız"), messages::NotSoapAnswer, QString(), QByteArray()},
        {"an error page", LoopbackHttp::answer("503 Service Unavailable", "<html>Bakımdayız</html>"),
         u"127.0.0.1 hata bildirdi: HTTP 503"_s, QString(), QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttp server([&](const LoopbackHttp::Request &) { return c.answer; },
                            LoopbackHttp::Tls{TestCertificate::instance().certificateFile, TestCertificate::instance().keyFile});
        SoapClient client(SoapVersion::Soap11, u"urn:ornek"_s, {2s, 5s, 64 * 1024});
        client.setEndpoint(server.url(u"/servis"_s));
        client.setCaFile(TestCertificate::instance().certificateFile);
        std::optional<EchoResult> result;
        try {
            client.call(u"Echo"_s, u"urn:ornek/Echo"_s, [](SoapWriter &w) { w("cFirmaKod", u"F1 & F2"_s); },
                        [&](const SoapReader &r) { r("EchoResult", result); });
            EXPECT_TRUE(c.text.isEmpty()) << "read";
            ASSERT_TRUE(result);
            EXPECT_TRUE(result->lRet);
            EXPECT_EQ(result->cMsg, u"tamam"_s);
        } catch (const SoapFault &e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.detail(), c.detail);
        } catch (const vexa::platform::UserError &e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_TRUE(c.code.isEmpty()) << "a fault";
        }

        ASSERT_EQ(server.requests().size(), 1);
        const LoopbackHttp::Request request = server.requests().first();
        EXPECT_EQ(request.body, R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope )"
                                R"(xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)"
                                R"(<Echo xmlns="urn:ornek"><cFirmaKod>F1 &amp; F2</cFirmaKod></Echo></soap:Body></soap:Envelope>)");
        EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(request.header("SOAPAction"), "\"urn:ornek/Echo\"");
        EXPECT_TRUE(request.header("Authorization").isEmpty()) << "no account, no authentication";
    }
}

} // namespace
