/*
 * Checks how notes are printed and how the note editor loads, saves and prints them. The first
 * test bypasses the editor: it prints numbered lines to PDF files and reads them back, for which
 * the pdftotext tool must be installed. The editor tests run once for each database backend and
 * follow one path: store a note, open the editor through NotDuzenle, act inside it, then read the
 * note from the database again.
 */
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/noteprint.h"
#include "framework/dialogs/qtdialogs.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/dialogs/tfu4not.h"

#include "core/notes/notes.h"
#include "tests/core/sessiontest.h"
#include "tests/framework/dialogstest.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vexa;
using namespace vexa::framework;
using vexa::testing::whenOpen;

namespace {

// The owner used by most tests, a code without a sisNo.
const core::NoteOwner Ticket{QStringLiteral("AF~000042"), QString()};

// Numbers are padded to three digits, so index 7 gives "Satır 007". The pattern that finds the
// lines in a PDF counts on exactly three, which holds for up to 1000 lines.
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Satır %1").arg(i, 3, 10, QLatin1Char('0'));
    return lines;
}

/// The number of pages of a PDF file, from its page objects.
int pdfPages(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives -1, which no real page count can equal.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The word boundary keeps out the "/Type /Pages" node of the page tree, which would otherwise
    // add to the count.
    return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

/// The text of one page of a PDF file (pdftotext of poppler-utils).
QString pdfPageText(const QString &path, int page)
{
    QProcess tool;
    // First and last page are the same number, so one page is extracted; the final "-" sends the
    // text to standard output. If the tool cannot run, the text is empty and the comparison of the
    // printed lines fails.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-layout"), path,
                                             QStringLiteral("-")});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(NotePrint, ALongNoteRunsOnToAsManyPagesAsItNeeds)
{
    QTemporaryDir dir;
    const struct
    {
        int lines;
        bool severalPages;
    } cases[] = {{0, false}, {10, false}, {150, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        const QString pdf = dir.filePath(QStringLiteral("not%1.pdf").arg(c.lines));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        const QStringList lines = numbered(c.lines);
        const int pages = printNoteLines(printer, lines, QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(pages, pdfPages(pdf));
        // An empty note is required just not to run to several pages; the number reported must
        // still match the file.
        EXPECT_EQ(pages > 1, c.severalPages);

        // Every line is on a page, in order, and each page starts where the
        // one before stopped.
        QStringList printed;
        // The lines of the pages are joined in page order, so one lost or repeated at a page break
        // makes the lists differ.
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfPageText(pdf, page);
            static const QRegularExpression line(QStringLiteral("Satır \\d{3}"));
            for (auto m = line.globalMatch(text); m.hasNext();)
                printed << m.next().captured();
        }
        EXPECT_EQ(printed, lines);
    }
}

/// The notes editor offscreen over a firm database.
class NoteEditor : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base set-up leaves that function alone and not this one, so it has to be
        // asked for here before the session is used. TearDown runs even then and copes with
        // dialogs that were never made.
        if (IsSkipped())
            return;
        dialogs = std::make_unique<QtDialogs>(session());
        setDialogService(dialogs.get());
    }
    void TearDown() override
    {
        // The order counts: the service is cleared before its object is destroyed, and the dialogs
        // go before the base class takes down the session they use.
        setDialogService(nullptr);
        dialogs.reset();
        SessionTest::TearDown();
    }

    void edit(const core::NoteOwner &owner) { NotDuzenle(session(), QStringLiteral("Notlar"), QStringLiteral("Arıza notu"), owner.yaziKodu, owner.sisNo); }

    std::unique_ptr<QtDialogs> dialogs;
};

