/*
 * Drives the program's real modal dialogs from the inside. A test first sets a whenOpen guard,
 * then calls the routine that opens the dialog and waits; the guard's callback types, clicks and
 * checks, and ends by closing the dialog so that the waiting call can return its result. The
 * fixture installs QtDialogs as the dialog service behind the free functions and records message
 * boxes, so warnings can be compared as text. The folder picker and Excel chooser tests add a
 * small temporary folder tree to this.
 */
#include "framework/dialogs/dialogroutines.h"
#include "framework/dialogs/qtdialogs.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/dialogs/tfexceldosyasec.h"
#include "framework/dialogs/tfu4coklusecenek.h"
#include "framework/dialogs/tfu4dirlist.h"
#include "framework/dialogs/tfu4inputboxfrm.h"
#include "framework/lookups/tacomboedit.h"
#include "framework/skin/skin.h"

#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "tests/framework/dialogstest.h"

#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace vexa;
using namespace vexa::framework;
using vexa::testing::whenOpen;

namespace {

/// The program's dialogs, offscreen, on a session without a database; the
/// message boxes they show are recorded.
class DialogForms : public ::testing::Test
{
protected:
    // The service is given the address of a fixture member, so TearDown has to clear it again;
    // otherwise it would point at a destroyed object once the test is over.
    void SetUp() override { setDialogService(&dialogs); }
    void TearDown() override { setDialogService(nullptr); }

    static QColor content(const QWidget &form) { return form.palette().color(QPalette::Window); }
    // Read from the session's skin on each call, so the expected colour follows the skin instead
    // of a fixed value.
    QColor contentColour() const { return toQColor(session.slot<Skin>().IcerikRengi); }

