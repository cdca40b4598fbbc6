/*
 * Runs the whole way from a quotation to a stored Word document: a chooser names template and
 * target, the template is merged with the datasets, the file is written, its BELGE row is added
 * and an output is offered. The fixture builds folders, parameters, template and data afresh for
 * each test. Tests alter the request or the fixture, queue the user's answers before the blocking
 * call, then check messages, files and rows. Failures are injected through the request's
 * openDocument factory, which supplies a document with a changed save.
 */
#include "printing/word/worddokum.h"

#include "core/registry/registry.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/documents/documentchooser.h"
#include "framework/documents/documentkinds.h"
#include "framework/documents/documentsenderkinds.h"
#include "messaging/mailcomposedialog.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "printing/excel/excelmessages.h"
#include "printing/word/docxdocument.h"
#include "printing/word/wordmessages.h"
#include "tests/core/sessiontest.h"
#include "tests/printing/docxfixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using platform::FieldType;
using printing::WordDokumRequest;
using printing::TemplateTarget;
namespace answer = core::mesajSonucu;
namespace docx = vexa::testing::docx;

namespace {

/// A document whose save fails, as a full disk makes it.
class FailingDocument : public printing::DocxDocument
{
public:
    using DocxDocument::DocxDocument;
    // Throws before anything is written, so no file can come from this class itself.
    void save(const QString &) override { throw platform::UserError(QStringLiteral("Diskte yer yok")); }
};

/// A document that runs `saved` once it is written.
class WatchedDocument : public printing::DocxDocument
{
public:
    WatchedDocument(const QString &path, std::function<void()> saved)
        : DocxDocument(path)
        , m_saved(std::move(saved))
    {
    }
    void save(const QString &path) override
    {
        DocxDocument::save(path);
        // Runs after the base save has returned, so the hook finds the file written; a save that
        // throws skips it.
        m_saved();
    }

private:
    std::function<void()> m_saved;
};

QByteArray jpegFile(Qt::GlobalColor color)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class WordDokumTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it uses the session.
        if (IsSkipped())
            return;
        for (const char *folder : {"belge", "sablon"})
            QDir(m_dir.path()).mkpath(QLatin1String(folder));
        setParameter(QStringLiteral("DOCPATH"), m_dir.filePath(QStringLiteral("belge")));
        setParameter(QStringLiteral("DOCFOLDTEKLIF"), QStringLiteral("Teklifler"));
        setParameter(QStringLiteral("SABLONPATH"), m_dir.filePath(QStringLiteral("sablon")));
        setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("teklif.docx"));
        setParameter(QStringLiteral("TEKDETSATIR"), QStringLiteral("No."));
        setParameter(QStringLiteral("MAILGIZLI"), QStringLiteral("H"));
        // Ties TEKLIFNO to the folder named by DOCFOLDTEKLIF, which is why the tests look for
        // files under belge/Teklifler.
        session().registry().part<framework::DocumentKinds>().addFolder(
            {20, QStringLiteral("TEKLIFNO"), QStringLiteral("DOCFOLDTEKLIF")});
        // The template is given by parameter, not by name, so a test swaps templates by changing
        // TEKDOCSABLON after this registration.
        session().registry().part<framework::DocumentSenderKinds>().registerKind(
            QStringLiteral("Tfteklif"), {.keyColumn = QStringLiteral("TEKLIFNO"),
                                         .word = framework::TemplateName::ofParameter(QStringLiteral("TEKDOCSABLON"))});
        // Placeholders read dataset__field, the prefix matching a key in the request's datasets.
        // The second table row is a pattern repeated for each line. DETSIRA and TEKRESIM are not
        // fields of the lines dataset: the first becomes a row number behind the TEKDETSATIR text,
        // as in "No.1", the second the stock's picture.
        vexa::testing::writeDocx(
            templatePath(QStringLiteral("teklif.docx")),
            docx::paragraph(docx::run(QStringLiteral("Teklif ")) + docx::bookmark(1, QStringLiteral("teklif__EVRAKNO"))
                            + docx::run(QStringLiteral(" ")) + docx::bookmark(2, QStringLiteral("kart__FIRMA")))
                + docx::table(
                    {{docx::run(QStringLiteral("Sıra")), docx::run(QStringLiteral("Kod")),
                      docx::run(QStringLiteral("Resim"))},
                     {docx::run(QStringLiteral("tekhar__DETSIRA")), docx::run(QStringLiteral("tekhar__STOKKOD")),
                      docx::run(QStringLiteral("tekhar__TEKRESIM"))}}));
        // Several tests count the whole table, so it must start empty.
        db().exec("DELETE FROM BELGE");

        lines.addField(QStringLiteral("STOKKOD"), FieldType::Text, 20);
        lines.open();
        for (const char *code : {"A1", "a2"}) {
            lines.append();
            lines.fieldByName(QStringLiteral("STOKKOD")).setValue(QLatin1String(code));
            lines.post();
        }
        header.addField(QStringLiteral("FISNO"), FieldType::Float);
        header.addField(QStringLiteral("EVRAKNO"), FieldType::Text, 20);
        header.open();
        header.append();
        header.fieldByName(QStringLiteral("FISNO")).setValue(77);
        header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-12"));
        header.post();
        // The quotation's account C1 stands between two others, so neither a list left on its
        // first row nor one left on its last gives the right name.
        db().exec("INSERT INTO KART (KODU, FIRMA) VALUES ('B0', 'Önce'), ('C1', 'Akın'), ('D2', 'Son')");
        accountList = std::make_unique<platform::QueryDataset>(session().DBConn);
        accountList->setSql(QStringLiteral("SELECT KODU, FIRMA FROM KART ORDER BY KODU"));
        accounts().open();
        // The account list stands on another account than the quotation's.
        accounts().last();
    }

    void TearDown() override
    {
        // The query uses the session's connection, so it goes before the base class tears the
        // session down. After a skip it is still null and reset does nothing.
        accountList.reset();
        SessionTest::TearDown();
    }

    QString templatePath(const QString &name) const { return m_dir.filePath(QStringLiteral("sablon/") + name); }
    QString target(const QString &name) const { return m_dir.filePath(QStringLiteral("belge/Teklifler/") + name); }

    /// The quotation form's request, the chooser answering as "Belge Seçim"
    /// does when the user takes the offered name and template.
    WordDokumRequest request()
    {
        WordDokumRequest r;
        r.DSetMaster = &header;
        r.datasets = {{QStringLiteral("teklif"), &header},
                      {QStringLiteral("tekhar"), &lines},
                      {QStringLiteral("kart"), &accounts()}};
        r.LocateDataSet = &accounts();
        r.LocateKeyField = QStringLiteral("KODU");
        // Lower case although the key is C1: the account is found only if case is ignored.
        r.LocateKeyValue = QStringLiteral("c1");
        // The colon is replaced by a space before the chooser is asked, so the offered name is "C1
        // A-12".
        r.cDefBelgeAdi = QStringLiteral("C1:A-12");
        r.vMasterFisNo = 77;
        r.senderKind = QStringLiteral("Tfteklif");
        // Blanks and empty entries surround two addresses; the compose window must show just those
        // two, joined by one semicolon.
        r.cMailAdres = QStringLiteral(" ; ali@example.com;;veli@example.com ");
        r.cKonu = QStringLiteral("Teklifimiz");
        // Captures the fixture, so the request must not outlive the test.
        r.chooser = [this](core::Session &s, const framework::ChooserRequest &c, const QString &name, QWidget *) {
            offeredName = name;
            const framework::DocumentChooser chooser(s, c);
            const QString output = chooser.outputName(name);
            // A document the quotation has already is written over where it lies.
            const bool stored
                = count(QStringLiteral("SELECT COUNT(*) FROM BELGE WHERE TEKLIFNO = 77 AND DOCNAME = '%1'").arg(output))
                  > 0;
            // The chooser leaves the row uninserted, because it is added after the file is
            // written. An empty last member says the quotation already has this row, which keeps a
            // second run from adding another.
            return std::optional<TemplateTarget>(
                TemplateTarget{chooser.registerOutput(output, framework::DocumentRow::NotInserted).storedPath,
                           chooser.templatePath(), stored ? QString() : output});
        };
        return r;
    }

    void addPicture(int docNo, const QString &name, const QByteArray &content)
    {
        db().exec(QStringLiteral("INSERT INTO BELGE (DOCNO, DOCNAME, STOKKOD) VALUES (:N, :D, 'A1')"),
                  {{QStringLiteral("N"), docNo}, {QStringLiteral("D"), name}});
        // Null content stores the row without a file, which makes the missing picture case. Empty
        // but non-null content would still create a file.
        if (content.isNull())
            return;
        QFile file(m_dir.filePath(QStringLiteral("belge/") + name));
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString body(const QString &path) const
    {
        return vexa::testing::normalisedXml(vexa::testing::zipPart(path, QStringLiteral("word/document.xml")));
    }

    QStringList storeFiles() const
    {
        // Hidden files are listed too, so a leftover temporary file would show. A folder that was
        // not created gives an empty list.
        return QDir(m_dir.filePath(QStringLiteral("belge/Teklifler"))).entryList(QDir::Files | QDir::Hidden);
    }

    platform::MemoryDataset lines;
    platform::MemoryDataset header;
    std::unique_ptr<platform::QueryDataset> accountList;
    // Usable between SetUp and TearDown, since accountList is null outside them.
    platform::QueryDataset &accounts() { return *accountList; }
    framework::ScriptedDialogs dialogs;
    QString offeredName;
    QTemporaryDir m_dir;
};

