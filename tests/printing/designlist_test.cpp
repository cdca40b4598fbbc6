/*
 * Drives the design windows end to end on a test database: the menus of codes, the list of one
 * code's designs, its default and save-as commands, the rights, the editor and printing. A test
 * seeds or inserts YRAPHAR rows, shows a list through showList, sends it keys or triggers its
 * buttons, then compares the shown rows with the stored ones. Modal windows block their caller, so
 * the steps that read and close them are queued before the action that opens them. Scripted input
 * answers are queued beforehand in the same way.
 */
#include "printing/designs/tfrapharm_maslis.h"

#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "framework/grid/datagrid.h"
#include "framework/lists/designseed.h"
#include "framework/lists/printlist.h"
#include "platform/data/querydataset.h"
#include "platform/db/turkishtext.h"
#include "printing/designs/designstore.h"
#include "printing/designs/tflistdizmas.h"
#include "printing/designs/tfrapharm_frm.h"
#include "printing/engine/documentprint.h"
#include "printing/engine/formbasim.h"
#include "printing/printingmessages.h"
#include "tests/printing/designlisttest.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <algorithm>
#include <QTableView>

#include <gtest/gtest.h>
#include <memory>

using namespace vexa;
using printing::Tflistdizmas;
using printing::Tfrapharm_maslis;

namespace {

const QString NoRight = QStringLiteral("Bu bölüm için yetkiniz yok");
const QString NotYet = QStringLiteral("Bu bölüm henüz kullanılamıyor");

// Owns at most one non-modal list at a time, which the tests steer by key presses and button
// triggers.
class DesignList : public vexa::testing::DesignListTest
{
protected:
    void TearDown() override
    {
        // The window was built on session() and shows the fixture's datasets, so it goes before
        // the base teardown runs.
        m_list.reset();
        DesignListTest::TearDown();
    }

    /// The list of the receipts as the movement's "Fiş Dizaynı" shows it,
    /// not modal, so that the test drives it.
    Tfrapharm_maslis &showList(const framework::PrintListRequest &request)
    {
        // The seed RaporListesiAc gives before it shows the list.
        framework::seedDesigns(session(), request.FRkodu, request.FcSecDiz);
        // Replacing m_list destroys the window of an earlier call, so a reference returned by that
        // call must not be used after this one.
        m_list = std::make_unique<Tfrapharm_maslis>(session());
        m_list->setDocument(request);
        m_list->show();
        return *m_list;
    }
    Tfrapharm_maslis &showReceipts() { return showList(receipt()); }

    // Keys are sent to the table view inside the grid widget, where the focus of a real user would
    // be.
    QWidget &grid(Tfrapharm_maslis &list) { return *list.cxGrid1->findChild<QTableView *>(); }

    static QString current(Tfrapharm_maslis &list)
    {
        // Reads at the dataset's own cursor, so it tells which design is current, while listed()
        // walks the rows without moving that cursor.
        return list.raphar_mlist().fieldByName(QStringLiteral("RAPNO")).asString();
    }

