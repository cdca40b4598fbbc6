/*
 * Tests the list window in which a user looks up a record, against a real database. A LookupList
 * holds the rows and the focused record for one request, and a Tfu4list built over it turns keys
 * and clicks into searches, re-reads and a confirmed choice. The tests drive the form with events
 * and read the outcome mostly from the list. Others go through the launcher, which opens the
 * window modally and returns the chosen fields or nothing.
 */
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuplist.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/tfu4list.h"
#include "framework/skin/skin.h"

#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "tests/framework/lookuptest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::LookupList;
using framework::Tfu4list;

namespace {

/// The list window offscreen, over devices whose serial numbers sort A5%B
/// (SN1), A50B (SN3), B7 (SN2), with SN7 of no account.
class LookupWindow : public vexa::testing::LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so it has to be asked for
        // here before the tables are filled.
        if (IsSkipped())
            return;
        defineDevices();
        // This serial number contains a percent sign, and A50B would match it if the sign worked
        // as a wildcard; the starred search relies on the pair.
        device(QStringLiteral("SN1"), QStringLiteral("C1"), QString(), QStringLiteral("A5%B"));
        device(QStringLiteral("SN2"), QStringLiteral("C1"), QString(), QStringLiteral("B7"));
        device(QStringLiteral("SN3"), QStringLiteral("C1"), QString(), QStringLiteral("A50B"));
        device(QStringLiteral("SN7"), QString(), QString(), QStringLiteral("Z9"));
        // SERINO comes first, so the window starts by searching and sorting on the serial number.
        design(QStringLiteral("L_TEKNIKT_VIEW"), QStringLiteral("Cihazlar"),
               {{QStringLiteral("SERINO"), QStringLiteral("Seri No")},
                {QStringLiteral("SISNO"), QStringLiteral("Cihaz")},
                {QStringLiteral("KODU"), QStringLiteral("Cari")}});
    }

    static QString focused(const LookupList &list)
    {
        return list.level().focusedLevel()->dataset().fieldByName(QStringLiteral("SISNO")).asString();
    }
};