TEST_P(WordDokumTest, TheDocumentIsFilledStoredAndTheAccountListPutBack)
{
    // The stock's first JPEG by document number, whatever the extension's case.
    const QByteArray first = jpegFile(Qt::red);
    // The PNG has the lowest number, so picking the first row without looking at the type would
    // fail; the blue JPEG would show a wrong order.
    addPicture(900001, QStringLiteral("vida.png"), QByteArray("png"));
    addPicture(900002, QStringLiteral("Vida.JPG"), first);
    addPicture(900003, QStringLiteral("ikinci.jpg"), jpegFile(Qt::blue));
    const QString path = target(QStringLiteral("C1 A-12.docx"));
    // The merge puts its pictures into the document, not through the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("kullanıcının panosu"));
    // The second pass finds the file and row of the first, so it covers writing over a document as
    // well as a closed list.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "a closed account list" : "an open account list");
        if (closed)
            accounts().close();
        messages.answer(answer::Evet);
        // An empty choice takes no output, so the document is just stored.
        dialogs.answerChoice(QString());
        printing::WordDokum(session(), request());
        EXPECT_EQ(offeredName, QStringLiteral("C1 A-12"));
        const QString xml = body(path);
        EXPECT_TRUE(xml.contains(QStringLiteral(">A-12<")) && xml.contains(QStringLiteral(">Akın<")))
            << qPrintable(xml);
        EXPECT_TRUE(xml.contains(QStringLiteral(">No.1<")) && xml.contains(QStringLiteral(">No.2<")))
            << qPrintable(xml);
        // Two lines are merged, but only A1 has pictures, and just one of them is used.
        EXPECT_EQ(xml.count(QStringLiteral("<w:drawing>")), 1);
        // Compared byte for byte: the JPEG goes in without being encoded again.
        EXPECT_EQ(vexa::testing::zipPart(path, QStringLiteral("word/media/resim1.jpeg")), first);
        // The list is left as it was found: a closed one is closed again, an open one returns to
        // D2 although the merge needed C1.
        if (closed) {
            EXPECT_FALSE(accounts().isActive());
        } else {
            EXPECT_EQ(accounts().fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("D2"));
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE WHERE TEKLIFNO = 77 AND DOCNAME = 'C1 A-12.docx'"), 1);
        EXPECT_EQ(storeFiles(), QStringList{"C1 A-12.docx"});
    }
    // Written over the second time, once asked.
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kullanıcının panosu"));
}