TEST_P(NoteEditor, ShowsTheNoteAndTamamReplacesIt)
{
    // The blank middle line has to survive both ways: as an empty line in the memo and as an empty
    // entry after saving.
    core::replaceNote(session(), Ticket, {QStringLiteral("ilk"), QString(), QStringLiteral("son")});
    auto guard = whenOpen<Tfu4not>([&](Tfu4not &editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Notlar"));
        EXPECT_EQ(editor.lblPrompt->text(), QStringLiteral("Arıza notu"));
        EXPECT_EQ(editor.Memo1->toPlainText(), QStringLiteral("ilk\n\nson"));
        EXPECT_TRUE(editor.Memo1->hasFocus());
        // The cursor stands at the start, which is why the "yeni " typed below ends up in front of
        // "ilk".
        EXPECT_EQ(editor.Memo1->textCursor().position(), 0);
        // There is no close or minimise button, so the user leaves by the dialog's own buttons or
        // by Esc; enlarging stays possible.
        EXPECT_FALSE(editor.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(editor.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(editor.windowFlags() & Qt::WindowMaximizeButtonHint);
        QTest::keyClicks(editor.Memo1, QStringLiteral("yeni "));
        editor.btnTamam->click();
    });
    edit(Ticket);
    EXPECT_EQ(core::readNote(session(), Ticket),
              (QStringList{QStringLiteral("yeni ilk"), QString(), QStringLiteral("son")}));
}

TEST_P(NoteEditor, VazgecAndEscKeepTheNoteAndNoKeyOpensNothing)
{
    core::replaceNote(session(), Ticket, {QStringLiteral("eski")});
    for (const bool escape : {false, true}) {
        auto guard = whenOpen<Tfu4not>([&](Tfu4not &editor) {
            // The text is changed before leaving, so a note saved by mistake would show in the
            // read after the loop.
            editor.Memo1->setPlainText(QStringLiteral("değişti"));
            if (escape)
                QTest::keyClick(editor.Memo1, Qt::Key_Escape);
            else
                editor.btnVazgec->click();
        });
        edit(Ticket);
    }
    EXPECT_EQ(core::readNote(session(), Ticket), QStringList{QStringLiteral("eski")});

    ScriptedDialogs scripted;
    // With both keys empty there is no note to edit; had a dialog been asked for, the scripted
    // service would have recorded it.
    NotDuzenle(session(), QStringLiteral("Notlar"), QStringLiteral("Not"), QString(), QString());
    EXPECT_TRUE(scripted.notes().isEmpty());
}

TEST_P(NoteEditor, ADeviceNoteIsEditedBySisNoAndAScriptedAnswerSavesAsTamamWould)
{
    const core::NoteOwner device{QStringLiteral("120.01"), QStringLiteral("SN-9")};
    // Two notes share the code "120.01" and differ in sisNo alone. Editing the device's note must
    // leave the other as it was.
    core::replaceNote(session(), device, {QStringLiteral("cihaz notu")});
    core::replaceNote(session(), {QStringLiteral("120.01"), QString()}, {QStringLiteral("cari notu")});

    ScriptedDialogs scripted;
    scripted.answerNote(QStringList{QStringLiteral("bir"), QStringLiteral("iki")});
    // No value means cancel. The second request shows the lines saved by the first, and the cancel
    // keeps them.
    scripted.answerNote(std::nullopt);
    edit(device);
    edit(device);
    ASSERT_EQ(scripted.notes().size(), 2);
    EXPECT_EQ(scripted.notes()[0].lines, QStringList{QStringLiteral("cihaz notu")});
    EXPECT_EQ(scripted.notes()[1].lines, (QStringList{QStringLiteral("bir"), QStringLiteral("iki")}));
    EXPECT_EQ(core::readNote(session(), device), (QStringList{QStringLiteral("bir"), QStringLiteral("iki")}));
    EXPECT_EQ(core::readNote(session(), {QStringLiteral("120.01"), QString()}),
              QStringList{QStringLiteral("cari notu")});
}

TEST_P(NoteEditor, AFailedSaveKeepsTheEditorOpenAndTheOldNote)
{
    // A note line the database refuses: NOTNO "007".
    db().exec(QStringLiteral("DROP TABLE NOTYAZ"));
    const platform::SqlDialect &d = db().dialect();
    // Column types come from the dialect, so the same statement serves each backend. The CHECK is
    // what makes a save fail on demand.
    db().exec(QStringLiteral("CREATE TABLE NOTYAZ (YAZIKODU %1 NOT NULL, NOTNO %2 NOT NULL, YAZI %3, AKTAR %4, "
                             "AKTAR2 %4, PRIMARY KEY (YAZIKODU, NOTNO), CHECK (NOTNO <> '007'))")
                  .arg(d.columnType(QLatin1Char('V'), 100), d.columnType(QLatin1Char('V'), 10),
                       d.columnType(QLatin1Char('T'), 16), d.columnType(QLatin1Char('V'), 1)));
    core::replaceNote(session(), Ticket, {QStringLiteral("eski")});

    auto guard = whenOpen<Tfu4not>([&](Tfu4not &editor) {
        // Eight lines reach NOTNO "007" whether numbering starts at 0 or 1, so the save fails near
        // its end. The old note must still be whole, so replacing a note is all or nothing.
        editor.Memo1->setPlainText(numbered(8).join(QLatin1Char('\n')));
        editor.btnTamam->click();
        EXPECT_TRUE(editor.isVisible());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().first().caption, QStringLiteral("Hata"));
        EXPECT_EQ(editor.lines(), numbered(8)) << "what was typed stays";
        EXPECT_EQ(core::readNote(session(), Ticket), QStringList{QStringLiteral("eski")});
        editor.btnVazgec->click();
    });
    edit(Ticket);
    EXPECT_EQ(core::readNote(session(), Ticket), QStringList{QStringLiteral("eski")});
}

TEST_P(NoteEditor, YazdirPrintsTheMemoOnlyWhenThePrinterIsReady)
{
    QTemporaryDir dir;
    for (const int answer : {core::mesajSonucu::Hayir, core::mesajSonucu::Evet}) {
        SCOPED_TRACE(answer);
        const QString pdf = dir.filePath(QStringLiteral("not%1.pdf").arg(answer));
        messages.clear();
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        messages.answer(answer);
        auto guard = whenOpen<Tfu4not>([&](Tfu4not &editor) {
            // The printer is pointed at a PDF file before printing starts, so no device is needed.
            // The name holds the answer, which keeps a file of one pass from being taken for the
            // other's.
            editor.printer().setOutputFormat(QPrinter::PdfFormat);
            editor.printer().setOutputFileName(pdf);
            editor.Memo1->setPlainText(numbered(150).join(QLatin1Char('\n')));
            editor.btnYazdir->click();
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown().first().text, QStringLiteral("Yazıcı hazır mı?"));
            EXPECT_EQ(messages.shown().first().caption, QString());
            EXPECT_EQ(messages.shown().first().kind, int(core::MesajTipi::EvetHayir));
            editor.btnVazgec->click();
        });
        edit(Ticket);
        // 150 lines need more than one page. After a refusal the file must not exist at all, so
        // printing may not begin before the answer.
        if (answer == core::mesajSonucu::Evet)
            EXPECT_GT(pdfPages(pdf), 1);
        else
            EXPECT_FALSE(QFile::exists(pdf));
    }
    EXPECT_EQ(core::countNoteLines(session(), Ticket), 0) << "printing saves nothing";
}

// Parameterised tests do not run until they are instantiated; without this line the editor tests
// would have no backend to run on.
VEXA_INSTANTIATE_BACKENDS(NoteEditor);

} // namespace
