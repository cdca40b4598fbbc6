/*
 * Checks the request list and the entry window opened from it, comparing what they show with the
 * rows stored in TALEP. The fixture seeds two waiting requests and grants the rights; openList()
 * then goes through the menu code and accepts the filter dialog on the way. From there the tests
 * approve, tick, enter and group requests, mostly by triggering the window's own actions. The
 * windows are found by type among the application's top-level widgets, so at most one of each type
 * should exist at a time.
 */
#include "orders/ordersmodule.h"
#include "orders/requests/requestentry.h"
#include "orders/requests/requestlist.h"
#include "orders/requests/requestsmessages.h"
#include "orders/requests/tftalepgiris.h"
#include "orders/requests/tftalepyonetim.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/grid/groupbybox.h"
#include "framework/skin/skin.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"
#include "tests/support/screenshot.h"
#include "tests/support/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace vexa;
using namespace Qt::StringLiterals;
using orders::requests::Tftalepgiris;
using orders::requests::Tftalepyonetim;

namespace {

/// Two requests awaiting approval for the account C1; the user holds the
/// list's actions and has the personnel card P7.
class RequestWindows : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        session().slot<core::Formats>().StkMikDec = 2;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"TALEPONAY"_s, orders::requests::messages::Proposal);
        grant(u"M_TALEPYONETIM"_s, {u"INS"_s, u"ONAY"_s, u"MIKTAR_ISLEM"_s, u"TALEP_GECIS"_s});
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('C1', 'Müşteri', 'K')"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES ('VIDA', 'Vida', 'ADET'), ('SOMUN', 'Somun', 'ADET')"_s);
        // The key serves as both REFNO and day of the month: request 1 is dated 1 March, request 2
        // is dated 2 March. REFNO values above 2 therefore belong to rows added by a test.
        for (int key : {1, 2})
            db().exec(u"INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, STOKKOD, MIKTAR, BIRIM, TALEPONAY, KAPALI) "
                      "VALUES (:R, 'T1', :D, 'C1', 'VIDA', 10, 'ADET', 'Öneri', 'H')"_s,
                      {{u"R"_s, double(key)}, {u"D"_s, platform::civilDateTime(QDate(2024, 3, key))}});
        // The reader answers with a fixed personnel record, so an approval can be checked for the
        // code P7 in ONAYLAYAN.
        session().registry().part<core::UserPersonnel>().setReader(
            [](core::Session &) { return std::optional<core::UserPersonnelRecord>({.code = u"P7"_s}); });
        orders::OrdersModule().registerInto(session().registry());
    }

    void TearDown() override
    {
        // The entry window goes before the list it was opened from, since closing an entry makes
        // that list read again.
        vexa::testing::deleteWindows<Tftalepgiris>();
        vexa::testing::deleteWindows<Tftalepyonetim>();
        SessionTest::TearDown();
    }

    // Returns the first top-level widget of the type, whether visible or not, and null when there
    // is none. With two of a type it is not defined which one comes back.
    template<typename Window>
    static Window *window()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = dynamic_cast<Window *>(w))
                return found;
        return nullptr;
    }

    /// The list through its menu code, the filter dialog accepted.
    Tftalepyonetim *openList()
    {
        const core::MenuEntry *entry = session().registry().part<core::MenuEntries>().find(u"1401"_s);
        // An ASSERT needs a function returning void, so the failure is recorded with EXPECT and
        // the null return is written out.
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        // Has to be set before the opener is called, because the filter dialog is modal and holds
        // up the call until it is closed. The zero timer fires inside the dialog's own event loop;
        // with no modal dialog active it does nothing.
        QTimer::singleShot(0, qApp, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        session().registry().part<core::FormOpeners>().open(
            QString::fromUtf8(entry->target), {.session = session(), .lsorgu = (entry->flags & core::MenuEntry::Query) != 0});
        return window<Tftalepyonetim>();
    }
};