    // The order of these members matters. The session's settings file lies in this folder and the
    // dialogs use the session, so each is built after what it needs and destroyed before it.
    QTemporaryDir config;
    core::Session session{config.filePath(QStringLiteral("vexa.ini"))};
    core::ScriptedMessages messages;
    QtDialogs dialogs{session};
};

TEST_F(DialogForms, ARequiredEntryKeepsTheInputBoxOpenUntilItIsNotBlank)
{
    auto guard = whenOpen<Tfu4inputboxfrm>([&](Tfu4inputboxfrm &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Yeni Kod"));
        EXPECT_EQ(box.lblPrompt->text(), QStringLiteral("Kodu giriniz"));
        EXPECT_EQ(content(box), contentColour());
        auto *edit = qobject_cast<QLineEdit *>(box.edtValue);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->geometry(), QRect(35, 40, 225, 21));
        EXPECT_TRUE(edit->hasFocus());
        // An empty text and one of blanks must both be refused. The messages are cleared on each
        // pass, so the second cannot succeed on the warning left by the first.
        for (const char *blank : {"", "   "}) {
            messages.clear();
            edit->setText(QLatin1String(blank));
            box.btnTamam->click();
            EXPECT_TRUE(box.isVisible());
            EXPECT_EQ(messages.lastText(), QStringLiteral("Lütfen bilgi giriniz"));
            // A refused entry must not reach the result field, or closing the box afterwards could
            // hand a blank to the caller.
            EXPECT_EQ(box.FValue, QString());
        }
        edit->setText(QStringLiteral("K-1"));
        // In the single-line editor Return accepts the entry, unlike in the memo, where it breaks
        // the line.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QString value = QStringLiteral("eski");
    EXPECT_EQ(u4InputBox(QStringLiteral("Yeni Kod"), QStringLiteral("Kodu giriniz"), value, InputEditor::Line,
                         InputEntry::Required),
              QStringLiteral("K-1"));
    // The entry comes back twice, as the return value and through the reference, which replaces
    // the old "eski".
    EXPECT_EQ(value, QStringLiteral("K-1"));
}

TEST_F(DialogForms, EscLeavesTheValueAndReturnsEmpty)
{
    auto guard = whenOpen<Tfu4inputboxfrm>([](Tfu4inputboxfrm &box) {
        auto *edit = qobject_cast<QLineEdit *>(box.edtValue);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("eski"));
        // The text is changed before Esc, so the test shows that typed input is thrown away and
        // not just that an untouched value survives.
        edit->setText(QStringLiteral("yeni"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    QString value = QStringLiteral("eski");
    // After a cancel the returned string is empty while the caller's variable keeps its old value,
    // so a caller must not copy the result over it unchecked.
    EXPECT_EQ(u4InputBox(QStringLiteral("Ad"), QStringLiteral("Adı"), value), QString());
    EXPECT_EQ(value, QStringLiteral("eski"));
}

TEST_F(DialogForms, TheMemoKindGrowsTheBoxAndReturnsTheLinesJoined)
{
    QSize lineSize;
    QPoint lineButton;
    {
        // This first opening just measures the single-line box; its size and button position are
        // the base for the memo's offsets below.
        auto guard = whenOpen<Tfu4inputboxfrm>([&](Tfu4inputboxfrm &box) {
            lineSize = box.size();
            lineButton = box.btnTamam->pos();
            box.btnVazgec->click();
        });
        QString value;
        u4InputBox(QStringLiteral("Not"), QStringLiteral("Açıklama"), value);
    }
    auto guard = whenOpen<Tfu4inputboxfrm>([&](Tfu4inputboxfrm &box) {
        auto *memo = qobject_cast<QPlainTextEdit *>(box.edtValue);
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->geometry(), QRect(35, 40, 225, 200));
        // The box and both buttons move by 180, while the editor grows from 21 to 200, that is by
        // 179. The gap above the buttons therefore becomes one pixel larger than in the
        // single-line box.
        EXPECT_EQ(box.size(), lineSize + QSize(0, 180));
        EXPECT_EQ(box.btnTamam->pos(), lineButton + QPoint(0, 180));
        EXPECT_EQ(box.btnVazgec->y(), box.btnTamam->y());
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("bir"));
        // The cursor has to go to the end first, or the typed text would land in front of "bir".
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("iki"));
        // This leaves an empty last line in the memo, yet the result is "bir\niki": the final line
        // break is not part of the returned value.
        QTest::keyClick(memo, Qt::Key_Return);
        EXPECT_TRUE(box.isVisible()) << "Enter in the memo is a line break";
        box.btnTamam->click();
    });
    QString value = QStringLiteral("bir");
    EXPECT_EQ(u4InputBox(QStringLiteral("Not"), QStringLiteral("Açıklama"), value, InputEditor::Memo),
              QStringLiteral("bir\niki"));
}

TEST_F(DialogForms, TheLookupKindIsALookupEditOverTheTable)
{
    auto guard = whenOpen<Tfu4inputboxfrm>([](Tfu4inputboxfrm &box) {
        auto *lookup = dynamic_cast<TaComboEdit *>(box.edtValue);
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->XlTable(), QStringLiteral("KART"));
        EXPECT_EQ(lookup->XlFilter(), QStringLiteral("TIPI = 'A'"));
        // The one field name the caller passes, "KODU", serves both as the sort order and as the
        // key.
        EXPECT_EQ(lookup->XlOrder(), QStringLiteral("KODU"));
        EXPECT_EQ(lookup->XlKey(), QStringLiteral("KODU"));
        EXPECT_EQ(lookup->text(), QStringLiteral("120"));
        lookup->setText(QStringLiteral("120.01"));
        box.btnTamam->click();
    });
    QString value = QStringLiteral("120");
    EXPECT_EQ(u4InputBoxLookup(QStringLiteral("Cari"), QStringLiteral("Cari kodu"), value, QStringLiteral("L"),
                               QStringLiteral("KART"), QStringLiteral("TIPI = 'A'"), QStringLiteral("KODU")),
              QStringLiteral("120.01"));
}

/// The three routes of the output choice, as the callers ask it.
QString askRoute(QWidget *sender, int buttonWidth)
{
    // The third caption is empty, so four entries make three buttons. Its value "-" and glyph 5
    // are still listed because the lists must be of equal length.
    return CokluSecenekSor(sender, QStringLiteral("Döküm Yolunu Seçiniz"),
                           {QStringLiteral("Yazıcı"), QStringLiteral("Ekran"), QString(), QStringLiteral("Excel")},
                           {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("-"), QStringLiteral("X")},
                           {3, 4, 5, 20}, buttonWidth, 250, {QStringLiteral("vexa")});
}

TEST_F(DialogForms, ChoiceButtonsStandInAColumnAndTheDialogCentresOnItsSender)
{
    QWidget sender;
    sender.setGeometry(100, 120, 640, 480);
    sender.show();
    for (const int width : {150, 200}) {
        SCOPED_TRACE(width);
        auto guard = whenOpen<Tfu4CokluSecenek>([&](Tfu4CokluSecenek &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Döküm Yolunu Seçiniz"));
            EXPECT_EQ(content(dialog), contentColour());
            const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
            ASSERT_EQ(buttons.size(), 3);
            // Buttons are centred in the form width of 250: a width of 150 leaves 50 on the left,
            // a width of 200 leaves 25.
            const int left = (250 - width) / 2;
            // Each top is the one before plus 50 of height and 4 of gap: 20, 74, 128. The last
            // button ends at 178, and 80 more below it give the form height of 258.
            EXPECT_EQ(buttons[0]->geometry(), QRect(left, 20, width, 50));
            EXPECT_EQ(buttons[1]->geometry(), QRect(left, 74, width, 50));
            EXPECT_EQ(buttons[2]->geometry(), QRect(left, 128, width, 50));
            EXPECT_EQ(buttons[2]->text(), QStringLiteral("Excel"));
            EXPECT_EQ(dialog.btnLast, buttons[2]);
            EXPECT_EQ(dialog.size(), QSize(250, 178 + 80));
            const QPoint centre = dialog.frameGeometry().center();
            const QPoint senderCentre = sender.frameGeometry().center();
            // One pixel of difference is allowed, because halving odd sizes in whole numbers can
            // round either way.
            EXPECT_LE(std::abs(centre.x() - senderCentre.x()), 1);
            EXPECT_LE(std::abs(centre.y() - senderCentre.y()), 1);
            // Clicking the second button must yield the second value, "E", which the call below
            // returns.
            buttons[1]->click();
        });
        EXPECT_EQ(askRoute(&sender, width), QStringLiteral("E"));
    }
}

TEST_F(DialogForms, TheFocusedChoiceIsBoldAndBlackTheMouseFocusesAndEscChoosesNothing)
{
    QWidget sender;
    sender.setGeometry(100, 120, 640, 480);
    sender.show();
    auto guard = whenOpen<Tfu4CokluSecenek>([&](Tfu4CokluSecenek &dialog) {
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 3);
        const auto looks = [](const QPushButton *b) {
            return QStringLiteral("%1 %2").arg(b->font().bold() ? "bold" : "regular",
                                                b->palette().color(QPalette::ButtonText).name());
        };
        // The focus is set explicitly so that the looks compared next do not depend on which
        // button the dialog focuses at the start.
        buttons[0]->setFocus();
        EXPECT_EQ(looks(buttons[0]), QStringLiteral("bold #000000"));
        EXPECT_EQ(looks(buttons[2]), QStringLiteral("regular #808080"));
        // A move without a pressed button is enough to shift the focus. The event is delivered
        // directly and handled before sendEvent returns, so the result can be checked at once and
        // the real pointer plays no part.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), buttons[2]->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(buttons[2], &move);
        EXPECT_TRUE(buttons[2]->hasFocus());
        EXPECT_EQ(looks(buttons[2]), QStringLiteral("bold #000000"));
        EXPECT_EQ(looks(buttons[0]), QStringLiteral("regular #808080"));
        // The Excel button has the focus at this point, so the empty result shows that focus alone
        // is not a choice.
        QTest::keyClick(buttons[2], Qt::Key_Escape);
    });
    EXPECT_EQ(askRoute(&sender, 150), QString());
}