    std::unique_ptr<Tfrapharm_maslis> m_list;
};

// Both windows are the same class registered under two names, so the checks tell them apart by
// title and by the kind of master they list. The second half opens the F_CAR1 list twice to show
// that copying the shipped designs happens on the first opening alone.
TEST_P(DesignList, TheFormDesignMenuOpensTheShippedCodesAndEachCodesListCopiesItsDesignsOnce)
{
    const auto &classes = session().registry().part<framework::FormClasses>();
    std::unique_ptr<QWidget> lists(classes.create(QStringLiteral("Tflistdizmas"), session()));
    std::unique_ptr<QWidget> forms(classes.create(QStringLiteral("TflistdizmasF"), session()));
    ASSERT_NE(dynamic_cast<Tflistdizmas *>(lists.get()), nullptr);
    auto &formWindow = dynamic_cast<Tflistdizmas &>(*forms);
    lists->show();
    formWindow.show();
    EXPECT_EQ(lists->windowTitle(), QStringLiteral("Liste Dizaynı"));
    EXPECT_EQ(formWindow.windowTitle(), QStringLiteral("Form Dizaynı"));
    // Each window lists the shipped masters "01" of its kind alone, by name.
    const QStringList shownForms = listed(formWindow.yraphar(), {"RKODU"});
    EXPECT_TRUE(shownForms.contains(QStringLiteral("F_CAR1")));
    EXPECT_FALSE(listed(dynamic_cast<Tflistdizmas &>(*lists).yraphar(), {"RKODU"}).contains(QStringLiteral("F_CAR1")));
    // The expected size comes from the shipped table itself, so the test holds when masters are
    // added there.
    EXPECT_EQ(shownForms.size(), count("SELECT COUNT(*) FROM YRAPHARM WHERE SECDIZ = 'F' AND SECTIP = 'M' "
                                       "AND RAPNO = '01'"));
    QStringList names = listed(formWindow.yraphar(), {"SADI"});
    QStringList sorted = names;
    // Sorting a copy with the Turkish comparison gives the expected order. The sort is stable, so
    // names that compare equal keep their shown order and cannot cause a difference.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return platform::turkish::compare(a, b) < 0; });
    EXPECT_EQ(names, sorted) << "in Turkish order";
    EXPECT_EQ(firmRows(), 0) << "the codes' list copies nothing";

    // Enter acts on the current row, so the cursor has to stand on F_CAR1 first.
    ASSERT_TRUE(formWindow.yraphar().locate(QStringLiteral("RKODU"), QStringLiteral("F_CAR1")));
    // The first pass finds no firm rows and copies 30; the second must still count 30, where a
    // repeated copy would give more.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        QStringList shown;
        QString caption;
        // Starts at a value no count can have, so a step that never ran cannot pass for a result.
        int copied = -1;
        vexa::testing::ModalSteps steps;
        // Queued before Enter is pressed, because that key press returns only once the modal list
        // has closed. The step therefore stores what it sees in the locals, which are checked
        // afterwards.
        steps.then([&](QWidget &window) {
            auto &list = dynamic_cast<Tfrapharm_maslis &>(window);
            shown = listed(list.raphar_mlist());
            caption = list.windowTitle();
            copied = firmRows();
            vexa::testing::saveScreenshot(list, QStringLiteral("designlist"));
            // Ends the modal list; without it the key press below would not return.
            press(grid(list), Qt::Key_Escape);
        });
        // Enter on the row, as a double click or "Düzelt".
        press(*formWindow.cxGrid1->findChild<QTableView *>(), Qt::Key_Return);
        EXPECT_TRUE(steps.finished());
        EXPECT_EQ(shown, QStringList({"E Tahsilat Makbuzu 01", "Tediye Makbuzu 02"}));
        EXPECT_EQ(caption, QStringLiteral("Tahsilat Makbuzu"));
        EXPECT_EQ(copied, 30);
    }
    EXPECT_EQ(firmRows(), 30);
    // Opening one code's list copies the rows of that code and of no other.
    EXPECT_EQ(firmRows("RKODU <> 'F_CAR1'"), 0);
    EXPECT_TRUE(formWindow.isVisible());
    press(formWindow, Qt::Key_Escape);
    EXPECT_FALSE(formWindow.isVisible());
}

TEST_P(DesignList, AFirmDesignTheUserMayNotSeeIsHiddenAndStillKeepsTheShippedOnesOut)
{
    // Gives user 7 the code Y1. A design marked Z9 then stays out of the list, while one marked Y1
    // or left blank appears.
    db().exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'Y1')");
    firmRow("F_CAR1", "07", "F", "M", "Gizli", "E", "Z9");
    Tfrapharm_maslis &hidden = showReceipts();
    EXPECT_EQ(listed(hidden.raphar_mlist()), QStringList());
    // Still the single inserted row: a design the user cannot see counts as one the firm holds, so
    // the shipped ones are not copied.
    EXPECT_EQ(firmRows(), 1);
    m_list.reset();

    // The user's own code shows it; a blank one shows to everyone.
    firmRow("F_CAR1", "08", "F", "M", "Açık", "", "Y1");
    firmRow("F_CAR1", "09", "F", "M", "Herkes");
    // An empty DEFRAP leaves a leading blank that listed() trims, so "" + "Açık" + "08" reads
    // "Açık 08".
    EXPECT_EQ(listed(showReceipts().raphar_mlist()), QStringList({"Açık 08", "Herkes 09"}));
    EXPECT_EQ(firmRows(), 3);
}

