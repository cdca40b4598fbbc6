// The program's sender at the fake integrator over TLS, with a document of
// the test's own in place of the UBL-TR writer's: what an accepted invoice
// leaves (the archive's zip, an empty paket, the UUID, one log row) and
// what a refused login leaves (nothing but its warning).
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/integratorsender.h"
#include "edocuments/sendform/invoicesend.h"
#include "edocuments/services/servicemessages.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/sendfixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <variant>

using namespace vexa;
using namespace Qt::StringLiterals;
namespace messages = edocuments::messages;

namespace {

const QString Uuid = u"5A1C2E3F-4B5D-4E6F-8A7B-9C0D1E2F3A4B"_s;

/// The program's sender but for the document, which is the test's.
class StubDocumentSender final : public edocuments::IntegratorSender
{
public:
    edocuments::InvoiceDocument build(core::Session &, double fisno) override
    {
        return {Uuid, QByteArray("\xEF\xBB\xBF<Invoice>") + QByteArray::number(fisno) + QByteArray("</Invoice>\r\n"), {}};
    }
};

class IntegratorSend : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        addInvoice(7, QDate(2024, 3, 1), u"120"_s, u"ADET"_s, u"ABC2024000000042"_s);
        integrator.serve(session().installation());
    }

    edocuments::SendNotes send()
    {
        auto folders = edocuments::prepareSendFolders(session(), invoices());
        EXPECT_TRUE(std::holds_alternative<edocuments::SendFolders>(folders));
        StubDocumentSender sender;
        edocuments::InvoiceSend run(session(), invoices(), sender, std::get<edocuments::SendFolders>(folders));
        edocuments::SendNotes notes;
        run.send(edocuments::ListedInvoice{7, QDate(2024, 3, 1), false, u"ABC2024000000042"_s}, notes);
        return notes;
    }

    QStringList files(const QString &sub) { return QDir(folder() + u'/' + sub).entryList(QDir::Files); }

    vexa::testing::FakeIntegrator integrator;
};

// A refused login first: the invoice it left unsent goes at the next try.
TEST_P(IntegratorSend, AnAcceptedInvoiceIsArchivedAndRecordedARefusedLoginLeavesNothing)
{
    const struct
    {
        const char *what;
        bool refuseLogins;
        QStringList sent;
        QStringList warnings;
        QStringList boxes;
        QStringList archived;
        QStringList recorded; ///< EFATUUID, then the log rows' codes and texts
        qsizetype transfers;
    } cases[] = {
        {"a refused login", true, {}, {u"7"_s + messages::InvoiceNotSent}, {edocuments::services::messages::NoConnection},
         {}, {QString()}, 0},
        {"an accepted transfer", false, {u"7"_s + messages::InvoiceSent}, {}, {}, {u"7.zip"_s},
         {Uuid, u"1|"_s + messages::LoggedSent}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        integrator.refuseLogins(c.refuseLogins);
        const edocuments::SendNotes notes = send();
        EXPECT_EQ(notes.messages, c.sent);
        QStringList warnings;
        for (const auto &w : notes.warnings)
            warnings << w.text;
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(messages.takeTexts(), c.boxes);
        EXPECT_EQ(files(u"paket"_s), QStringList());
        EXPECT_EQ(files(u"arsiv"_s), c.archived);
        EXPECT_EQ(QStringList{text(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = 7"_s)}
                      + rows(u"SELECT ONAYKOD, ACIKLAMA FROM KAYITONAYEF WHERE FISNO = 7 ORDER BY REFNO"_s),
                  c.recorded);
        EXPECT_EQ(integrator.bodies("Transfer").size(), c.transfers);
    }
    // The integrator holds what the archive keeps, under the invoice's key.
    const QByteArray transfer = integrator.bodies("Transfer").value(0);
    const QByteArray archived = edocuments::DosyaByteOku(folder() + u"/arsiv/7.zip"_s);
    const QByteArray package = "<UUID>" + Uuid.toLatin1() + "</UUID><FileName>7.zip</FileName><BinaryDataArray>"
                               + archived.toBase64() + "</BinaryDataArray>";
    EXPECT_TRUE(transfer.contains(package)) << transfer.constData();
}

VEXA_INSTANTIATE_BACKENDS(IntegratorSend);

} // namespace
