// The outgoing e-archive list offscreen at the fake integrator's e-archive
// service: which invoices it lists, the state refresh and what it logs, the
// cancellation's right, checks and event, and the PDF copy's file.
#include "core/messages/messageservice.h"
#include "core/rights/rights.h"
#include "edocuments/common/eventlog.h"
#include "edocuments/earchive/archivepdf.h"
#include "edocuments/earchive/archivestatus.h"
#include "edocuments/services/archivesession.h"
#include "edocuments/earchive/earchivemessages.h"
#include "edocuments/earchive/tfeagiden.h"
#include "edocuments/edocumentsmodule.h"
#include "edocuments/status/statusmessages.h"
#include "framework/grid/gridlevel.h"
#include "framework/skin/skin.h"
#include "framework/widgets/tadateedit.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "tests/edocuments/services/fakeintegrator.h"
#include "tests/edocuments/support/datasetcolumn.h"
#include "tests/edocuments/support/sendfixture.h"
#include "tests/support/fileopener.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <zip.h>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;
using vexa::testing::column;
using edocuments::TfEAGiden;
using vexa::testing::FakeIntegrator;
namespace messages = edocuments::messages;

namespace {

/// A zip of the entries, in order.
QByteArray zipOf(const QList<std::pair<const char *, QByteArray>> &entries)
{
    // The archive is built in a real file because libzip writes to a path here; the folder goes
    // when the function returns, so the bytes have to be read back before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"paket.zip"_s);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_TRUE(archive);
    for (const auto &[name, bytes] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it no earlier than
        // zip_close, so the entries must stay alive until then, which the reference parameter
        // ensures.
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        // The name is stored as given, so a test can put a path such as "../../kacak.pdf" into the
        // archive. On success the archive takes over the source, which is why it isn't freed here.
        EXPECT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // Only closing writes the file; reading it any earlier would find no archive.
    EXPECT_EQ(zip_close(archive), 0);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

/// The answer to a download: the copy `zip`, or none ready.
QByteArray download(const std::optional<QByteArray> &zip)
{
    if (!zip)
        return "<DownloadSalesInvoiceWithInvoiceNumberResult><DownloadFileReady>false</DownloadFileReady>"
               "<DownloadDescription>Hazır değil</DownloadDescription></DownloadSalesInvoiceWithInvoiceNumberResult>";
    // The zip travels as Base64 text inside the XML. The bytes aren't checked, so a test can also
    // pass something that is no zip.
    return "<DownloadSalesInvoiceWithInvoiceNumberResult><DownloadFileReady>true</DownloadFileReady><DownloadFile>"
           "<FileName>kopya</FileName><FileExtension>zip</FileExtension><FileData>"
           + zip->toBase64() + "</FileData></DownloadFile></DownloadSalesInvoiceWithInvoiceNumberResult>";
}

// Builds a status answer whose outer element is the operation's name with "Result" appended:
// "GetTransferFileStatus" with code 3 gives <GetTransferFileStatusResult><StateCode>3</StateCode>
// and so on. The same helper thus serves package and invoice queries. Name and description go in
// unescaped, so they mustn't contain markup.
QByteArray state(const char *element, int code, const QByteArray &name, const QByteArray &description = "")
{
    return QByteArray("<") + element + "Result><StateCode>" + QByteArray::number(code) + "</StateCode><StateName>" + name
           + "</StateName><StateDescription>" + description + "</StateDescription></" + element + "Result>";
}

// Finds the text of the first element with exactly this tag, without prefix or attributes. An
// absent element gives an empty array, the same as an empty one.
QByteArray textOf(const QByteArray &body, const QByteArray &element)
{
    const qsizetype start = body.indexOf(QByteArray("<" + element + ">"));
    if (start < 0)
        return QByteArray();
    // The 2 stands for the angle brackets: "invoiceNumber" has 13 characters, so its text begins
    // 15 after the start of the tag.
    const qsizetype from = start + element.size() + 2;
    return body.mid(from, body.indexOf(QByteArray("</" + element + ">"), from) - from);
}

// Runs each test on a session with a database and a fake service that both records requests and
// gives the answers the test sets. Tests first store sent invoices, then set the answers, then
// open the form through listed() and trigger its actions, checking messages, log rows and recorded
// requests.
class EArchiveList : public vexa::testing::SendFixture
{
protected:
    void SetUp() override
    {
        SendFixture::SetUp();
        // A skip in the base class returns only from the base's SetUp, so without this check the
        // lines below would go on with a fixture that isn't set up.
        if (IsSkipped())
            return;
        edocuments::EDocumentsModule().registerInto(session().registry());
        integrator.serveArchive(session().installation());
        // Only the path is formed here. The folder isn't created, so a test can tell from its
        // existence whether a download got as far as writing.
        downloads = QDir(folder()).filePath(u"indirilen"_s);
    }

    void TearDown() override
    {
        // The forms work on the session and its data, so they are deleted before the base fixture
        // tears down.
        vexa::testing::deleteWindows<TfEAGiden>();
        SendFixture::TearDown();
    }

    /// An invoice of March 2024 of the mark `mark` whose package `packageId`
    /// was sent with the state 2.
    void addSent(double fisno, int day, const QString &mark, const QString &packageId)
    {
        // The key completes the invoice number: 1 gives EAR2024000000001, 16 characters. Keys of
        // more than one digit would make the number longer.
        addInvoice(fisno, QDate(2024, 3, day), u"120"_s, u"ADET"_s, u"EAR202400000000"_s + QString::number(fisno));
        db().exec(u"UPDATE STKFIS SET EFATKES = :MARK, EFATUUID = :UUID WHERE FISNO = :FISNO"_s,
                  {{u"MARK"_s, mark}, {u"UUID"_s, packageId}, {u"FISNO"_s, fisno}});
        // This leaves one log row with code 2 for each invoice, which later counts and queries
        // have to allow for.
        edocuments::KayitOnayEFYaz(session(), edocuments::InvoiceTable, 2, u"Kuyrukta"_s, fisno);
    }

    // Opens the form with the test's download folder and lists March 2024, the month in which
    // addSent dates its invoices. The form isn't deleted by the caller; TearDown does that.
    TfEAGiden *listed()
    {
        TfEAGiden *form = edocuments::EAGidenAc(session(), {.cXMLPathG = downloads});
        form->BaslangicTarihi()->setDate(QDate(2024, 3, 1));
        form->BitisTarihi()->setDate(QDate(2024, 3, 31));
        form->tbListele->trigger();
        return form;
    }

    /// The packages' states by identifier, a fault for the others.
    void answerPackages(std::map<QByteArray, QByteArray> states)
    {
        // The map is moved into the handler because the handler is called long after this function
        // has returned.
        integrator.answerWith("GetTransferFileStatus", [states = std::move(states)](const QByteArray &body) -> QByteArray {
            const auto found = states.find(textOf(body, "transferFileUniqueId"));
            if (found == states.end())
                return FakeIntegrator::archiveFaultAnswer("2001", "Paket bulunamadı", "Paket bulunamadı");
            return found->second;
        });
    }

    QString downloads;
    FakeIntegrator integrator;
};

// The list holds the e-archive invoices of both marks, newest first; a
// refresh asks each package and, for a package that became an invoice, the
// invoice by its number; it logs a state only when it changed, a package's
// with "Fatura kuyrukta", and reports a failed package query by the
// invoice's key and goes on. A second refresh finds nothing new.
TEST_P(EArchiveList, TheRefreshLogsEachChangedStateOnce)
{
    // The days rise with the keys, so newest first means descending keys. Invoice 4 carries mark 1
    // and must stay off the list.
    addSent(1, 5, u"2"_s, u"P-1"_s);
    addSent(2, 6, u"3"_s, u"P-2"_s);
    addSent(3, 7, u"3"_s, u"P-3"_s);
    addSent(4, 8, u"1"_s, u"P-4"_s);
    addSent(5, 9, u"2"_s, u"P-5"_s);
    // P-5 is left out on purpose, so its query gets the fault. P-1 answers 5, the state that leads
    // on to the query by invoice number.
    answerPackages({{"P-1", state("GetTransferFileStatus", 5, "Faturalaştı")},
                    {"P-2", state("GetTransferFileStatus", 2, "Kuyrukta")},
                    {"P-3", state("GetTransferFileStatus", 3, "İşleniyor", "Paket açılıyor")}});
    integrator.answer("GetSalesInvoiceStatusWithInvoiceNumber",
                      state("GetSalesInvoiceStatusWithInvoiceNumber", 130, "İmzalandı", "Fatura imzalandı"));
    TfEAGiden *form = listed();
    EXPECT_EQ(form->windowTitle(), messages::ArchiveListCaption);
    EXPECT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"5"_s, u"3"_s, u"2"_s, u"1"_s}));

