// The integrator's e-archive service as the e-archive forms call it, against
// the fake integrator: the transfer's envelope with and without the buyer's
// address, the state the send reports, the service's fault and a refused
// login.
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentssettings.h"
#include "edocuments/services/archivesession.h"
#include "edocuments/services/integrationservicefault.h"
#include "tests/edocuments/services/fakeintegrator.h"

#include "core/session/installationsettings.h"
#include "tests/support/testpaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace vexa;
using namespace vexa::edocuments;
using namespace vexa::edocuments::services;
using namespace Qt::StringLiterals;
using vexa::testing::FakeIntegrator;

namespace {

class ArchiveService : public ::testing::Test
{
protected:
    ArchiveService()
        : installation(folder.filePath(u"vexa.ini"_s))
    {
        integrator.serveArchive(installation);
    }

    static PackageTransfer package()
    {
        return PackageTransfer::ofFile(vexa::testing::testPath("testSourceDir", u"fixtures/4711.zip"_s), std::nullopt,
                                       QString());
    }

    /// The transfer's request element `transferFile`, parsed into `document`.
    pugi::xml_node transferFile(pugi::xml_document &document, int index = 0) const
    {
        const QByteArrayList bodies = integrator.archiveBodies("TransferSalesInvoiceFile");
        if (bodies.size() <= index)
            return {};
        document.load_buffer(bodies[index].constData(), size_t(bodies[index].size()));
        return document.document_element().first_child().first_child().child("transferFile");
    }

    static QStringList children(pugi::xml_node node)
    {
        QStringList names;
        for (pugi::xml_node each : node.children())
            names << QString::fromUtf8(each.name()) + u'=' + QString::fromUtf8(each.child_value()).left(12);
        return names;
    }

    QTemporaryDir folder;
    core::InstallationSettings installation;
    FakeIntegrator integrator;
};

// The package travels in the record's order, inherited elements first, with
// the buyer's address as the one "string" only when it is not blank; the
// send reports the package's identifier and the state asked at once.
TEST_F(ArchiveService, APackageGoesWithTheBuyersAddressOnlyWhenThereIsOne)
{
    integrator.answerWith("GetTransferFileStatus", [](const QByteArray &body) -> QByteArray {
        const bool asked = body.contains("<transferFileUniqueId>PAKET-");
        return "<GetTransferFileStatusResult><StateCode>" + QByteArray(asked ? "2" : "0")
               + "</StateCode><StateName>Kuyrukta</StateName><InsertTime i:nil=\"true\"/></GetTransferFileStatusResult>";
    });
    const QByteArray digest = DosyaMD5(vexa::testing::testPath("testSourceDir", u"fixtures/4711.zip"_s)).toUtf8();
    const struct
    {
        QString mail;
        QStringList addresses;
    } cases[] = {{u" alici@example.com "_s, {u"string=alici@exampl"_s}}, {u"  "_s, {}}};
    int index = 0;
    for (const auto &c : cases) {
        const TransferOutcome outcome = transferArchivePackage(installation, package(), c.mail);
        EXPECT_EQ(outcome.result, TransferOutcome::Result::Completed);
        EXPECT_EQ(outcome.uuid, u"PAKET-"_s + QString::number(index + 1));
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.description, u"Kuyrukta"_s);

        pugi::xml_document document;
        const pugi::xml_node file = transferFile(document, index++);
        ASSERT_TRUE(file);
        QStringList expected{u"FileDataType=XML_INZIP"_s, u"FileNameWithExtension=4711.zip"_s,
                             u"BinaryData="_s + QString::fromLatin1(package().zip.toBase64().left(12)),
                             u"BinaryDataHash="_s + QString::fromLatin1(digest.left(12))};
        if (!c.addresses.isEmpty())
            expected << u"ReceiverMailTargetAddresses="_s;
        expected << u"InvoiceTransportationType=ELEKTRONIK"_s << u"IsInvoiceCreatedAtDelivery=false"_s
                 << u"IsInternetSalesInvoice=false"_s;
        EXPECT_EQ(children(file), expected);
        EXPECT_EQ(children(file.child("ReceiverMailTargetAddresses")), c.addresses);
        EXPECT_EQ(digest, digest.toUpper());
    }
    // Every request carried its operation as the SOAPAction and the session
    // of its own login.
    for (const vexa::testing::LoopbackHttp::Request &r : integrator.requests())
        EXPECT_TRUE(r.header("SOAPAction") == "\"Login\"" || r.body.contains("<sessionCode>ARSIV-")) << r.body.constData();
}