// "1401" lists the requests awaiting approval; F3 approves the current one,
// which leaves the list, stamped with the approver.
TEST_P(RequestWindows, TheMenuCodeListsTheRequestsAndF3ApprovesOne)
{
    Tftalepyonetim *list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->PageControl1->tabText(0), u"Onay Bekleyenler"_s);
    EXPECT_EQ(list->lblKayitSayisi->text(), u"Kayıt Sayısı : 2"_s);
    ASSERT_TRUE(list->TalepOnay1->isVisible());
    EXPECT_EQ(list->TalepOnay1->shortcut(), QKeySequence(Qt::Key_F3));
    // The action takes the current row only: the count goes from 2 to 1, and one row in the table
    // carries both the new state and the approver.
    list->TalepOnay1->trigger();
    EXPECT_EQ(list->lblKayitSayisi->text(), u"Kayıt Sayısı : 1"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TALEP WHERE TALEPONAY = 'Onaylandı' AND ONAYLAYAN = 'P7'"_s).toInt(), 1);
    // The available actions follow the filter, so the approval that was just usable disappears
    // once the open requests are listed.
    list->setFilter(orders::requests::RequestFilter::Open);
    EXPECT_FALSE(list->TalepOnay1->isVisible());
    EXPECT_TRUE(list->IptalEdilenMiktarEkle1->isVisible());
    EXPECT_FALSE(list->IsEmriOlustur1->isVisible());
}

// Space ticks the current request; its quantity keeps the firm's number
// format once the row holds the tick.
TEST_P(RequestWindows, ATickedRequestKeepsItsQuantityFormat)
{
    Tftalepyonetim *list = openList();
    ASSERT_TRUE(list);
    QTableView *view = list->cxGrid1->view(*list->cxGrid1->level());
    ASSERT_TRUE(view);
    int quantity = -1;
    // The column is looked up by the title the user sees. The index stays at -1 if no title
    // matches, which the assertion below catches.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->model()->headerData(c, Qt::Horizontal).toString() == u"Miktar"_s)
            quantity = c;
    ASSERT_GE(quantity, 0);
    const QString before = view->model()->index(0, quantity).data().toString();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(list->cxGrid1->level()->dataset().fieldByName(u"SEC"_s).asString(), u"E"_s);
    // The view is asked for again after the tick, so the comparison reads what the grid shows now.
    view = list->cxGrid1->view(*list->cxGrid1->level());
    EXPECT_EQ(view->model()->index(0, quantity).data().toString(), before);
    // Guards the comparison above: two equal texts without any format would pass it too. The
    // quantity 10 with two decimals must contain the decimal comma, as in "10,00".
    EXPECT_TRUE(before.contains(u','));
}

