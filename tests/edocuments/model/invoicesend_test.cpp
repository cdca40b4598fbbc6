// An invoice's send through a sender standing for the writer and the
// integrator: the checks before it in their order, the package and what a
// success leaves (the archive's zip, an empty paket, the UUID, one log
// row), what failures leave (nothing), and an invoice sent before.
#include "edocuments/sendform/invoicesend.h"

#include "edocuments/common/eventlog.h"
#include "edocuments/common/xmlvalues.h"
#include "edocuments/edocumentsmessages.h"
#include "edocuments/sendform/sendchecks.h"
#include "edocuments/services/servicemessages.h"
#include "core/settings/formats.h"
#include "platform/usererror.h"
#include "printing/office/officepackage.h"
#include "printing/office/packagelimits.h"
#include "tests/edocuments/support/sendfixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <variant>

using namespace vexa;
using namespace Qt::StringLiterals;
using edocuments::ListedInvoice;
using edocuments::services::TransferOutcome;
using vexa::testing::FakeInvoiceSender;
namespace messages = edocuments::messages;

namespace {

// Sends one seeded invoice, number 7, through InvoiceSend with a fake in place of the document
// writer and the integrator. A test sets the fake's answer or failure first, calls send(), then
// compares the returned notes, the paket and arsiv folders, EFATUUID and the log rows. The fake
// lives as long as its test, so its packages add up over several sends. The checks, the
// earlier-send lookup and the folder preparation are also called directly.
const QString Number = u"ABC2024000000042"_s;

class InvoiceSend : public vexa::testing::SendFixture
{
protected:
    // A skip in the base SetUp returns only from that function, so without the IsSkipped test this
    // one would go on to insert an invoice.
    void SetUp() override
    {
        SendFixture::SetUp();
        if (IsSkipped())
            return;
        addInvoice(7, QDate(2024, 3, 1), u"120"_s, u"kilo"_s, Number);
    }

    // The number is passed in the listed invoice, so a test can give a bad one without changing
    // the STKFIS row.
    ListedInvoice invoice(double fisno = 7, const QString &number = Number)
    {
        return ListedInvoice{fisno, QDate(2024, 3, 1), false, number};
    }

    // Prepares the folders anew for each send. The EXPECT does not stop the function: if a warning
    // text came back instead of folders, std::get would then throw and end the test.
    edocuments::SendNotes send(const ListedInvoice &listed)
    {
        auto folders = edocuments::prepareSendFolders(session(), invoices());
        EXPECT_TRUE(std::holds_alternative<edocuments::SendFolders>(folders));
        edocuments::InvoiceSend run(session(), invoices(), sender, std::get<edocuments::SendFolders>(folders));
        edocuments::SendNotes notes;
        run.send(listed, notes);
        return notes;
    }

    // Also checks that each warning is tied to invoice 7, because some texts, such as a fault's,
    // do not name the invoice themselves.
    QStringList warnings(const edocuments::SendNotes &notes)
    {
        QStringList texts;
        for (const auto &w : notes.warnings) {
            EXPECT_EQ(w.refno, 7);
            texts << w.text;
        }
        return texts;
    }

    // A folder that does not exist gives the same empty list as an empty one.
    QStringList files(const QString &sub) { return QDir(folder() + u'/' + sub).entryList(QDir::Files); }