    form->tbGuncelle->trigger();
    // Invoice 5 is first in the list, so the closing message after its error shows that the
    // refresh went on with the rest.
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{u"5  nolu fatura için durum sorgulamada hata oluştu."_s, messages::StatusesUpdated}));
    // An override cursor left on the stack would keep the whole application showing it after the
    // refresh.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Leaves out the code 2 rows that addSent wrote. REFNO order gives the order of writing, so
    // invoice 3 comes before invoice 1, as in the list.
    const QString log = u"SELECT FISNO, ONAYKOD, ACIKLAMA, ACIKLAMA2, ACIKLAMA4 FROM KAYITONAYEF WHERE ONAYKOD <> '2' "
                        "ORDER BY REFNO"_s;
    // For invoice 1 the package's own state 5 isn't logged, only the invoice's 130, and its last
    // field stays empty because "Fatura kuyrukta" belongs to package states.
    const QStringList expected{u"3|3|İşleniyor|Paket açılıyor|Fatura kuyrukta"_s, u"1|130|İmzalandı|Fatura imzalandı|"_s};
    EXPECT_EQ(rows(log), expected);
    // The rows show the new codes without listing again. In list order 5, 3, 2, 1, the failed
    // invoice 5 and the unchanged invoice 2 both keep 2.
    EXPECT_EQ(column(form->qStkFis(), "XONAYKOD"), (QStringList{u"2"_s, u"3"_s, u"2"_s, u"130"_s}));
    const QByteArrayList invoiceQueries = integrator.archiveBodies("GetSalesInvoiceStatusWithInvoiceNumber");
    // Only P-1 had become an invoice, so the packages in states 2 and 3 cause no query by number.
    ASSERT_EQ(invoiceQueries.size(), 1);
    EXPECT_EQ(textOf(invoiceQueries[0], "invoiceNumber"), "EAR2024000000001");
    form->resize(1600, 400);
    QApplication::processEvents();
    vexa::testing::saveScreenshot(*form, u"earsiv-giden-durum"_s);

    form->tbGuncelle->trigger();
    // P-5 is still unknown to the service, so only the last message is compared.
    EXPECT_EQ(messages.takeTexts().last(), messages::StatusesUpdated);
    EXPECT_EQ(rows(log), expected);
    // The total is now 2: the second refresh does ask again, and it is the comparison with the
    // logged state that keeps the row from being written twice.
    EXPECT_EQ(integrator.archiveBodies("GetSalesInvoiceStatusWithInvoiceNumber").size(), 2);
}