TEST_P(WordDokumTest, WhatTheOutputRefusesWritesNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(WordDokumRequest &)> setUp;
        QString message;
    };
    const Case cases[] = {
        {"a cancelled chooser",
         [](WordDokumRequest &r) {
             r.chooser = [](auto &, auto &, auto &, auto *) { return std::optional<TemplateTarget>(); };
         },
         QString()},
        {"a header being edited",
         [this](WordDokumRequest &) {
             // Left unposted on purpose, since the pending edit is what the output refuses.
             header.edit();
             header.fieldByName(QStringLiteral("EVRAKNO")).setValue(QStringLiteral("A-13"));
         },
         printing::messages::WordSaveFirst},
        {"a missing template",
         [this](WordDokumRequest &) { setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("yok.docx")); },
         templatePath(QStringLiteral("yok.docx")) + printing::messages::TemplateMissing},
        {"an old .doc template",
         [this](WordDokumRequest &) {
             // The copy holds a valid docx, so the extension alone causes the refusal.
             QFile::copy(templatePath(QStringLiteral("teklif.docx")), templatePath(QStringLiteral("eski.doc")));
             setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("eski.doc"));
         },
         printing::messages::WordTemplateFormat + QStringLiteral("eski.doc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WordDokumRequest r = request();
        // Comes after request(), so that a replaced chooser is not overwritten by the default one.
        c.setUp(r);
        printing::WordDokum(session(), r);
        EXPECT_EQ(messages.takeTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(storeFiles(), QStringList());
        EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);
        // Cancelling the edit and restoring the template parameter keep one case from deciding the
        // next.
        if (header.isEditing())
            header.cancel();
        setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("teklif.docx"));
    }
}