    /// The invoice's UUID and its log rows' codes and texts.
    QStringList recorded()
    {
        // The first entry is there even when EFATUUID is NULL, so an invoice with no trace of a
        // send gives a list of one empty string, not an empty list.
        return QStringList{text(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = 7"_s)}
            + rows(u"SELECT ONAYKOD, ACIKLAMA FROM KAYITONAYEF WHERE FISNO = 7 ORDER BY REFNO"_s);
    }

    vexa::testing::FakeInvoiceSender sender;
};

TEST_P(InvoiceSend, TheChecksBeforeSendingStopAtTheFirstFailure)
{
    // Each case starts from an invoice that passes all checks, so the expected warning can come
    // only from the case's own change.
    const struct
    {
        const char *change;
        QString sql;
        ListedInvoice listed;
        // No value means that every check passed.
        std::optional<QString> warning;
    } cases[] = {
        {"all present; kilo maps through KİLO", {}, invoice(), std::nullopt},
        {"the firm's town", u"UPDATE SERVIS SET SEMT = ' '"_s, invoice(), u"7 "_s + messages::FirmDetails},
        {"the firm's tax number", u"UPDATE SERVIS SET FVERNO = '123456789'"_s, invoice(), u"7 "_s + messages::TaxNumberOf10},
        {"a person firm's 10 digits", u"UPDATE SERVIS SET EFSAHIS = 'E'"_s, invoice(), u"7 "_s + messages::TaxNumberOf11},
        {"no firm at all", u"DELETE FROM SERVIS"_s, invoice(), u"7 "_s},
        {"the customer's country", u"UPDATE KART SET ULKE = NULL WHERE KODU = '120'"_s, invoice(),
         u"7 "_s + messages::CustomerDetails},
        {"the customer's 11 digits", u"UPDATE KART SET VNUMARA = '12345678901' WHERE KODU = '120'"_s, invoice(),
         u"7 "_s + messages::TaxNumberOf10},
        {"a person customer's 11 digits", u"UPDATE KART SET VNUMARA = '12345678901', EFSAHIS = 'E' WHERE KODU = '120'"_s,
         invoice(), std::nullopt},
        {"the number's length", {}, invoice(7, u"ABC20240000042"_s), u"7"_s + messages::MakeNumber},
        {"a unit without its code", u"UPDATE STOKHAR SET BIRIM = 'KOLİ' WHERE FISNO = 7"_s, invoice(),
         u"7 KOLİ"_s + messages::NoUnitCode},
        {"euros, the session's third currency", u"UPDATE STKFIS SET EFDOVKOD = 'EUR'"_s, invoice(), std::nullopt},
        {"pounds without a session currency", u"UPDATE STKFIS SET EFDOVKOD = 'GBP'"_s, invoice(),
         u"7 GBP"_s + messages::NoSessionCurrency},
        {"yen", u"UPDATE STKFIS SET EFDOVKOD = 'JPY'"_s, invoice(), u"7 JPY"_s + messages::NoSessionCurrency},
        {"an unknown code is the local currency", u"UPDATE STKFIS SET EFDOVKOD = 'CHF'"_s, invoice(), std::nullopt},
        {"two rates, one of them 0", u"UPDATE STKFIS SET FKDV = 20, KKDV = 0, KDVTOP_2 = 5"_s, invoice(),
         u"7 "_s + messages::TwoRatesWithZero},
        {"two rates", u"UPDATE STKFIS SET FKDV = 20, KKDV = 10, KDVTOP_2 = 5"_s, invoice(), std::nullopt},
        {"a line in euros without a quantity", u"UPDATE STOKHAR SET DOVKUR = 30, MIKTAR = 0"_s, invoice(),
         u"7 "_s + messages::ForeignLineWithoutQuantity},
        {"a local line without a quantity", u"UPDATE STOKHAR SET DOVKUR = 1, MIKTAR = 0"_s, invoice(), std::nullopt},
    };
    // The invoice's EFDOVKOD is matched against these three session codes: EUR finds E in the
    // third and passes, while GBP and JPY find no match and are named in the warning.
    core::Formats &formats = session().slot<core::Formats>();
    formats.DovKod1 = u"TL"_s;
    formats.DovKod2 = u"D"_s;
    formats.DovKod3 = u"E"_s;
    for (const auto &c : cases) {
        // The change, seen by the checks on the session's connection, goes
        // with its transaction.
        platform::Transaction undo(session().DBConn);
        // Cases without SQL either change nothing or differ only in the listed invoice, such as
        // the number of 14 characters instead of 16.
        if (!c.sql.isEmpty())
            session().DBConn.exec(c.sql);
        EXPECT_EQ(edocuments::checkBeforeSending(session(), invoices(), c.listed), c.warning) << c.change;
    }
}

TEST_P(InvoiceSend, ASuccessLeavesTheArchivedZipTheUuidAndOneLogRow)
{
    const edocuments::SendNotes notes = send(invoice());
    EXPECT_EQ(notes.messages, QStringList{u"7"_s + messages::InvoiceSent});
    EXPECT_EQ(warnings(notes), QStringList());
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(sender.packages.size(), 1);
    const edocuments::services::PackageTransfer &sent = sender.packages.first();
    EXPECT_EQ(sent.fileName, u"7.zip"_s);
    EXPECT_EQ(sent.alias, u"urn:mail:alici@example.com"_s);
    EXPECT_EQ(files(u"paket"_s), QStringList());
    EXPECT_EQ(files(u"arsiv"_s), QStringList{u"7.zip"_s});
    const QString archived = folder() + u"/arsiv/7.zip"_s;
    // The bytes and the MD5 handed to the integrator are those of the archived zip, not of the XML
    // inside it.
    EXPECT_EQ(sent.zip, edocuments::DosyaByteOku(archived));
    EXPECT_EQ(sent.md5, edocuments::DosyaMD5(archived));
    // The UUID stored on the invoice is the one that went with the package, and the single log row
    // carries the transfer's code, 1000.
    EXPECT_EQ(recorded(), (QStringList{sent.uuid.value_or(QString()), u"1000|"_s + messages::LoggedSent}));

    printing::OfficePackage zip;
    ASSERT_TRUE(zip.read(archived, printing::PackageLimits{}));
    // The entry is named after the invoice number. part() gives a pointer, checked before it is
    // dereferenced below.
    const QByteArray *document = zip.part(u"7.xml"_s);
    ASSERT_TRUE(document);
    EXPECT_EQ(*document, QByteArray("\xEF\xBB\xBF<Invoice>7</Invoice>\r\n")) << "one byte-order mark";
}

TEST_P(InvoiceSend, AFailedSendLeavesNoFileAndNoRow)
{
    const struct
    {
        const char *failure;
        TransferOutcome answer;
        // Called by the fake during the transfer when set; throwing here stands for a fault in the
        // service.
        std::function<void()> thrown;
        QString warning;
        QStringList boxes;
    } cases[] = {
        {"a refused login", FakeInvoiceSender::answerOf(TransferOutcome::Result::LoginRefused, 0), {},
         u"7"_s + messages::InvoiceNotSent, {edocuments::services::messages::NoConnection}},
        {"a transfer not completed", FakeInvoiceSender::answerOf(TransferOutcome::Result::NotCompleted, 0), {},
         u"7"_s + messages::InvoiceNotSent, {}},
        {"a fault", {}, [] { throw platform::UserError(u"Oturum geçersiz"_s); },
         messages::SendFailed + u" Oturum geçersiz"_s, {}},
    };
    // The same invoice is sent in each round. That works only while a failure leaves neither UUID
    // nor success row, as either trace could make the next round stop as sent before.
    for (const auto &c : cases) {
        // Answer and failure are both set anew, since the sender is shared by the rounds.
        sender.answer = c.answer;
        sender.failure = c.thrown;
        const edocuments::SendNotes notes = send(invoice());
        EXPECT_EQ(warnings(notes), QStringList{c.warning}) << c.failure;
        EXPECT_EQ(notes.messages, QStringList()) << c.failure;
        // Taking the texts also empties them, so the refused login's box does not show up in the
        // next round.
        EXPECT_EQ(messages.takeTexts(), c.boxes) << c.failure;
        EXPECT_EQ(files(u"paket"_s) + files(u"arsiv"_s), QStringList()) << c.failure;
        EXPECT_EQ(recorded(), QStringList{QString()}) << c.failure;
    }
    // All three rounds, the fault included, reached the transfer; none was stopped by an earlier
    // check.
    EXPECT_EQ(sender.packages.size(), 3);
}

// A refused check sends nothing and builds nothing.
TEST_P(InvoiceSend, ARefusedCheckBuildsNothing)
{
    const edocuments::SendNotes notes = send(invoice(7, u"ABC"_s));
    // Two warnings: the check's reason first, then the outcome.
    EXPECT_EQ(warnings(notes), (QStringList{u"7"_s + messages::MakeNumber, u"7"_s + messages::InvoiceNotSent}));
    // The fake notes each invoice number it is asked to build, so an empty list shows that the
    // send stopped before the document was made.
    EXPECT_EQ(sender.built, QList<double>());
    EXPECT_EQ(sender.packages.size(), 0);
}

// Once the integrator has the invoice, a failure to record it loses
// nothing: the archive keeps the zip and the warning names the UUID.
TEST_P(InvoiceSend, AnAcceptedTransferIsNeverLost)
{
    // Runs during the transfer and does not throw: the checks that read the log are already past,
    // the transfer succeeds, and only the log write after it fails. The view goes first because a
    // database may refuse to drop a table that a view still reads.
    sender.failure = [this] {
        db().exec(u"DROP VIEW KONAYEFSD_VIEW"_s);
        db().exec(u"DROP TABLE KAYITONAYEF"_s);
    };
    const edocuments::SendNotes notes = send(invoice());
    ASSERT_EQ(notes.warnings.size(), 1);
    const QString uuid = sender.packages.value(0).uuid.value_or(QString());
    // Only the start is compared, up to the space after the UUID; the rest of the text is left
    // open.
    EXPECT_TRUE(notes.warnings[0].text.startsWith(u"7"_s + messages::SentNotRecorded + uuid + u' '))
        << qPrintable(notes.warnings[0].text);
    EXPECT_EQ(files(u"arsiv"_s), QStringList{u"7.zip"_s});
    EXPECT_EQ(files(u"paket"_s), QStringList());
    EXPECT_EQ(text(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = 7"_s), QString()) << "rolled back";
}

// A sent invoice is refused; one whose last verdict is a rejection goes
// again when the user says so, with a new UUID.
TEST_P(InvoiceSend, ASentInvoiceGoesAgainOnlyAfterARejection)
{
    send(invoice());
    const QString first = text(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = 7"_s);
    // A UUID with a logged success counts as sent, and such an invoice is refused without asking
    // the user.
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::Sent);
    EXPECT_EQ(warnings(send(invoice())), QStringList{u"7"_s + messages::SentBefore});

    // The verdict is a newer log row of the same invoice and takes the success row's place as its
    // latest state.
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 1300, u"Ret"_s, 7, {}, {}, messages::Rejected);
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::Rejected);
    // The answer must be set before the send that asks. With No, the invoice ends with the same
    // warning as one already sent.
    messages.answer(core::mesajSonucu::Hayir);
    EXPECT_EQ(warnings(send(invoice())), QStringList{u"7"_s + messages::SentBefore});
    // One box after two refused sends: only the rejected state leads to the question.
    EXPECT_EQ(messages.takeTexts(), QStringList{u"7"_s + messages::SendAgain});

    messages.answer(core::mesajSonucu::Evet);
    EXPECT_EQ(send(invoice()).messages, QStringList{u"7"_s + messages::InvoiceSent});
    // Four sends, two transfers: the first one and the one answered with Yes.
    EXPECT_EQ(sender.packages.size(), 2);
    EXPECT_NE(text(u"SELECT EFATUUID FROM STKFIS WHERE FISNO = 7"_s), first);
    // The new success row is now the latest, so the old rejection no longer opens the way for
    // another send.
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::Sent);
}

// A failed send's log row (a negative code) does not count as a send.
TEST_P(InvoiceSend, OnlyALoggedSuccessCountsAsSent)
{
    // A UUID without any log row is not enough to count as sent.
    db().exec(u"UPDATE STKFIS SET EFATUUID = 'U' WHERE FISNO = 7"_s);
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::None);
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, -101, u"Hata"_s, 7);
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::None);
    // Code 0 with the sent text already counts as a success, like 1000 in the other tests.
    edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 0, messages::LoggedSent, 7);
    EXPECT_EQ(edocuments::earlierSend(session(), invoices(), 7), edocuments::EarlierSend::Sent);
}