// A package the service does not take, and one whose state cannot be asked:
// the first is the failed send's -101, the second an accepted package of
// an unknown state, never the integrator's code 1.
TEST_F(ArchiveService, AnAcceptedPackageWhoseStateCannotBeAskedIsOfUnknownState)
{
    integrator.answerWith("GetTransferFileStatus", [](const QByteArray &) {
        return FakeIntegrator::archiveFaultAnswer("2001", "Paket bulunamadı", "Sorgu yapılamadı");
    });
    const TransferOutcome unknown = transferArchivePackage(installation, package(), QString());
    EXPECT_EQ(unknown.result, TransferOutcome::Result::Completed);
    EXPECT_EQ(unknown.uuid, u"PAKET-1"_s);
    EXPECT_EQ(unknown.code, ArchiveStateUnknown);
    EXPECT_NE(unknown.code, 1);
    EXPECT_EQ(unknown.description, ArchiveStateUnknownName);

    integrator.answer("TransferSalesInvoiceFile", "<TransferSalesInvoiceFileResult><OperationCompleted>false"
                                                  "</OperationCompleted><Description>Mükerrer fatura</Description>"
                                                  "</TransferSalesInvoiceFileResult>");
    const TransferOutcome refused = transferArchivePackage(installation, package(), QString());
    EXPECT_EQ(refused.result, TransferOutcome::Result::NotCompleted);
    EXPECT_EQ(refused.code, -101);
    EXPECT_EQ(refused.description, u"Mükerrer fatura"_s);

    integrator.answerWith("TransferSalesInvoiceFile", [](const QByteArray &) {
        return FakeIntegrator::archiveFaultAnswer("3001", "Paket açılamadı", "Belge işlenemedi");
    });
    const TransferOutcome raised = transferArchivePackage(installation, package(), QString());
    EXPECT_EQ(raised.result, TransferOutcome::Result::NotCompleted);
    EXPECT_EQ(raised.code, -101);
    EXPECT_EQ(integrator.archiveBodies("GetTransferFileStatus").size(), 1);
}

// The service's fault carries its code and description; under another
// wire name of the installation's it is the plain SOAP fault.
TEST_F(ArchiveService, TheServicesFaultIsReadUnderTheInstallationsName)
{
    integrator.answerWith("GetSalesInvoiceStatusWithInvoiceNumber", [](const QByteArray &) {
        return FakeIntegrator::archiveFaultAnswer("4004", "Fatura bulunamadı", "Sorgu başarısız");
    });
    const auto ask = [this] {
        const std::optional<ArchiveSession> session = ArchiveSession::open(installation);
        ASSERT_TRUE(session);
        (void)session->service().GetSalesInvoiceStatusWithInvoiceNumber(session->code(), u"ABC2024000000001"_s);
    };
    try {
        ask();
        ADD_FAILURE() << "no fault";
    } catch (const IntegrationServiceFault &fault) {
        EXPECT_EQ(fault.FaultCode, u"4004"_s);
        EXPECT_EQ(fault.FaultDescription, u"Fatura bulunamadı"_s);
        EXPECT_EQ(fault.text(), u"Sorgu başarısız"_s);
    }
    installation.setValue(settings::ArchiveFaultName, u"BaskaFault"_s);
    try {
        ask();
        ADD_FAILURE() << "no fault";
    } catch (const IntegrationServiceFault &) {
        ADD_FAILURE() << "read under another name";
    } catch (const SoapFault &fault) {
        EXPECT_EQ(fault.text(), u"Sorgu başarısız"_s);
    }
}

// A refused login, a wrong account or a missing address is no session, and
// nothing is sent after it.
TEST_F(ArchiveService, ARefusedLoginIsNoSessionAndSendsNothing)
{
    integrator.refuseLogins(true);
    EXPECT_FALSE(ArchiveSession::open(installation));
    const TransferOutcome outcome = transferArchivePackage(installation, package(), QString());
    EXPECT_EQ(outcome.result, TransferOutcome::Result::LoginRefused);
    EXPECT_EQ(outcome.code, -101);
    integrator.refuseLogins(false);
    installation.setServiceCredential(settings::ArchivePasswordKey, u"yanlış"_s);
    EXPECT_FALSE(ArchiveSession::open(installation));
    installation.setValue(settings::ArchiveEndpoint, QString());
    EXPECT_FALSE(ArchiveSession::open(installation));
    EXPECT_EQ(integrator.archiveBodies("TransferSalesInvoiceFile").size(), 0);
    EXPECT_EQ(integrator.archiveBodies("Login").size(), 3);
}

} // namespace