// "Talep Girişi" opens a new entry; its three lines are saved as three
// requests of one tracking number, and its close reads the list again.
TEST_P(RequestWindows, TheEntryFromTheListSavesItsLinesAndRefreshesTheList)
{
    Tftalepyonetim *list = openList();
    ASSERT_TRUE(list);
    list->TalepGirisi->trigger();
    Tftalepgiris *entry = window<Tftalepgiris>();
    ASSERT_TRUE(entry);
    const QDateTime day = platform::civilDateTime(session().Bugun);
    // The same stock is entered twice on purpose of the count below: the two VIDA lines must stay
    // separate requests, giving three rows and not two.
    for (const char *stock : {"VIDA", "SOMUN", "VIDA"})
        entry->SatirEkleTalep(day, u"C1"_s, QString::fromUtf8(stock), u"ADET"_s, 2, day);
    // The current row is the last one added, VIDA, and its name has been filled in although only
    // the code was passed.
    EXPECT_EQ(entry->entry().talep.fieldByName(u"STOKADI"_s).asString(), u"Vida"_s);
    ASSERT_TRUE(run([&] { entry->btnpostClick(); })) << qPrintable(messages.lastText());
    EXPECT_EQ(db().scalar(u"SELECT COUNT(DISTINCT TAKIPREFNO) FROM TALEP WHERE REFNO > 2"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TALEP WHERE REFNO > 2 AND KODU = 'C1'"_s).toInt(), 3);
    // Before the close the list still stands at its earlier reading; afterwards it counts the 2
    // seeded requests and the 3 new ones.
    entry->close();
    EXPECT_EQ(list->lblKayitSayisi->text(), u"Kayıt Sayısı : 5"_s);
}

// The approval state shows as its icon alone: the session's images 85
// ("Onaylandı"), 87 ("Öneri") and 86 ("Onaylanmadı"), a round mark while no
// icon set is installed; a column's title dropped on the group-by box
// groups the list by it.
TEST_P(RequestWindows, TheApprovalStatesShowAsTheirIconsAndTheListGroupsByAColumn)
{
    // Each image gets a hue of its own, i * 4, at most 89 * 4 = 356 and so within the valid range
    // below 360. Images 85, 86 and 87 have hues 340, 344 and 348, so an icon taken from a
    // neighbouring position is noticed.
    QList<QImage> set;
    for (int i = 0; i < 90; ++i) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(i * 4, 255, 255));
        set << image;
    }
    // These three are closed (KAPALI 'E') while the seeded ones are not, so the Closed filter
    // lists exactly one request for each state.
    for (const auto &[key, state] : {std::pair{3, "Onaylandı"}, {4, "Öneri"}, {5, "Onaylanmadı"}})
        db().exec(u"INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, STOKKOD, MIKTAR, BIRIM, TALEPONAY, KAPALI) "
                  "VALUES (:R, 'T2', :D, 'C1', 'SOMUN', 5, 'ADET', :S, 'E')"_s,
                  {{u"R"_s, double(key)},
                   {u"D"_s, platform::civilDateTime(QDate(2024, 4, key))},
                   {u"S"_s, QString::fromUtf8(state)}});
    const std::map<QString, int> images{{u"Onaylandı"_s, 85}, {u"Öneri"_s, 87}, {u"Onaylanmadı"_s, 86}};
    // An empty list of expected images means that some icon must be there, whatever it looks like.
    // A failed ASSERT leaves only this lambda, not the test that calls it.
    const auto expectStates = [&](Tftalepyonetim &list, const QList<QImage> &expected) {
        framework::GridLevel &level = *list.cxGrid1->level();
        const int column = level.findColumn(u"TALEPONAY"_s);
        ASSERT_GE(column, 0);
        QAbstractItemModel *model = list.cxGrid1->view(level)->model();
        ASSERT_EQ(model->rowCount(), 3);
        const platform::Dataset &rows = list.list().taleplist();
        for (int row = 0; row < 3; ++row) {
            const QString state = rows.valueAt(row + 1, rows.fieldByName(u"TALEPONAY"_s).index()).toString();
            const QModelIndex cell = model->index(row, column);
            EXPECT_TRUE(cell.data(Qt::DisplayRole).toString().isEmpty()) << qPrintable(state);
            // Asked for at 24 by 24, the size of the installed images, so the middle pixel can be
            // compared without scaling.
            const QImage shown = cell.data(Qt::DecorationRole).value<QIcon>().pixmap(24, 24).toImage();
            ASSERT_FALSE(shown.isNull()) << qPrintable(state);
            if (!expected.isEmpty()) {
                EXPECT_EQ(shown.pixelColor(12, 12), expected.at(images.at(state)).pixelColor(12, 12)) << qPrintable(state);
            }
        }
    };
    {
        Tftalepyonetim *list = openList();
        ASSERT_TRUE(list);
        list->setFilter(orders::requests::RequestFilter::Closed);
        expectStates(*list, {});
        // Deleted at once, so that window() cannot return this list when the next one is opened.
        delete list;
    }
    // The images are installed before the second list is opened, which must then show them in
    // place of the round marks.
    session().slot<framework::Skin>().pngResim24 = set;
    Tftalepyonetim *list = openList();
    ASSERT_TRUE(list);
    list->setFilter(orders::requests::RequestFilter::Closed);
    expectStates(*list, set);
    list->show();
    vexa::testing::saveScreenshot(*list, u"request-list-states"_s);

    framework::GridLevel &level = *list->cxGrid1->level();
    const int stock = level.findColumn(u"STOKKOD"_s);
    ASSERT_GE(stock, 0);
    std::unique_ptr<QMimeData> title(framework::GroupByBox::columnData(stock));
    ASSERT_TRUE(list->groupBox->drop(*title));
    QApplication::processEvents();
    EXPECT_EQ(level.groupColumn(), stock);
    // All three closed requests are for SOMUN, so grouping by stock code gives a single group
    // bearing that text.
    ASSERT_EQ(level.groups().size(), 1u);
    EXPECT_EQ(level.groups().front().text, u"SOMUN"_s);
}

VEXA_INSTANTIATE_BACKENDS(RequestWindows);

} // namespace