// Another workstation that logs the same change while this one refreshes:
// the refresh waits for its transaction and, finding the state logged,
// writes no second row.
TEST_P(EArchiveList, TwoWorkstationsLogOneChangeOnce)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite's writing transactions hold the write lock";
    addSent(1, 5, u"2"_s, u"P-1"_s);
    answerPackages({{"P-1", state("GetTransferFileStatus", 3, "İşleniyor")}});
    // Signals that the other connection holds the lock and has inserted its row, so the refresh
    // can't start before there is something to wait for.
    std::promise<void> locked;
    // The thread opens its own connection, since a lock taken on the test's connection wouldn't
    // hold that same connection back. `locked` is captured by reference and declared before the
    // future, whose destructor waits for the thread, so it outlives the thread even when an
    // assertion ends the test early.
    auto other = std::async(std::launch::async, [settings = firm().settings(), &locked] {
        platform::Database db;
        db.open(settings);
        platform::Transaction tx(db);
        // The key consists of the log table, the invoice table and the invoice's key. It holds the
        // refresh back only if the refresh locks under the same text.
        db.lockUntilTransactionEnds(u"KAYITONAYEF-STKFIS-1"_s);
        db.exec(u"INSERT INTO KAYITONAYEF (REFNO, FISNO, DOSYA, ONAYKOD, ACIKLAMA4) "
                "VALUES (1000, 1, 'STKFIS', '3', 'Fatura kuyrukta')"_s);
        locked.set_value();
        // Keeps the transaction open long enough for the refresh to run into the lock. With an
        // immediate commit the test could pass without any waiting.
        QThread::msleep(400);
        tx.commit();
    });
    locked.get_future().wait();
    const std::optional<edocuments::services::ArchiveSession> archive =
        edocuments::services::ArchiveSession::open(session().installation());
    ASSERT_TRUE(archive);
    // Called directly rather than through the form, with the one package. A query error would fail
    // the test in the callback, and 0 is the result when the state turns out to be logged already.
    EXPECT_EQ(edocuments::updateArchiveStatuses(session(), *archive, {{1, u"P-1"_s, u"EAR2024000000001"_s, {}}},
                                                [](double, const QString &error) { ADD_FAILURE() << qPrintable(error); }),
              0);
    // Joins the thread and rethrows an exception from it, which would otherwise go unnoticed.
    other.get();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF WHERE ONAYKOD = '3'"_s), 1);
}

