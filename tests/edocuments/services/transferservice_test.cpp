// The integrator's document-transfer service as the send forms, the status
// lists and the incoming documents call it, against the fake integrator:
// the envelopes it reads, the answers it writes, and each way a call fails.
#include "edocuments/edocumentssettings.h"
#include "edocuments/services/efaturafault.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/transfersession.h"
#include "edocuments/ubl/ublnamespaces.h"
#include "tests/edocuments/services/fakeintegrator.h"

#include "core/http/httperror.h"
#include "core/http/httplimits.h"
#include "core/session/installationsettings.h"
#include "tests/support/logcapture.h"
#include "tests/support/testpaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace vexa;
using namespace vexa::edocuments;
using namespace vexa::edocuments::services;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using vexa::testing::FakeIntegrator;
using vexa::testing::LoopbackHttp;

namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

QString fixture(QStringView name)
{
    return vexa::testing::testPath("testSourceDir", QString(u"fixtures/" + name.toString()));
}

class TransferService : public ::testing::Test
{
protected:
    TransferService()
        : installation(folder.filePath(u"vexa.ini"_s))
    {
        integrator.serve(installation);
    }

    /// The invoice 4711's package.
    static PackageTransfer invoice()
    {
        return PackageTransfer::ofFile(fixture(u"4711.zip"), u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s,
                                       u"urn:mail:defaultpk@alici.com.tr"_s);
    }

    /// The session's operations on the fake integrator.
    void inSession(const std::function<void(const ITransferDocumentService &, const QString &)> &action)
    {
        const std::optional<TransferSession> session = TransferSession::open(installation);
        ASSERT_TRUE(session);
        action(session->service(), session->id());
    }

    QTemporaryDir folder;
    core::InstallationSettings installation;
    FakeIntegrator integrator;
};

TEST_F(TransferService, APackageGoesInTheGoldenLoginAndTransferEnvelopesOverAuthenticatedTls)
{
    const TransferOutcome outcome = transferPackage(installation, invoice());
    EXPECT_EQ(outcome.result, TransferOutcome::Result::Completed);
    EXPECT_EQ(outcome.uuid, invoice().uuid);
    EXPECT_EQ(outcome.code, 1);

    const QList<LoopbackHttp::Request> requests = integrator.requests();
    ASSERT_EQ(requests.size(), 2) << "one login, one transfer, no logout";
    const struct
    {
        QByteArray action;
        const char *golden;
    } expected[] = {{"Login", "login.xml"}, {"Transfer", "transfer.xml"}};
    for (qsizetype i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].golden);
        const QString golden = vexa::testing::testPath("testSourceDir", QString(u"golden/" + QString::fromLatin1(expected[i].golden)));
        EXPECT_EQ(requests[i].body, read(golden).trimmed());
        EXPECT_EQ(requests[i].header("Content-Type"),
                  "application/soap+xml; charset=utf-8; action=\"" + expected[i].action + "\"");
        EXPECT_TRUE(requests[i].header("SOAPAction").isEmpty());
        EXPECT_EQ(requests[i].target, "/TransferDocumentService.svc");
    }
}

