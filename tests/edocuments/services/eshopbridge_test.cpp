// The e-shop bridge's service client against a loopback bridge over TLS:
// the three requests byte for byte, the answers it reads, and each way a
// call fails, a bridge that never answers among them.
#include "edocuments/edocumentssettings.h"
#include "edocuments/services/ideasoftentegrasyonsoap.h"
#include "edocuments/services/servicemessages.h"
#include "edocuments/services/soapfault.h"
#include "tests/edocuments/services/fakeeshopbridge.h"

#include "core/http/httperror.h"
#include "core/session/installationsettings.h"
#include "tests/support/testpaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::edocuments::services;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using vexa::testing::FakeEShopBridge;
using Answer = FakeEShopBridge::Answer;

using Operation = Sil_Bol_Result (IdeaSoftEntegrasyonSoap::*)(const QString &) const;

// Trims the file's content, so a newline at the end of a golden file does not count in the
// comparison. A file that does not open is a non-fatal failure here, and the caller then compares
// against an empty array.
QByteArray goldenRequest(const char *name)
{
    QFile file(vexa::testing::testPath("testSourceDir", QString(u"golden/"_s + QLatin1String(name))));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().trimmed();
}

class EShopBridge : public ::testing::Test
{
protected:
    EShopBridge()
        : installation(folder.filePath(u"vexa.ini"_s))
    {
        bridge.serve(installation);
    }

    // Builds the client anew from the installation on every call, so a test can change a setting
    // and see its effect on the next call without rebuilding the fixture.
    Sil_Bol_Result call(Operation operation, const QString &firm = u"F01"_s)
    {
        return (GetIdeaSoftEntegrasyonSoap(installation).*operation)(firm);
    }

    // The folder is declared before the installation because the constructor takes the ini file's
    // path from it, and members are initialised in the order of their declaration.
    QTemporaryDir folder;
    core::InstallationSettings installation;
    FakeEShopBridge bridge;
};

TEST_F(EShopBridge, EachOperationSendsItsGoldenRequestWithItsActionAndReadsItsOwnResult)
{
    // The second case's firm code holds a letter outside ASCII and the characters &, < and >, so
    // its golden body also pins the encoding and the escaping.
    const struct
    {
        Operation operation;
        QByteArray name;
        QString firm;
        const char *golden;
    } cases[] = {
        {&IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer, "Stok_Bakiye_Transfer", u"F01"_s, "stok_bakiye_transfer.xml"},
        {&IdeaSoftEntegrasyonSoap::Stok_Transfer, "Stok_Transfer", u"ŞUBE&<2>"_s, "stok_transfer.xml"},
        {&IdeaSoftEntegrasyonSoap::Siparis_Transfer, "Siparis_Transfer", u"F01"_s, "siparis_transfer.xml"},
    };
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.golden);
        // Each answers with its own message, so a result read from another
        // operation's element would show.
        bridge.answer(c.name, {.lRet = true, .message = c.name + " bitti"});
        const Sil_Bol_Result result = call(c.operation, c.firm);
        EXPECT_TRUE(result.lRet);
        EXPECT_EQ(result.cMsg, QString::fromLatin1(c.name + " bitti"));

        const QList<vexa::testing::LoopbackHttp::Request> requests = bridge.requests();
        // The bridge's list of requests grows through the loop: after case 0 it holds one, after
        // case 2 three. The assertion proves that each call sent exactly one request and guards
        // the last() below it.
        ASSERT_EQ(requests.size(), i + 1);
        const vexa::testing::LoopbackHttp::Request &request = requests.last();
        EXPECT_EQ(request.body, goldenRequest(c.golden));
        EXPECT_EQ(request.target, "/IdeaSoftEntegrasyon.asmx");
        EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(request.header("SOAPAction"), "\"urn:IdeaSoftEntegrasyon/" + c.name + "\"");
    }
}