// A refused login ends the refresh, the cancellation and the download with
// "Bağlantı yapılamadı", nothing written.
TEST_P(EArchiveList, ARefusedLoginEndsEveryAction)
{
    addSent(1, 5, u"2"_s, u"P-1"_s);
    integrator.refuseLogins(true);
    // The administrator passes the check of the cancellation right, so the refused login is what
    // stops that action too.
    session().KullaniciKodu = core::AdministratorUser;
    TfEAGiden *form = listed();
    for (QAction *action : {form->tbGuncelle, form->FaturaIptal1, form->FaturaPdfDosyandir1}) {
        // The cancellation's question comes first.
        if (action == form->FaturaIptal1)
            messages.answer(core::mesajSonucu::Evet);
        action->trigger();
        EXPECT_EQ(messages.takeTexts().last(), u"Bağlantı yapılamadı"_s) << qPrintable(action->text());
    }
    // The one row is the code 2 row from addSent.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF"_s), 1);
    EXPECT_FALSE(QDir(downloads).exists());
}

// Cancelling needs the action right, then a package identifier, before the
// question; a confirmed cancellation sends the invoice's own date, logs
// 1300 and paints the row when the layout shows the verdict.
TEST_P(EArchiveList, TheCancellationAsksTheRightTheIdentifierAndTheUser)
{
    addSent(1, 5, u"2"_s, u"P-1"_s);
    // An identifier of blanks only has to count as missing.
    addSent(2, 6, u"3"_s, u"  "_s);
    integrator.answer("CancelSalesInvoiceWithInvoiceNumber", "<CancelSalesInvoiceWithInvoiceNumberResult>"
                                                             "<OperationCompleted>true</OperationCompleted>"
                                                             "</CancelSalesInvoiceWithInvoiceNumberResult>");
    // The colour value has red in its lowest byte: 0x00FFFF is red FF, green FF, blue 00, which
    // appears below as #ffff00.
    session().slot<framework::Skin>().OzelRenk3 = 0x00FFFF;
    TfEAGiden *form = listed();
    // Fixes what the record numbers below mean: record 1 is invoice 2, without a usable
    // identifier, and record 2 is invoice 1.
    ASSERT_EQ(column(form->qStkFis(), "FISNO"), (QStringList{u"2"_s, u"1"_s}));

    session().KullaniciKodu = u"7"_s;
    form->qStkFis().setRecNo(2);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{u"Bu bölüm için yetkiniz yok"_s});
    // The right is granted while the form is open. The next attempt gets past the check, so the
    // right is read at each attempt and not kept from the refusal.
    db().exec(u"INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_EARSIV', 'EARSIV_SIL', 'E')"_s);

    form->qStkFis().setRecNo(1);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::MissingInformation});
    // The missing identifier is noticed before anything is sent to the service.
    EXPECT_EQ(integrator.requests().size(), 0);

    form->qStkFis().setRecNo(2);
    // The answer is queued before the trigger because the question is asked while the action runs.
    messages.answer(core::mesajSonucu::Hayir);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), QStringList{messages::CancelQuestion});
    EXPECT_EQ(integrator.requests().size(), 0);

    messages.answer(core::mesajSonucu::Evet);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::CancelQuestion, messages::Cancelled}));
    const QByteArrayList cancels = integrator.archiveBodies("CancelSalesInvoiceWithInvoiceNumber");
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(textOf(cancels[0], "invoiceNumber"), "EAR2024000000001");
    // 5 March is the date addSent gave invoice 1, so today's date would fail here. Comparing only
    // the beginning leaves the rest of the time text open.
    EXPECT_TRUE(textOf(cancels[0], "cancelledTime").startsWith("2024-03-05T00:00:00")) << cancels[0].constData();
    // The log now holds codes 2 and 1300 for invoice 1, while the view gives a single row, the
    // cancellation.
    EXPECT_EQ(rows(u"SELECT ONAYKOD, ACIKLAMA, ACIKLAMA4 FROM KONAYEFSD_VIEW WHERE FISNO = 1"_s),
              QStringList{u"1300|FATURA İPTAL EDİLDİ|Fatura iptal"_s});

    // The list shows the new state once it is read again.
    form->tbListele->trigger();
    const auto colours = [form](int recNo) {
        const auto c = form->listLevel().rowColours(recNo);
        return c ? c->background.name() + u' ' + c->text.name() : u"none"_s;
    };
    EXPECT_EQ(colours(2), u"#ffff00 #000000"_s);
    EXPECT_EQ(colours(1), u"none"_s);
    // Rebuilds the layout without the XACIKLAMA4 column. The other columns are copied out first
    // because clearing the level drops them.
    framework::GridLevel &level = form->listLevel();
    std::vector<framework::GridColumn> kept;
    for (int k = 0; k < level.columnCount(); ++k)
        if (level.column(k).fieldName.compare(u"XACIKLAMA4"_s, Qt::CaseInsensitive) != 0)
            kept.push_back(level.column(k));
    level.clearColumns();
    for (const framework::GridColumn &column : kept)
        level.addColumn(column.fieldName) = column;
    // The data is the same as before and only the column is gone, so the colour depends on the
    // layout and not just on the record.
    EXPECT_EQ(colours(2), u"none"_s);

    // The list was read again in between, so the record is chosen anew.
    form->qStkFis().setRecNo(2);
    integrator.answer("CancelSalesInvoiceWithInvoiceNumber", "<CancelSalesInvoiceWithInvoiceNumberResult>"
                                                             "<OperationCompleted>false</OperationCompleted>"
                                                             "</CancelSalesInvoiceWithInvoiceNumberResult>");
    messages.answer(core::mesajSonucu::Evet);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::CancelQuestion, messages::NotCancelled}));
    // Of the fault's two texts the message shows the last one, "İptal edilemez".
    integrator.answerWith("CancelSalesInvoiceWithInvoiceNumber", [](const QByteArray &) {
        return FakeIntegrator::archiveFaultAnswer("5001", "İptal süresi geçti", "İptal edilemez");
    });
    messages.answer(core::mesajSonucu::Evet);
    form->FaturaIptal1->trigger();
    EXPECT_EQ(messages.takeTexts(), (QStringList{messages::CancelQuestion, messages::CancelFailed + u"İptal edilemez"_s}));
    // Still the row of the first, successful attempt: neither the refusal nor the fault logged
    // anything.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM KAYITONAYEF WHERE ONAYKOD = '1300'"_s), 1);
}