TEST_F(TransferService, EveryRefusalOfATransferComesBackAsWhatTheSendFormReports)
{
    using Result = TransferOutcome::Result;
    struct Case
    {
        const char *what;
        std::function<void(FakeIntegrator &)> arrange;
        qsizetype requests;
        std::optional<Result> result; ///< an outcome, else an error
        int code;
        QString text; ///< the outcome's failureText() or the error's text
        std::function<void(const platform::UserError &)> check = {};
    };
    const Case cases[] = {
        {"a refused login", [](FakeIntegrator &fake) { fake.refuseLogins(true); }, 1, Result::LoginRefused, -101,
         messages::NoConnection},
        {"a refused transfer", [](FakeIntegrator &fake) { fake.setTransfers(FakeIntegrator::Transfers::Refused); }, 2,
         Result::NotCompleted, -2, messages::TransferFailed + u"-2 Alıcı etiketi bulunamadı"_s},
        {"an answer without its result", [](FakeIntegrator &fake) { fake.setTransfers(FakeIntegrator::Transfers::NoResult); },
         2, Result::NotCompleted, -101, messages::TransferFailed + u"-101"_s},
        {"the service's fault", [](FakeIntegrator &fake) { fake.setTransfers(FakeIntegrator::Transfers::Faulted); }, 2,
         std::nullopt, 0, u"Belge işlenemedi"_s,
         [](const platform::UserError &e) {
             const auto *fault = dynamic_cast<const EFaturaFault *>(&e);
             ASSERT_TRUE(fault) << "an EFaturaFault";
             EXPECT_EQ(fault->Code, 1010);
             EXPECT_EQ(fault->Message_, u"Paket açılamadı"_s);
             EXPECT_EQ(fault->code(), u"s:Receiver"_s);
         }},
        {"another account", [&](FakeIntegrator &) { installation.setServiceCredential(settings::PasswordKey, u"yanlış"_s); },
         1, std::nullopt, 0, u"127.0.0.1 hata bildirdi: HTTP 401"_s,
         [](const platform::UserError &e) {
             const auto *http = dynamic_cast<const core::HttpError *>(&e);
             ASSERT_TRUE(http) << "an HttpError";
             EXPECT_EQ(http->status(), 401);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeIntegrator fake;
        fake.serve(installation);
        c.arrange(fake);
        vexa::testing::LogCapture log;
        try {
            const TransferOutcome outcome = transferPackage(installation, invoice());
            ASSERT_TRUE(c.result) << "an outcome";
            EXPECT_EQ(outcome.result, *c.result);
            EXPECT_EQ(outcome.code, c.code);
            EXPECT_EQ(outcome.failureText(), c.text);
            EXPECT_TRUE(outcome.uuid.isEmpty()) << "no document was taken";
        } catch (const platform::UserError &e) {
            ASSERT_FALSE(c.result) << qPrintable(e.text());
            EXPECT_EQ(e.text(), c.text);
            c.check(e);
        }
        EXPECT_EQ(fake.requests().size(), c.requests);
        for (const auto &entry : log.entries())
            EXPECT_FALSE(entry.text.contains(QString::fromUtf8(FakeIntegrator::Password))) << qPrintable(entry.text);
    }
}

TEST_F(TransferService, AnUntrustedCertificateASilentServerABadAddressAndARedirectFailWithinTheTimeOut)
{
    LoopbackHttp silent([](const LoopbackHttp::Request &) { return QByteArray(); },
                        LoopbackHttp::Tls{FakeIntegrator::caFile(), vexa::testing::TestCertificate::instance().keyFile});
    LoopbackHttp plain([](const LoopbackHttp::Request &) { return LoopbackHttp::ok("<a/>"); });
    LoopbackHttp longWinded([](const LoopbackHttp::Request &) { return LoopbackHttp::ok(QByteArray(2 * 1024 * 1024, 'x')); },
                            LoopbackHttp::Tls{FakeIntegrator::caFile(), vexa::testing::TestCertificate::instance().keyFile});
    const QByteArray elsewhere = "HTTP/1.1 307 Temporary Redirect\r\nConnection: close\r\nLocation: "
                                 + integrator.endpoint().toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    LoopbackHttp redirecting([&](const LoopbackHttp::Request &) { return elsewhere; },
                             LoopbackHttp::Tls{FakeIntegrator::caFile(), vexa::testing::TestCertificate::instance().keyFile});
    const struct
    {
        const char *what;
        QString endpoint;
        QString caFile;
        std::optional<core::HttpError::Reason> reason;
        QString text;
    } cases[] = {
        {"a certificate the system does not trust", integrator.endpoint(), QString(), core::HttpError::Reason::Tls, QString()},
        {"a server that never answers", silent.url(u"/"_s), FakeIntegrator::caFile(), core::HttpError::Reason::Timeout,
         u"127.0.0.1 zamanında yanıt vermedi"_s},
        {"an answer past the limit", longWinded.url(u"/"_s), FakeIntegrator::caFile(), core::HttpError::Reason::TooLarge,
         QString()},
        {"a plain address", plain.url(u"/TransferDocumentService.svc"_s), QString(), std::nullopt,
         messages::SecureAddressNeeded + plain.url(u"/TransferDocumentService.svc"_s)},
        {"no address", QString(), QString(), std::nullopt, messages::NoServiceAddress},
        {"a redirect, with the account in the message", redirecting.url(u"/"_s), FakeIntegrator::caFile(), std::nullopt,
         messages::NotSoapAnswer},
    };
    core::writeHttpLimits(installation, settings::TransferSection, {2s, 2s, 1024 * 1024});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        installation.setValue(settings::TransferEndpoint, c.endpoint);
        installation.setValue(settings::TransferCaFile, c.caFile);
        QElapsedTimer clock;
        clock.start();
        try {
            transferPackage(installation, invoice());
            ADD_FAILURE() << "sent";
        } catch (const core::HttpError &e) {
            EXPECT_EQ(e.reason(), c.reason);
            if (!c.text.isEmpty()) {
                EXPECT_EQ(e.text(), c.text);
            }
        } catch (const platform::UserError &e) {
            EXPECT_FALSE(c.reason);
            EXPECT_EQ(e.text(), c.text);
        }
        EXPECT_LT(clock.elapsed(), 5000);
    }
    EXPECT_TRUE(integrator.requests().isEmpty()) << "nothing reached a server it does not trust";
    EXPECT_TRUE(plain.requests().isEmpty()) << "no account goes over plain HTTP";
}

TEST_F(TransferService, APackageCarriesWhatItHasAndTheDocumentTypeTheInstallationNames)
{
    // A waybill's package: no UUID, no alias; a peer that wants another type.
    installation.setValue(settings::DocumentType, u"Xml"_s);
    const TransferOutcome outcome =
        transferPackage(installation, PackageTransfer::ofFile(fixture(u"4711.zip"), std::nullopt, u"  "_s));
    EXPECT_EQ(outcome.result, TransferOutcome::Result::Completed);
    EXPECT_EQ(outcome.uuid, QString()) << "the service named none";
    const QByteArray body = integrator.bodies("Transfer").value(0);
    EXPECT_TRUE(body.contains("<document><FileName>4711.zip</FileName><BinaryDataArray>")) << body.constData();
    EXPECT_TRUE(body.contains("</BinaryDataHash><DocumentType>Xml</DocumentType><IsDirectSend>true</IsDirectSend></document>"))
        << body.constData();

    installation.setValue(settings::DocumentType, u"PDF"_s);
    try {
        transferPackage(installation, invoice());
        ADD_FAILURE() << "sent";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), messages::UnknownDocumentType + u"PDF"_s);
    }
    EXPECT_EQ(integrator.requests().size(), 2) << "nothing goes with an unknown type";
}