TEST_P(DesignList, F5MakesTheCurrentDesignTheCodesOnlyDefaultOfItsKind)
{
    // Seeded before the extra rows go in, since a firm row already held for the code would keep
    // the shipped designs out.
    framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F"));
    // Three rows marked "E" beside the seeded default: a hidden one of the same code and kind, one
    // of another kind and one of another code. Only the first may lose its mark.
    firmRow("F_CAR1", "03", "F", "M", "Gizli", "E", "Z9");
    firmRow("F_CAR1", "01", "L", "M", "Liste", "E");
    firmRow("F_CAR9", "01", "F", "M", "Başka", "E");
    Tfrapharm_maslis &list = showReceipts();
    ASSERT_TRUE(list.raphar_mlist().locate(QStringLiteral("RAPNO"), QStringLiteral("02")));
    // The mark should move from 01 to 02, which was located just above.
    press(grid(list), Qt::Key_F5);

    EXPECT_EQ(listed(list.raphar_mlist()), QStringList({"Tahsilat Makbuzu 01", "E Tediye Makbuzu 02"}));
    EXPECT_EQ(current(list), QStringLiteral("02"));
    EXPECT_EQ(text("SELECT RAPNO FROM YRAPHAR WHERE RKODU = 'F_CAR1' AND SECDIZ = 'F' AND DEFRAP = 'E'"),
              QStringLiteral("02"));
    // Exactly one mark is left, so the hidden design 03 lost its "E" too, although the list never
    // showed it.
    EXPECT_EQ(firmRows("RKODU = 'F_CAR1' AND SECDIZ = 'F' AND DEFRAP = 'E'"), 1);
    EXPECT_EQ(firmRows("SECDIZ = 'L' AND DEFRAP = 'E'"), 1) << "another kind keeps its default";
    EXPECT_EQ(firmRows("RKODU = 'F_CAR9' AND DEFRAP = 'E'"), 1) << "another code keeps its default";
    // COALESCE brings in rows whose SECTIP is null; a plain <> would compare to unknown and leave
    // them out of the count.
    EXPECT_EQ(firmRows("COALESCE(SECTIP, '') <> 'M' AND DEFRAP = 'E'"), 0) << "only masters are marked";
}