TEST_P(LookupWindow, TypingFocusesTheMatchingRowF3TheNextAndEnterConfirms)
{
    // Made before the form, which works on this object, and therefore destroyed after it.
    LookupList list(session(), request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO")), db());
    Tfu4list form(session(), list);
    form.show();
    EXPECT_EQ(form.objectName(), QStringLiteral("Tfu4list"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cihazlar"));
    EXPECT_EQ(form.ToolButton3->text(), QStringLiteral("      Tamam      "));
    EXPECT_EQ(form.btnSonrakiniBul->toolTip(), QStringLiteral("Sonrakini Bul (F3)"));
    EXPECT_EQ(form.indfields->count(), 3);
    // indfields shows the column titles and indfields2 holds the field names at the same index.
    EXPECT_EQ(form.indfields2->itemText(1), QStringLiteral("SISNO"));
    EXPECT_EQ(form.palette().color(QPalette::Window), framework::toQColor(session().slot<framework::Skin>().IcerikRengi));

    // Lower case finds B7, and the match is at the start of the text: A5%B and A50B contain a B
    // too, but are passed over.
    QTest::keyClicks(form.aramatext, QStringLiteral("b"));
    EXPECT_EQ(focused(list), QStringLiteral("SN2"));
    form.aramatext->clear();
    // The focus is on B7, the third of the four rows, and both matches lie above it.
    QTest::keyClicks(form.aramatext, QStringLiteral("a5"));
    EXPECT_EQ(focused(list), QStringLiteral("SN1")) << "the search wraps around to the first match";
    QTest::keyClick(form.aramatext, Qt::Key_F3);
    EXPECT_EQ(focused(list), QStringLiteral("SN3"));
    QTest::keyClick(form.aramatext, Qt::Key_Down);
    EXPECT_EQ(focused(list), QStringLiteral("SN2")) << "Down in the search box moves the grid's row";
    // The text "a5" has two characters, so the caret is still at its end.
    EXPECT_EQ(form.aramatext->cursorPosition(), 2);

    QTest::keyClick(form.aramatext, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(list.chosen(), QStringList({"SN2"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FORMPOS WHERE FRMNAME = 'Tfu4list' AND KNO = '7'")).toInt(), 1)
        << "the window's position is kept";
}

TEST_P(LookupWindow, StarredTextRereadsTheListAndTheSearchFieldListFollowsTheCheckBox)
{
    LookupList list(session(), request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO")), db());
    Tfu4list form(session(), list);
    form.show();
    // The text opens with a star but has no closing one yet, so nothing is read.
    QTest::keyClicks(form.aramatext, QStringLiteral("*5%"));
    EXPECT_EQ(list.rows().recordCount(), 4) << "an unfinished text does nothing";
    // The closing star starts the reading. The percent sign is taken literally: as a wildcard,
    // "5%" would let A50B of SN3 in as well.
    QTest::keyClicks(form.aramatext, QStringLiteral("*"));
    EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), QStringList({"SN1"}));
    EXPECT_EQ(form.aramatext->text(), QString()) << "the search box is emptied";

    // Another search field reads every row again, ordered by it, its column first.
    form.indfields->setFocus();
    // One step down goes from SERINO to SISNO. The starred restriction falls away with the change,
    // so the four rows are back, now in the order SN1, SN2, SN3, SN7.
    QTest::keyClick(form.indfields, Qt::Key_Down);
    EXPECT_EQ(form.indfields2->currentText(), QStringLiteral("SISNO"));
    EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), QStringList({"SN1", "SN2", "SN3", "SN7"}));
    const QTableView *view = form.TmpGrid->view(list.level());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cihaz"));

    QTest::mouseClick(form.chkFindAll, Qt::LeftButton);
    EXPECT_FALSE(form.indfields->isEnabled());
    // The search field is still SISNO, where nothing starts with "b7"; the match comes from the
    // SERINO column.
    QTest::keyClicks(form.aramatext, QStringLiteral("b7"));
    EXPECT_EQ(focused(list), QStringLiteral("SN2")) << "any column is searched";
}

TEST_P(LookupWindow, TheRightButtonOpensTheTablesBalanceWindowForTheFocusedRow)
{
    QString opened;
    // The callback is handed the rows positioned on a record, so reading a field from them tells
    // which row the window passed on.
    session().registry().part<framework::LookupTables>().registerBalanceWindow(
        QStringLiteral("TEKNIKT_VIEW"), [&](core::Session &, const QString &table, const platform::QueryDataset &rows) {
            opened = table + QLatin1Char('/') + rows.fieldByName(QStringLiteral("SISNO")).asString();
        });
    LookupList list(session(), request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO")), db());
    Tfu4list form(session(), list);
    form.show();
    // Records count from one: in the order of the serial numbers, A5%B is record 1 and A50B, which
    // is SN3, record 2.
    list.level().focusRecord(2);
    QTableView *view = form.TmpGrid->view(list.level());
    ASSERT_NE(view, nullptr);
    // Sent to the viewport, where a table view receives its mouse events. The point lies near the
    // top left, yet the focused record is the one handed over.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(opened, QStringLiteral("TEKNIKT_VIEW/SN3"));
}

TEST_P(LookupWindow, TheLauncherReturnsTheConfirmedRowsFieldsEachInItsPlace)
{
    // Two result fields, separated by a semicolon; the result lists their values in this order.
    framework::LookupRequest r = request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("KODU;SISNO"));
    r.searchText = QStringLiteral("z9");
    const framework::LookupResult chosen = launch(r, [](Tfu4list &form) {
        EXPECT_EQ(form.aramatext->text(), QStringLiteral("z9"));
        QTest::keyClick(form.aramatext, Qt::Key_Return);
    });
    // SN7 has no account. Its empty value keeps its place, so SISNO stays second.
    EXPECT_EQ(chosen, QStringList({"", "SN7"}));

    // Cancelling gives no result at all, which a caller can tell from a confirmed row with empty
    // fields.
    const framework::LookupResult cancelled = launch(r, [](Tfu4list &form) {
        QTest::keyClick(form.aramatext, Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled, std::nullopt);

    const framework::LookupResult closed = launch(r, [](Tfu4list &form) { form.ToolButton4->click(); });
    EXPECT_EQ(closed, std::nullopt);
}

TEST_P(LookupWindow, ACodeListTakesItsGroupsDescriptionAsCaption)
{
    // The shipped catalogue has the group; the test gives it a caption of its own.
    db().exec(QStringLiteral("DELETE FROM YOKOD WHERE FALAN = 'AKTIVITE'"));
    db().exec(QStringLiteral("INSERT INTO YOKOD (FALAN, ACIKLAMA) VALUES ('AKTIVITE', 'Aktivite Tipleri')"));
    // The second row belongs to another group and must be kept out by the filter.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('AKTIVITE', 'ZIYARET', 'Ziyaret'), "
                             "('STHAR', 'SATIS', 'Satış')"));
    // This title must give way to the description of the group named in the filter.
    design(QStringLiteral("L_OKOD"), QStringLiteral("Özel Kodlar"),
           {{QStringLiteral("OKOD"), QStringLiteral("Kod")}, {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    framework::LookupRequest r = request(QStringLiteral("OKOD"), QStringLiteral("OKOD"));
    r.filter = QStringLiteral("FALAN='AKTIVITE'");
    LookupList list(session(), r, db());
    // The form is not shown in this test: caption and rows are ready once it is built.
    Tfu4list form(session(), list);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aktivite Tipleri"));
    EXPECT_EQ(values(list.rows(), QStringLiteral("OKOD")), QStringList({"ZIYARET"}));
}

TEST_P(LookupWindow, TheOlderListIsTheParametersChoice)
{
    setParameter(QStringLiteral("U4LISTTIP"), QStringLiteral("Standart"));
    // Whatever window the older list shows is closed; the list window must not show.
    QStringList shown;
    QTimer closer;
    // ListedenSec blocks until its window closes, so a repeating timer looks for a modal dialog
    // every 50 ms, notes its class and object name and rejects it.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown << QString::fromLatin1(open->metaObject()->className()) + QLatin1Char('/') + open->objectName();
            open->reject();
        }
    });
    closer.start(50);
    const QTime until = QTime::currentTime().addSecs(5);
    framework::ListedenSec(session(), request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO")));
    closer.stop();
    EXPECT_LT(QTime::currentTime(), until);
    EXPECT_FALSE(shown.contains(QStringLiteral("QDialog/Tfu4list"))) << qPrintable(shown.join(QLatin1Char(' ')));
}

// The TEST_P cases above run only through an instantiation such as this one.
VEXA_INSTANTIATE_BACKENDS(LookupWindow);

} // namespace