TEST_P(WordDokumTest, AFailureAfterTheTemplateWasChosenLeavesNeitherFileNorRow)
{
    QFile broken(templatePath(QStringLiteral("bozuk.docx")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // RTF text under a .docx name gets past the check on the extension and fails when the document
    // is opened.
    broken.write("{\\rtf1 eski}");
    broken.close();
    struct Case
    {
        const char *what;
        std::function<void(WordDokumRequest &)> setUp;
        QString error;
    };
    const Case cases[] = {
        {"a template that is no Word document",
         [this](WordDokumRequest &) { setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("bozuk.docx")); },
         printing::messages::DocumentUnreadable + templatePath(QStringLiteral("bozuk.docx"))},
        {"a stock picture whose file is gone",
         [this](WordDokumRequest &) { addPicture(900001, QStringLiteral("gitti.jpg"), QByteArray()); },
         printing::messages::PictureUnreadable + m_dir.filePath(QStringLiteral("belge/gitti.jpg"))},
        {"a save that fails",
         [](WordDokumRequest &r) {
             // The template is still opened as usual; only the save differs.
             r.openDocument = [](const QString &path) { return std::make_unique<FailingDocument>(path); };
         },
         QStringLiteral("Diskte yer yok")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WordDokumRequest r = request();
        c.setUp(r);
        printing::WordDokum(session(), r);
        EXPECT_EQ(messages.takeTexts(),
                  QStringList{printing::messages::WordFailed + QStringLiteral("\r\n\r\n") + c.error});
        EXPECT_EQ(storeFiles(), QStringList());
        // Filtered by TEKLIFNO because the picture case adds a BELGE row of its own.
        EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE WHERE TEKLIFNO = 77"), 0);
        // The list goes back to its row after a failure too.
        EXPECT_EQ(accounts().fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("D2"));
        // A failed run must end before the output question is put.
        EXPECT_EQ(dialogs.choices().size(), 0);
        // Removes the picture row, whose missing file would otherwise fail the next case with the
        // wrong error.
        db().exec("DELETE FROM BELGE");
        setParameter(QStringLiteral("TEKDOCSABLON"), QStringLiteral("teklif.docx"));
    }
}

TEST_P(WordDokumTest, AnExistingDocumentIsReplacedOnlyWhenTheUserSaysSo)
{
    // The file is put in place without a BELGE row, so its presence on disk alone must raise the
    // question.
    QDir().mkpath(m_dir.filePath(QStringLiteral("belge/Teklifler")));
    QFile old(target(QStringLiteral("C1 A-12.docx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    // No output choice is queued here, because a refusal ends the run before that question.
    messages.answer(answer::Hayir);
    printing::WordDokum(session(), request());
    EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::TargetExists});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    old.close();
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);

    messages.answer(answer::Evet);
    dialogs.answerChoice(QString());
    printing::WordDokum(session(), request());
    EXPECT_TRUE(body(target(QStringLiteral("C1 A-12.docx"))).contains(QStringLiteral(">Akın<")));
    // The file existed but had no row, so agreeing to replace it adds one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 1);
    EXPECT_EQ(storeFiles(), QStringList{"C1 A-12.docx"});
}

// A file the user agreed to write over stays as it was when the new
// document's row cannot be stored, and no half-done file is left beside it.
TEST_P(WordDokumTest, AFailedRegistrationKeepsTheFileTheUserAgreedToWriteOver)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("belge/Teklifler")));
    QFile old(target(QStringLiteral("C1 A-12.docx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    // The store's table goes once the document is written.
    WordDokumRequest r = request();
    r.openDocument = [this](const QString &path) {
        // The rename waits for the save because the chooser and the picture lookup still read
        // BELGE before it. From here the row cannot be inserted while the new document is already
        // written.
        return std::make_unique<WatchedDocument>(path, [this] { db().exec("ALTER TABLE BELGE RENAME TO BELGE_GITTI"); });
    };
    messages.answer(answer::Evet);
    printing::WordDokum(session(), r);
    // Put back before the count below, which needs the table under its own name.
    db().exec("ALTER TABLE BELGE_GITTI RENAME TO BELGE");
    const QStringList told = messages.takeTexts();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.first(), printing::messages::TargetExists);
    // Only the start is compared, since the rest is the database's own error text.
    EXPECT_TRUE(told.last().startsWith(printing::messages::WordFailed)) << qPrintable(told.last());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    old.close();
    // The listing includes hidden files, so this also shows that the newly written copy was
    // removed.
    EXPECT_EQ(storeFiles(), QStringList{"C1 A-12.docx"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE"), 0);
}

TEST_P(WordDokumTest, MailPutsTheDocumentIntoTheComposeWindowToTheAddressesGiven)
{
    dialogs.answerChoice(QStringLiteral("M"));
    bool seen = false;
    // The compose window is modal, so its checks run from a timer queued before the call. If
    // another window or none is active, the ASSERT leaves the lambda and seen stays false, which
    // fails the test below.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<messaging::MailComposeDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->toEdit->text(), QStringLiteral("ali@example.com;veli@example.com"));
        EXPECT_EQ(dialog->subjectEdit->text(), QStringLiteral("Teklifimiz"));
        ASSERT_EQ(dialog->attachmentList->count(), 1);
        EXPECT_EQ(dialog->attachmentList->item(0)->text(), QStringLiteral("C1 A-12.docx"));
        // Closes the window; without this the modal loop would keep WordDokum from returning.
        dialog->reject();
    });
    printing::WordDokum(session(), request());
    EXPECT_TRUE(seen);
    ASSERT_EQ(dialogs.choices().size(), 1);
    EXPECT_EQ(dialogs.choices().first().caption, printing::messages::OutputCaption);
    // Giving up the mail does not undo the stored document.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BELGE WHERE DOCNAME = 'C1 A-12.docx'"), 1);
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(WordDokumTest);