// Covers the three ways the command can go: numbers refused for their form, numbers already held,
// and a free number that gets the copy.
TEST_P(DesignList, SaveAsAsksATwoDigitNumberTheCodeDoesNotHoldAndCopiesEveryRowUnmarked)
{
    framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F"));
    // A row of another kind holds "04" of the code too.
    firmRow("F_CAR1", "04", "L", "M", "Liste");
    Tfrapharm_maslis &list = showReceipts();
    ASSERT_TRUE(list.raphar_mlist().locate(QStringLiteral("RAPNO"), QStringLiteral("01")));
    const int before = firmRows();

    // Each answer breaks the two-digit rule differently: too short, a letter, a sign, zero, a
    // blank, too long. "+2" and " 2" would pass a plain conversion to a number, so the characters
    // themselves have to be checked.
    for (const char *typed : {"2", "2a", "+2", "00", " 2", "123"})
        dialogs.answerInput(QString::fromLatin1(typed));
    // No value stands for a cancelled box and ends the asking.
    dialogs.answerInput(std::nullopt);
    list.ToolButton2->trigger();
    // One trigger asks again after each refusal: six wrong answers give six messages, and the
    // cancel makes the seventh input box without a message.
    EXPECT_EQ(messages.takeTexts(), QStringList(6, printing::messages::TwoDigitNumber));
    ASSERT_EQ(dialogs.inputs().size(), 7);
    EXPECT_EQ(dialogs.inputs().first().caption, QStringLiteral("Farklı Kaydet"));
    EXPECT_EQ(dialogs.inputs().first().prompt, QStringLiteral("Yeni dizaynın rapor nosunu giriniz"));
    EXPECT_EQ(firmRows(), before);

    // "02" is a form design in the list, "04" belongs to the list kind and is not shown here. Both
    // are refused, so a number must be free across all kinds of the code.
    for (const char *taken : {"02", "04"}) {
        dialogs.answerInput(QString::fromLatin1(taken));
        list.ToolButton2->trigger();
        EXPECT_EQ(messages.takeTexts(), QStringList{printing::messages::NumberTaken}) << taken;
        EXPECT_EQ(firmRows(), before) << taken;
    }

    dialogs.answerInput(QStringLiteral("05"));
    list.ToolButton2->trigger();
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    // The copy keeps the name of 01 but not its "E".
    EXPECT_EQ(listed(list.raphar_mlist()), QStringList({"E Tahsilat Makbuzu 01", "Tediye Makbuzu 02", "Tahsilat Makbuzu 05"}));
    // Leaves out RAPHARNO, RAPNO and DEFRAP, in which the copy has to differ from its source.
    const QString columns = QStringLiteral("SECTIP, SADI, SAHA, DOSYA, YATAY, DIKEY, BOY, GETDEC, XLEFT, XTOP, XHEIGHT");
    // Turns a design into one string per row, in key order, so comparing two designs also checks
    // that the copy kept the order of its rows.
    const auto rowsOf = [&](const char *number) {
        platform::Query q(db(), "SELECT " + columns + " FROM YRAPHAR WHERE RKODU = 'F_CAR1' AND RAPNO = :RAPNO "
                                "ORDER BY RAPHARNO");
        q.bind("RAPNO", QLatin1String(number)).exec();
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // A null is written as NULL, so it does not compare equal to an empty text.
            for (int i = 0; i < q.fieldCount(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    };
    EXPECT_EQ(rowsOf("05"), rowsOf("01"));
    // Guards the comparison above, which two empty results would also satisfy.
    EXPECT_EQ(rowsOf("05").size(), 15);
    EXPECT_EQ(text("SELECT GETDEC FROM YRAPHAR WHERE RKODU = 'F_CAR1' AND RAPNO = '05' AND SAHA = 'TUTAR'").toInt(), 2);
    EXPECT_EQ(firmRows("RAPNO = '05' AND DEFRAP = 'E'"), 0);
}

// F3 asks for editing. The second case holds the form right but opens a report design and is
// answered NoRight, not NotYet, so the right is checked per kind and before the notice that report
// designs wait.
TEST_P(DesignList, EditingAsksTheDesignRightsAndReportDesignsWait)
{
    framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F"));
    // Gives the report list a row to stand on; the loop asserts that no list is empty before it
    // presses the key.
    firmRow("F_CAR1", "09", "R", "M", "Rapor");
    framework::PrintListRequest reports = receipt();
    reports.FcSecDiz = QStringLiteral("R");

    const struct
    {
        const char *name;
        framework::PrintListRequest request;
        QStringList rights;
        QString answer;
    } cases[] = {
        {"form design without the right", receipt(), {}, NoRight},
        {"report design without the right", reports, {QStringLiteral("YTK_FORMDIZAYN")}, NoRight},
        {"report design", reports, {QStringLiteral("YTK_RAPORDIZAYN")}, NotYet},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Granted before the list is built, so the window works under the rights of its own case.
        grant(QStringLiteral("M_YTK"), c.rights);
        Tfrapharm_maslis &list = showList(c.request);
        ASSERT_FALSE(listed(list.raphar_mlist()).isEmpty());
        press(grid(list), Qt::Key_F3);
        EXPECT_EQ(messages.takeTexts(), QStringList{c.answer});
        EXPECT_TRUE(list.isVisible());
    }
    // A report design is not printed either; Ctrl+Delete deletes nothing.
    Tfrapharm_maslis &list = showList(reports);
    // Enter is the print key; on a report design it gives the notice instead of opening a print
    // dialog.
    press(grid(list), Qt::Key_Return);
    EXPECT_EQ(messages.takeTexts(), QStringList{NotYet});
    const int before = firmRows();
    press(grid(list), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(firmRows(), before);
    EXPECT_TRUE(messages.takeTexts().isEmpty());
}

TEST_P(DesignList, WithTheRightDuzeltOpensTheFormEditorOnTheCurrentDesign)
{
    framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F"));
    grant(QStringLiteral("M_YTK"), {QStringLiteral("YTK_FORMDIZAYN")});
    Tfrapharm_maslis &list = showReceipts();
    // The second design is chosen, so an editor that opened on the first row or the default would
    // be noticed.
    ASSERT_TRUE(list.raphar_mlist().locate(QStringLiteral("RAPNO"), QStringLiteral("02")));
    QString editing;
    int rows = 0;
    vexa::testing::ModalSteps steps;
    // Runs while the editor is modal, collects its code, number, title and row count, and closes
    // it so that the trigger below returns.
    steps.then([&](QWidget &window) {
        auto &editor = dynamic_cast<printing::Tfrapharm_frm &>(window);
        editing = editor.Rkodu + QLatin1Char(' ') + editor.Rapno + QLatin1Char(' ') + editor.windowTitle();
        rows = editor.cxGrid1->findChild<QTableView *>()->model()->rowCount();
        vexa::testing::saveScreenshot(editor, QStringLiteral("formdesigneditor"));
        press(editor, Qt::Key_Escape);
    });
    list.ToolButton1->trigger();
    EXPECT_TRUE(steps.finished());
    EXPECT_EQ(editing, QStringLiteral("F_CAR1 02 Rapharm Form Dizaynı"));
    // Of the 30 seeded rows 15 belong to 01, which leaves 15 for 02. Its master is one of them,
    // and the grid shows the other 14.
    EXPECT_EQ(rows, 14);
    EXPECT_TRUE(messages.takeTexts().isEmpty());
    EXPECT_EQ(current(list), QStringLiteral("02"));
}

// The fixture leaves the accounts on C1, so "Firma C2" in the output shows that printing located
// the movement's account.
TEST_P(DesignList, ARowPrintsTheDocumentWithItsDesignAndTheListStaysOpen)
{
    Tfrapharm_maslis &list = showReceipts();
    // Starts with 02, which is not the default, so printing the default whatever the row would
    // fail at once.
    for (const auto &[number, title] : {std::pair{"02", "TEDİYE MAKBUZU"}, std::pair{"01", "TAHSİLAT MAKBUZU"}}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(list.raphar_mlist().locate(QStringLiteral("RAPNO"), QLatin1String(number)));
        QStringList lines;
        vexa::testing::ModalSteps steps;
        // Queues two steps, the output choice and then the preview, because Enter opens both
        // windows in turn.
        previewInto(steps, lines);
        press(grid(list), Qt::Key_Return);
        EXPECT_TRUE(steps.finished());
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QString::fromUtf8(title))) << qPrintable(lines.join('\n'));
        // The account located on the movement's, on line 10.
        EXPECT_TRUE(lines.value(9).contains(QStringLiteral("Sayın     : Firma C2"))) << qPrintable(lines.join('\n'));
        EXPECT_TRUE(list.isVisible());
    }
}

TEST_P(DesignList, TheSeededReceiptPrintsItsAmountWithTheShippedDecimals)
{
    ASSERT_TRUE(framework::seedDesigns(session(), QStringLiteral("F_CAR1"), QStringLiteral("F")));
    printing::FormBasimRequest r = printing::documentPrint(receipt(), QStringLiteral("01"));
    // With "E" the print goes straight to the preview, so only the preview step is queued.
    r.cDokum = QStringLiteral("E");
    QStringList lines;
    vexa::testing::ModalSteps steps;
    previewOnly(steps, lines);
    printing::FormBasim(session(), r);
    // Stops the test here if the preview is short, because lines[12] is read next.
    ASSERT_GE(lines.size(), 13);
    // Columns 24 to 31 hold the eight characters of 1250.75 with two decimals and Turkish
    // separators. The blank columns 17 to 23 checked next show that nothing of the amount spills
    // to the left.
    EXPECT_EQ(lines[12].mid(24, 8), QStringLiteral("1.250,75")) << qPrintable(lines[12]);
    EXPECT_EQ(lines[12].mid(17, 7).trimmed(), QString()) << qPrintable(lines[12]);
}

TEST_P(DesignList, ThePrintListPartOpensTheListOverTheRequest)
{
    // Without datasets, from the design menus: nothing to print, the list
    // still lists and copies.
    framework::PrintListRequest request;
    request.FRkodu = QStringLiteral("F_CAR1");
    request.FcSecDiz = QStringLiteral("F");
    QStringList shown;
    vexa::testing::ModalSteps steps;
    steps.then([&](QWidget &window) {
        shown = listed(dynamic_cast<Tfrapharm_maslis &>(window).raphar_mlist());
        // Closes the list after its rows were read, which lets RaporListesiAc return.
        dynamic_cast<Tfrapharm_maslis &>(window).ToolButton3->trigger();
    });
    EXPECT_TRUE(framework::RaporListesiAc(session(), request));
    EXPECT_EQ(shown, QStringList({"E Tahsilat Makbuzu 01", "Tediye Makbuzu 02"}));
}

// The sender form is cleared, and the kind and output type are set to values the receipt does not
// carry, so each can be followed through document(). The list passes them on unchanged and puts
// itself in as the sender form.
TEST_P(DesignList, TheListHandsItsEnginesTheWholeRequestOverItself)
{
    framework::PrintListRequest request = receipt();
    request.FSenderForm = nullptr;
    request.FSenderKind = QStringLiteral("Tfteklif");
    request.FDokumTipi = framework::TDokumTipleri::dtExcel;
    Tfrapharm_maslis &list = showList(request);
    const framework::PrintListRequest handed = list.document();
    EXPECT_EQ(handed.FSenderKind, QStringLiteral("Tfteklif"));
    EXPECT_EQ(handed.FDokumTipi, framework::TDokumTipleri::dtExcel);
    EXPECT_EQ(handed.FDSetMaster, request.FDSetMaster);
    EXPECT_EQ(handed.FLocateDataSetKeyValue, request.FLocateDataSetKeyValue);
    EXPECT_EQ(handed.FSenderForm.data(), &list);
}

// The cases above are TEST_P and take their parameter from here; without this line none of them
// would run.
VEXA_INSTANTIATE_BACKENDS(DesignList);

} // namespace