TEST_F(TransferService, ALoginRefusedIsNoSessionEvenWithAnId)
{
    integrator.refuseLogins(true);
    EXPECT_FALSE(TransferSession::open(installation));
    integrator.refuseLogins(false);
    const std::optional<TransferSession> first = TransferSession::open(installation);
    const std::optional<TransferSession> second = TransferSession::open(installation);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id(), u"OTURUM-1"_s);
    EXPECT_EQ(second->id(), u"OTURUM-2"_s) << "each action logs in anew";
}

TEST_F(TransferService, ATaxNumberIsRegisteredWhenTheDirectoryListsIt)
{
    const struct
    {
        const char *what;
        bool refuseLogin;
        QByteArray directory;
        std::optional<bool> registered;
    } cases[] = {
        {"listed", false,
         "<CheckIsThereCustomerResult><CustomerData><IdentifierNumber>1234567890</IdentifierNumber>"
         "<RegisterTime>2014-03-12T14:25:43</RegisterTime><AliasCreationTime i:nil=\"true\"/></CustomerData>"
         "</CheckIsThereCustomerResult>",
         true},
        {"an empty list", false, "<CheckIsThereCustomerResult/>", false},
        {"no list", false, QByteArray(), false},
        {"a refused login", true, "<CheckIsThereCustomerResult/>", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        integrator.refuseLogins(c.refuseLogin);
        integrator.answer("CheckIsThereCustomer", c.directory);
        EXPECT_EQ(isRegisteredTaxpayer(installation, u"1234567890"_s), c.registered);
    }
    const QByteArrayList asked = integrator.bodies("CheckIsThereCustomer");
    ASSERT_EQ(asked.size(), 3) << "a refused login asks nothing";
    EXPECT_TRUE(asked[0].contains("<CheckIsThereCustomer xmlns=\"http://tempuri.org/\"><customerRegisterNumber>1234567890"
                                  "</customerRegisterNumber><sessionId>OTURUM-1</sessionId>"))
        << asked[0].constData();
}

TEST_F(TransferService, TheAnswersToStatusReceiptAndDirectoryRequestsReadAsTheServiceWritesThem)
{
    integrator.answer("GetInvoiceStatus",
                      "<GetInvoiceStatusResult><InvoiceUUID>U-1</InvoiceUUID><InvoiceStatusCode>1300</InvoiceStatusCode>"
                      "<InvoiceStatusName>Başarıyla tamamlandı</InvoiceStatusName><InvoiceStatusDescription/>"
                      "<InvoiceResponseStatus>Rejectted</InvoiceResponseStatus><InvoiceResponseNote>Fiyat hatalı &amp; eksik"
                      "</InvoiceResponseNote></GetInvoiceStatusResult>");
    integrator.answer("GetDespatchStatus",
                      "<GetDespatchStatusResult><DespatchStatusCode>1200</DespatchStatusCode>"
                      "<DespatchResponseStatus>CompletelyAcceptedWithComplaint</DespatchResponseStatus>"
                      "</GetDespatchStatusResult>");
    integrator.answer("GetUnReadInvoiceUUIdList",
                      "<GetUnReadInvoiceUUIdListResult><string>A</string><string>B</string></GetUnReadInvoiceUUIdListResult>");
    integrator.answer("GetUnReadDespatchUUIdList", "<GetUnReadDespatchUUIdListResult/>");
    integrator.answer("GetWaitApproveInvoiceUUIdList", QByteArray());
    integrator.answer("GetAllCustomerList",
                      "<GetAllCustomerListResult><CustomerData><IdentifierNumber>1234567890</IdentifierNumber>"
                      "<Alias>urn:mail:defaultpk@alici.com.tr</Alias><Title>ALICI A.Ş.</Title><Type>Özel</Type>"
                      "<RegisterTime>2014-03-12T14:25:43.1234567+02:00</RegisterTime><AliasCreationTime i:nil=\"true\"/>"
                      "<DocumentType>Invoice</DocumentType></CustomerData></GetAllCustomerListResult>");
    integrator.answer("ReceiveInvoiceContent",
                      "<ReceiveInvoiceContentResult><Invoice xmlns=\"" VEXA_UBL_NAMESPACE "Invoice-2\" "
                      "xmlns:cbc=\"" VEXA_UBL_NAMESPACE "CommonBasicComponents-2\"><cbc:ID>ABC2026000000001"
                      "</cbc:ID><cbc:Note xmlns:i2=\"x\">ş</cbc:Note></Invoice></ReceiveInvoiceContentResult>");
    integrator.answer("ReceiveDespatchContent",
                      "<ReceiveDespatchContentResult><a/><b/></ReceiveDespatchContentResult>");
    integrator.answer("ReceiveInvoiceContentDone", "<ReceiveInvoiceContentDoneResult>true</ReceiveInvoiceContentDoneResult>");

    inSession([](const ITransferDocumentService &service, const QString &session) {
        const std::optional<InvoiceStatusData> invoice = service.GetInvoiceStatus(u"U-1"_s, session);
        ASSERT_TRUE(invoice);
        EXPECT_EQ(invoice->InvoiceStatusCode, 1300);
        EXPECT_EQ(invoice->InvoiceStatusName, u"Başarıyla tamamlandı"_s);
        EXPECT_EQ(invoice->InvoiceStatusDescription, QString()) << "present and empty";
        EXPECT_FALSE(invoice->InvoiceEnvelopeNumber) << "absent";
        EXPECT_EQ(invoice->InvoiceResponseStatus, InvoiceResponseCode::Rejectted);
        EXPECT_EQ(invoice->InvoiceResponseNote, u"Fiyat hatalı & eksik"_s);

        const std::optional<DespatchStatusData> despatch = service.GetDespatchStatus(u"D-1"_s, session);
        ASSERT_TRUE(despatch);
        EXPECT_EQ(despatch->DespatchResponseStatus, DespatchResponseCode::CompletelyAcceptedWithComplaint);
        EXPECT_FALSE(despatch->DespatchUUID);

        EXPECT_EQ(service.GetUnReadInvoiceUUIdList(session), (QStringList{u"A"_s, u"B"_s}));
        EXPECT_EQ(service.GetUnReadDespatchUUIdList(session), QStringList()) << "an empty array";
        EXPECT_EQ(service.GetWaitApproveInvoiceUUIdList(session), QStringList()) << "an absent array";
    
        const QList<CustomerData> directory = service.GetAllCustomerList(session);
        ASSERT_EQ(directory.size(), 1);
        EXPECT_EQ(directory[0].Type_, u"Özel"_s);
        EXPECT_EQ(directory[0].RegisterTime, QDateTime(QDate(2014, 3, 12), QTime(12, 25, 43, 123), Qt::UTC));
        EXPECT_FALSE(directory[0].AliasCreationTime) << "nil";
        EXPECT_EQ(directory[0].DocumentType_, u"Invoice"_s);

        // The received document stands alone, with the namespaces it was given above it.
        const std::optional<XmlContent> received = service.ReceiveInvoiceContent(u"U-2"_s, session);
        ASSERT_TRUE(received);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(received->xml.constData(), size_t(received->xml.size())));
        EXPECT_STREQ(document.document_element().name(), "Invoice");
        EXPECT_STREQ(document.document_element().child("cbc:ID").child_value(), "ABC2026000000001");
        EXPECT_STREQ(document.document_element().attribute("xmlns:i").value(), "http://www.w3.org/2001/XMLSchema-instance");
        EXPECT_FALSE(service.ReceiveDespatchContent(u"D-2"_s, session)) << "two nodes are no document";
        EXPECT_TRUE(service.ReceiveInvoiceContentDone(u"U-2"_s, session));
    });

    const QByteArrayList status = integrator.bodies("GetInvoiceStatus");
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains(R"(<GetInvoiceStatus xmlns="http://tempuri.org/"><invoiceUUID>U-1</invoiceUUID>)"
                                   "<sessionId>OTURUM-1</sessionId></GetInvoiceStatus>"))
        << status[0].constData();
    EXPECT_TRUE(integrator.bodies("ReceiveInvoiceContent")
                    .value(0)
                    .contains("<ReceiveInvoiceContent xmlns=\"http://tempuri.org/\"><UUID>U-2</UUID><sessionId>"));
    EXPECT_TRUE(integrator.bodies("GetDespatchStatus").value(0).contains("<despatchUUID>D-1</despatchUUID>"));
}