// The copy's first PDF becomes indirilen/<FISNO>.pdf whatever its entry's
// name says, nothing lands outside the folder, and the viewer is asked;
// a copy not ready, one without a PDF and one that is no zip leave the
// older PDF as it was.
TEST_P(EArchiveList, ThePdfCopyWritesTheFirstPdfUnderTheInvoicesKeyOnly)
{
    addSent(7, 5, u"2"_s, u"P-7"_s);
    // The first entry is no PDF and must be passed over. The second has a name leading out of the
    // folder, and the third would be taken only if the order of entries were ignored.
    std::optional<QByteArray> copy = zipOf({{"bilgi.txt", "metin"},
                                            {"../../kacak.pdf", "%PDF-BIRINCI"},
                                            {"alt/ikinci.PDF", "%PDF-IKINCI"}});
    // `copy` is captured by reference, so assigning to it later changes the next answer without
    // setting the handler again.
    integrator.answerWith("DownloadSalesInvoiceWithInvoiceNumber",
                          [&copy](const QByteArray &) { return copy ? download(copy) : download(std::nullopt); });
    TfEAGiden *form = listed();
    const QString pdf = QDir(downloads).filePath(u"7.pdf"_s);
    {
        vexa::testing::FileOpener opener;
        form->FaturaPdfDosyandir1->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList());
        EXPECT_EQ(opener.opened, QStringList{QFileInfo(pdf).absoluteFilePath()});
    }
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "%PDF-BIRINCI");
    written.close();
    // Walks the whole test folder, so the second PDF, an unpacked text or a zip left behind would
    // show up beside the one expected file.
    QStringList files;
    for (QDirIterator it(folder(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder()).relativeFilePath(it.next());
    EXPECT_EQ(files, QStringList{u"indirilen/7.pdf"_s});
    const QByteArrayList asked = integrator.archiveBodies("DownloadSalesInvoiceWithInvoiceNumber");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(textOf(asked[0], "downloadDataType"), "PDF_INZIP");

    const struct
    {
        std::optional<QByteArray> copy;
        QString said;
    } failures[] = {{std::nullopt, messages::CopyNotReady},
                    {zipOf({{"fatura.xml", "<Invoice/>"}}), messages::NoPdfInCopy},
                    {QByteArray("bu bir zip değil"), messages::DownloadFailed + messages::CopyUnreadable}};
    for (const auto &failure : failures) {
        // Changes what the handler above answers to the next download.
        copy = failure.copy;
        // A fresh opener for each case, so a file opened earlier can't be mistaken for one opened
        // after a failure.
        vexa::testing::FileOpener opener;
        form->FaturaPdfDosyandir1->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{failure.said});
        EXPECT_EQ(opener.opened, QStringList());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), "%PDF-BIRINCI") << qPrintable(failure.said);
        // The same QFile is opened again in the next round, which fails while it is still open.
        written.close();
    }
}

// A PDF past the bound is refused while it inflates, the older file staying.
TEST(ArchivePdf, APdfPastTheBoundIsRefused)
{
    // Needs neither database nor service, since writeFirstPdf works from the bytes and a target
    // path alone.
    QTemporaryDir dir;
    const QString target = dir.filePath(u"9.pdf"_s);
    EXPECT_EQ(edocuments::writeFirstPdf(zipOf({{"a.pdf", "eski"}}), target), edocuments::PdfCopy::Outcome::Written);
    // One byte over the limit, all the same character, so it deflates to very little. The size of
    // the zip gives no hint, and only counting the inflated bytes can catch it.
    const QByteArray large(int(edocuments::MaxPdfBytes) + 1, '0');
    EXPECT_THROW(edocuments::writeFirstPdf(zipOf({{"b.pdf", large}}), target), platform::UserError);
    // The first call's text must still be there: the refused copy may neither truncate nor replace
    // the target.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "eski");
}

// The TEST_P bodies above run only through this instantiation, once for each backend it supplies.
VEXA_INSTANTIATE_BACKENDS(EArchiveList);

} // namespace