/// A folder of the picker's tests: folder "alt" with "liste.xlsx".
class DirListForms : public DialogForms
{
protected:
    void SetUp() override
    {
        // The base step installs the dialog service and must not be dropped; the inherited
        // TearDown removes it.
        DialogForms::SetUp();
        // A failed assertion during set-up keeps the test body from running, so no test goes on
        // with half a folder tree.
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("alt")));
        QFile file(folder() + QStringLiteral("/liste.xlsx"));
        // Opening for writing is what creates the file; it stays empty and is closed when the
        // local object goes out of scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString folder() const { return root.filePath(QStringLiteral("alt")); }
    QString file() const { return folder() + QStringLiteral("/liste.xlsx"); }

    static void select(Tfu4DirList &picker, const QString &path)
    {
        // The tree shows the file system model through a proxy. The path is looked up in the
        // source model and then mapped, since a view cannot use an index that belongs to another
        // model.
        auto *tree = qobject_cast<QSortFilterProxyModel *>(picker.ShellTreeView1->model());
        auto *files = qobject_cast<QFileSystemModel *>(tree->sourceModel());
        picker.ShellTreeView1->setCurrentIndex(tree->mapFromSource(files->index(path)));
    }

    /// Yeni Klasör, answered with `name` in the input box.
    void newFolder(Tfu4DirList &picker, const QString &name)
    {
        // This runs while the picker is itself open. The click below does not return until the
        // input box is closed, so the guard has to be in place before it.
        auto guard = whenOpen<Tfu4inputboxfrm>([&](Tfu4inputboxfrm &box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Yeni Klasör"));
            qobject_cast<QLineEdit *>(box.edtValue)->setText(name);
            box.btnTamam->click();
        });
        picker.btnYeniKlasor->click();
    }

    QTemporaryDir root;
};