TEST_F(TransferService, AnAnswerToAReceivedInvoiceCarriesItsCodeAndNoteAsTheServiceSpellsThem)
{
    integrator.answer("SetInvoiceResponse", "<SetInvoiceResponseResult><OperationResult><OperationCompleted>true"
                                            "</OperationCompleted><Code>0</Code></OperationResult></SetInvoiceResponseResult>");
    inSession([](const ITransferDocumentService &service, const QString &session) {
        const QList<OperationResult> accepted =
            service.SetInvoiceResponse({{u"U-1"_s, InvoiceResponseCode::Accepted, QString(), true}}, session);
        ASSERT_EQ(accepted.size(), 1);
        EXPECT_TRUE(accepted[0].OperationCompleted);
        EXPECT_FALSE(accepted[0].Name_);
        service.SetInvoiceResponse({{u"U-2"_s, InvoiceResponseCode::Rejectted, u"Fiyat hatalı"_s, true}}, session);
    });
    const QByteArrayList bodies = integrator.bodies("SetInvoiceResponse");
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_TRUE(bodies[0].contains("<invoiceUUIdList><InvoiceResponseData><InvoiceUUID>U-1</InvoiceUUID>"
                                   "<InvoiceResponseCode>Accepted</InvoiceResponseCode><InvoiceResponseNote/>"
                                   "<IsDirectSend>true</IsDirectSend></InvoiceResponseData></invoiceUUIdList>"
                                   "<sessionId>OTURUM-1</sessionId>"))
        << bodies[0].constData();
    EXPECT_TRUE(bodies[1].contains("<InvoiceResponseCode>Rejectted</InvoiceResponseCode>"
                                   "<InvoiceResponseNote>Fiyat hatalı</InvoiceResponseNote>"))
        << bodies[1].constData();
}