TEST_P(InvoiceSend, TheFoldersAreMadeUnderTheParameter)
{
    // A parameter of blanks counts as no folder.
    setParameter(u"EFPATHX"_s, u" "_s);
    EXPECT_EQ(std::get<QString>(edocuments::prepareSendFolders(session(), invoices())), messages::NoFolder);
    // This folder does not exist yet, so it has to be made together with its three subfolders.
    setParameter(u"EFPATHX"_s, QString(folder() + u"/yeni"_s));
    ASSERT_TRUE(std::holds_alternative<edocuments::SendFolders>(edocuments::prepareSendFolders(session(), invoices())));
    EXPECT_EQ(QDir(folder() + u"/yeni"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{u"arsiv"_s, u"gelen"_s, u"paket"_s}));
    // A plain file now holds the folder's name, so no subfolder can be made under it. The warning
    // names paket, in the platform's own separators.
    QFile blocker(folder() + u"/dosya"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setParameter(u"EFPATHX"_s, QString(folder() + u"/dosya"_s));
    EXPECT_EQ(std::get<QString>(edocuments::prepareSendFolders(session(), invoices())),
              QDir::toNativeSeparators(folder() + u"/dosya/paket"_s) + messages::MakeFolder);
}

VEXA_INSTANTIATE_BACKENDS(InvoiceSend);

} // namespace