TEST_F(EShopBridge, AnAnswerIsReadWholeOrTheCallFailsWithWhatWentWrong)
{
    struct Case
    {
        const char *what;
        Answer answer;
        // Exactly one of the two expectations applies: with a value the call must return, with
        // nullopt it must throw and `error` is compared.
        std::optional<Sil_Bol_Result> result; ///< else the error's text
        QString error = {};
    };
    // A missing message and an empty one are different answers. A null QByteArray makes the bridge
    // leave out cMsg, which must read as nullopt; "" makes it write an empty element, which must
    // read as a string that is present and empty.
    const Case cases[] = {
        {"success without a message", {.lRet = true}, Sil_Bol_Result{true, std::nullopt}},
        {"a refusal with its message", {.lRet = false, .message = "Stok kartı bulunamadı"},
         Sil_Bol_Result{false, u"Stok kartı bulunamadı"_s}},
        {"a refusal without a message", {.lRet = false}, Sil_Bol_Result{false, std::nullopt}},
        {"an empty message", {.lRet = false, .message = ""}, Sil_Bol_Result{false, QString()}},
        {"no result", {.kind = Answer::Kind::NoResult}, std::nullopt,
         messages::UnreadableAnswer + u"Stok_TransferResult"_s},
        {"a fault", {.kind = Answer::Kind::Fault, .message = "Firma kodu tanımsız"}, std::nullopt,
         u"Firma kodu tanımsız"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bridge.answer("Stok_Transfer", c.answer);
        try {
            const Sil_Bol_Result result = call(&IdeaSoftEntegrasyonSoap::Stok_Transfer);
            // Reached only when the call returned. If an error was expected, this ends the test
            // before c.result is dereferenced.
            ASSERT_TRUE(c.result) << "no error";
            EXPECT_EQ(result.lRet, c.result->lRet);
            EXPECT_EQ(result.cMsg, c.result->cMsg);
            EXPECT_EQ(result.cMsg.has_value(), c.result->cMsg.has_value());
        } catch (const platform::UserError &e) {
            EXPECT_FALSE(c.result) << qPrintable(e.text());
            EXPECT_EQ(e.text(), c.error);
        }
    }
}

TEST_F(EShopBridge, ABridgeThatNeverAnswersFailsWithinTheTotalTimeOut)
{
    // Serving again overwrites the fixture's limits of 5 and 10 seconds with 2 and 2, which keeps
    // the test short.
    bridge.serve(installation, 2s, 2s);
    bridge.answer("Siparis_Transfer", {.kind = Answer::Kind::Silent});
    QElapsedTimer clock;
    clock.start();
    try {
        call(&IdeaSoftEntegrasyonSoap::Siparis_Transfer);
        FAIL() << "no time-out";
    } catch (const core::HttpError &e) {
        EXPECT_EQ(e.reason(), core::HttpError::Reason::Timeout) << qPrintable(e.text());
    }
    // The lower bound shows that the call really waited and did not fail at once, as a refused
    // connection would. The upper one leaves slack above the 2 seconds yet stays under the default
    // total of 10, so a call that ignored the configured limits would fail here.
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LT(clock.elapsed(), 6000);
}

TEST_F(EShopBridge, TheEndpointIsTheServiceUnderTheBaseAddressOrTheOneGiven)
{
    const QString base = installation.value(edocuments::settings::EShopAddress).toString();
    installation.setValue(edocuments::settings::EShopAddress, QString(base + u"/"_s));
    EXPECT_TRUE(call(&IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer).lRet) << "a trailing slash is no second one";

    // An address of blanks alone counts as none, and the error is the client's own message.
    installation.setValue(edocuments::settings::EShopAddress, u"  "_s);
    try {
        call(&IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer);
        FAIL() << "no address";
    } catch (const platform::UserError &e) {
        EXPECT_EQ(e.text(), messages::NoEShopAddress);
    }
    // The setting is still blank at this point, so success shows that an endpoint given as an
    // argument is enough by itself.
    EXPECT_TRUE((GetIdeaSoftEntegrasyonSoap(installation, base + u"/IdeaSoftEntegrasyon.asmx"_s)
                     .Stok_Bakiye_Transfer(u"F01"_s))
                    .lRet);

    // The bridge is reached over verified TLS only: a certificate nobody
    // trusts stops the call before the firm code goes out.
    installation.setValue(edocuments::settings::EShopAddress, base);
    installation.setValue(edocuments::settings::EShopCaFile, QString());
    // calls() lists only requests the bridge could read and match to an operation, so an unchanged
    // count means that no firm code arrived.
    const qsizetype before = bridge.calls().size();
    EXPECT_THROW(call(&IdeaSoftEntegrasyonSoap::Stok_Bakiye_Transfer), core::HttpError);
    EXPECT_EQ(bridge.calls().size(), before);
}

} // namespace