TEST_F(TransferService, AnAnswerThatIsNotWhatTheOperationReturnsIsRefusedWhole)
{
    const struct
    {
        const char *what;
        QByteArray content;
        QString text;
    } cases[] = {
        {"a Boolean in words", "<ReceiveInvoiceContentDoneResult>evet</ReceiveInvoiceContentDoneResult>",
         messages::UnreadableAnswer + u"ReceiveInvoiceContentDoneResult"_s},
        {"a member it does not have",
         "<GetInvoiceStatusResult><InvoiceResponseStatus>Rejected</InvoiceResponseStatus></GetInvoiceStatusResult>",
         messages::UnreadableAnswer + u"InvoiceResponseStatus"_s},
        {"a number in words", "<GetInvoiceStatusResult><InvoiceStatusCode>on</InvoiceStatusCode></GetInvoiceStatusResult>",
         messages::UnreadableAnswer + u"InvoiceStatusCode"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        integrator.answer("ReceiveInvoiceContentDone", c.content);
        integrator.answer("GetInvoiceStatus", c.content);
        inSession([&](const ITransferDocumentService &service, const QString &session) {
            try {
                if (c.content.startsWith("<Receive"))
                    service.ReceiveInvoiceContentDone(u"U"_s, session);
                else
                    service.GetInvoiceStatus(u"U"_s, session);
                ADD_FAILURE() << "read";
            } catch (const platform::UserError &e) {
                EXPECT_EQ(e.text(), c.text);
            }
        });
    }
    // An operation the fake does not know answers a fault without the service's detail.
    inSession([](const ITransferDocumentService &service, const QString &session) {
        try {
            service.GetWaitApproveDespatchUUIdList(session);
            ADD_FAILURE() << "read";
        } catch (const EFaturaFault &) {
            ADD_FAILURE() << "no detail, no EFaturaFault";
        } catch (const SoapFault &e) {
            EXPECT_EQ(e.text(), u"Bilinmeyen işlem"_s);
            EXPECT_TRUE(e.detail().isEmpty());
        }
    });
}

} // namespace