TEST_F(DirListForms, WithFilesAllowedOnlyAFileIsTaken)
{
    auto guard = whenOpen<Tfu4DirList>([&](Tfu4DirList &picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Dizi Listesi"));
        EXPECT_EQ(content(picker), contentColour());
        // The picker opens with its root selected, so the selection is cleared to reach the case
        // of nothing chosen.
        picker.ShellTreeView1->setCurrentIndex(QModelIndex());
        picker.btnTamam->click();
        EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya seçmelisiniz")) << "nothing selected";
        messages.clear();
        // When files are offered, an existing folder is refused with the same warning as an empty
        // selection, and the picker stays open.
        select(picker, folder());
        picker.btnTamam->click();
        EXPECT_TRUE(picker.isVisible());
        EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya seçmelisiniz"));
        select(picker, file());
        QTest::keyClick(picker.ShellTreeView1, Qt::Key_Return);
    });
    // The empty caption gives the default title "Dizi Listesi" that the callback checks.
    EXPECT_EQ(SelectDirOrFile(QString(), root.path(), DirListItems::FoldersAndFiles), file());
}

TEST_F(DirListForms, WithoutFilesAFolderIsTakenAndEscCancels)
{
    {
        auto guard = whenOpen<Tfu4DirList>([&](Tfu4DirList &picker) {
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("Şablon Klasörü"));
            picker.ShellTreeView1->setCurrentIndex(QModelIndex());
            picker.btnTamam->click();
            // The warning follows the mode: without files it asks for a folder, with files for a
            // file.
            EXPECT_EQ(messages.lastText(), QStringLiteral("Klasör seçmelisiniz"));
            select(picker, folder());
            picker.btnTamam->click();
        });
        EXPECT_EQ(SelectDirOrFile(QStringLiteral("Şablon Klasörü"), root.path(), DirListItems::Folders), folder());
    }
    auto guard = whenOpen<Tfu4DirList>([&](Tfu4DirList &picker) {
        // A valid folder is selected before Esc, so the empty result comes from the cancel and not
        // from a missing selection.
        select(picker, folder());
        QTest::keyClick(picker.ShellTreeView1, Qt::Key_Escape);
    });
    EXPECT_EQ(SelectDirOrFile(QString(), root.path(), DirListItems::Folders), QString());
}

TEST_F(DirListForms, TheRootIsTheTopNodeAndYeniKlasorMakesAFolderInTheSelectedOne)
{
    // The picker reports real paths, while a temporary folder may be reached through a symbolic
    // link, so the expected paths start from the canonical form. This local hides the fixture's
    // member of the same name.
    const QString root = QDir(this->root.path()).canonicalPath();
    auto guard = whenOpen<Tfu4DirList>([&](Tfu4DirList &picker) {
        EXPECT_EQ(picker.btnYeniKlasor->text(), QStringLiteral("Yeni Klasör"));
        EXPECT_EQ(picker.selectedPath(), root) << "the root, selected";
        EXPECT_EQ(picker.ShellTreeView1->model()->rowCount(picker.ShellTreeView1->rootIndex()), 1)
            << "nothing beside the root";

        newFolder(picker, QStringLiteral("Ocak"));
        EXPECT_EQ(picker.selectedPath(), root + QStringLiteral("/Ocak"));
        EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Ocak")).isDir());
        // Another letter case finds the folder the store would take.
        select(picker, root);
        newFolder(picker, QStringLiteral("OCAK"));
        EXPECT_EQ(picker.selectedPath(), root + QStringLiteral("/Ocak"));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/OCAK")));
        // These names could lead out of the selected folder or into a deeper one. The listing
        // below confirms that refusing them left nothing behind.
        for (const char *name : {"a/b", "..", "a\\b"}) {
            messages.clear();
            newFolder(picker, QLatin1String(name));
            EXPECT_EQ(messages.lastText(), QStringLiteral("Klasör adı geçersiz")) << name;
        }
        QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Sorting is case-sensitive, so the capital "Ocak" comes before "alt".
        entries.sort();
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Ocak"), QStringLiteral("alt")}));

        // With "alt" selected the new folder must appear under it and not under the root. It
        // becomes the selection, so Tamam takes it straight away.
        select(picker, folder());
        newFolder(picker, QStringLiteral("2024"));
        EXPECT_EQ(picker.selectedPath(), folder() + QStringLiteral("/2024"));
        picker.btnTamam->click();
    });
    EXPECT_EQ(SelectDirOrFile(QString(), root, DirListItems::Folders), folder() + QStringLiteral("/2024"));
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/2024")).isDir());

    // Tamam is pressed without touching the tree, so the folder returned is the one selected on
    // opening.
    auto again = whenOpen<Tfu4DirList>([](Tfu4DirList &picker) { picker.btnTamam->click(); });
    EXPECT_EQ(SelectDirOrFile(QString(), root, DirListItems::Folders), root) << "the root itself is taken";
}

TEST_F(DirListForms, TheExcelChooserWarnsOfABlankEditAndAMissingFile)
{
    auto guard = whenOpen<Tfexceldosyasec>([&](Tfexceldosyasec &chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Dosya Seç"));
        EXPECT_EQ(chooser.Label2->text(), QStringLiteral("Fiyat listesini seçiniz"));
        EXPECT_EQ(content(chooser), contentColour());
        chooser.btnTamam->click();
        EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya seçilmemiş"));
        chooser.Edit1->setText(folder() + QStringLiteral("/yok.xlsx"));
        QTest::keyClick(chooser.Edit1, Qt::Key_Return);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya bulunamadı"));
        chooser.Edit1->setText(file());
        QTest::keyClick(chooser.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.chooseExcelFile(QStringLiteral("Fiyat listesini seçiniz")), file());
    // Messages are not cleared in this test: the blank edit and the missing file account for both,
    // so the valid path raised none.
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(DirListForms, F6InTheExcelChooserAsksForAnExcelFile)
{
    ScriptedDialogs files;
    files.answerPath(file());
    // The chooser is built directly because the scripted dialogs are meant to answer just the file
    // request it makes. The same object is run three times and its edit keeps the text in between,
    // which the second run depends on.
    Tfexceldosyasec chooser(session);
    auto guard = whenOpen<Tfexceldosyasec>([&](Tfexceldosyasec &open) {
        QTest::keyClick(open.Edit1, Qt::Key_F6);
        EXPECT_EQ(open.Edit1->text(), file());
        open.btnTamam->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Accepted);
    ASSERT_EQ(files.files().size(), 1);
    EXPECT_EQ(files.files().first().filter, QStringLiteral("Excel Dosyaları (*.xls *.xlsx *.XLS *.XLSX)"));
    EXPECT_EQ(files.files().first().directory, QString()) << "a blank edit names no folder";

    // An empty path stands for a cancelled file dialog.
    files.answerPath(QString());
    auto again = whenOpen<Tfexceldosyasec>([&](Tfexceldosyasec &open) {
        open.btnSec->click();
        EXPECT_EQ(open.Edit1->text(), file()) << "a cancelled file dialog leaves the edit";
        open.btnCikis->click();
    });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    ASSERT_EQ(files.files().size(), 2);
    // The starting folder comes from the path already in the edit: ".../alt/liste.xlsx" opens the
    // dialog in ".../alt".
    EXPECT_EQ(files.files().last().directory, folder());

    auto escape = whenOpen<Tfexceldosyasec>([](Tfexceldosyasec &open) {
        QTest::keyClick(open.Edit1, Qt::Key_Escape);
    });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
}

} // namespace
