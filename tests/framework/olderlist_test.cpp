/*
 * Checks the older lookup list at three levels: OlderLookupList, which builds the query and keeps
 * the current row, Tfu4listold, the window over it, and ListedenSecEski, which opens that window
 * and returns the chosen values. A request names the table and the columns to return, and a stored
 * design supplies the title, the shown columns and the search fields. The list orders its rows by
 * the current search field, and moving in the grid or typing changes the row that chosen() reads.
 * The window works on a list it is given, so the list is created first and outlives it. Every test
 * runs once per database backend.
 */
#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookuptables.h"
#include "framework/lookups/olderlist.h"
#include "framework/lookups/olderlookuplist.h"
#include "framework/lookups/tfu4listold.h"

#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "tests/framework/lookuptest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vexa;
using framework::OlderLookupList;
using framework::Tfu4listold;

namespace {

class OlderList : public vexa::testing::LookupTest
{
protected:
    /// Branches ORNSUBE (key SUBEKODU) in the design "Şubeler": name and
    /// city shown, the key and the note only selected or not at all. In
    /// name order: Ankara, Bursa, Ceyhan, İzmir, the same on both servers.
    void branches()
    {
        defineTable(QStringLiteral("ORNSUBE"),
                    {{QStringLiteral("SUBEKODU"), QLatin1Char('V'), 10},
                     {QStringLiteral("ADI"), QLatin1Char('V'), 40},
                     {QStringLiteral("SEHIR"), QLatin1Char('V'), 20},
                     {QStringLiteral("NOTU"), QLatin1Char('V'), 40}},
                    {QStringLiteral("SUBEKODU")});
        // The rows go in as S3, S1, S4, S2, which is neither key, name nor city order, so a sorted
        // result can only come from the query. Ceyhan lies in Adana, which makes the order by city
        // differ from the order by name.
        for (const auto &[kod, adi, sehir] : {std::tuple{"S3", "Bursa", "Bursa"}, {"S1", "İzmir", "İzmir"},
                                             {"S4", "Ankara", "Ankara"}, {"S2", "Ceyhan", "Adana"}})
            db().exec(QStringLiteral("INSERT INTO ORNSUBE (SUBEKODU, ADI, SEHIR, NOTU) VALUES (:K, :A, :S, 'not')"),
                      {{QStringLiteral("K"), QString::fromUtf8(kod)},
                       {QStringLiteral("A"), QString::fromUtf8(adi)},
                       {QStringLiteral("S"), QString::fromUtf8(sehir)}});
        design(QStringLiteral("L_ORNSUBE"), QStringLiteral("Şubeler"),
               {{QStringLiteral("SEHIR"), QStringLiteral("Şehir")}, {QStringLiteral("ADI"), QStringLiteral("Şube")}});
    }

    // Reads the shown columns from left to right, so it also reveals which search field leads the
    // grid.
    static QStringList fields(const framework::GridLevel &level)
    {
        QStringList names;
        for (int c = 0; c < level.columnCount(); ++c)
            names << level.column(c).fieldName;
        return names;
    }

    /// Runs the older list's launcher and `whileOpen` on its window once it
    /// is up; a window still open after five seconds is closed, failing the test.
    framework::LookupResult launchOld(const framework::LookupRequest &r,
                                      const std::function<void(Tfu4listold &)> &whileOpen)
    {
        // The launcher blocks in the window's own event loop, so the test can act only through
        // timers. Without this one, a window that nobody closes would hang the whole run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the list was still open";
            if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                open->reject();
        });
        guard.start(5000);
        // Queued before the launcher is called and run by the event loop of the open window. The
        // references captured stay valid because the launcher has not returned by then. A failed
        // assertion leaves only this lambda, and the guard then closes whatever is open.
        QTimer::singleShot(0, qApp, [&] {
            auto *form = dynamic_cast<Tfu4listold *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr) << "no list open";
            whileOpen(*form);
        });
        return framework::ListedenSecEski(session(), r, db());
    }
};

TEST_P(OlderList, ReadsTheFilterWithoutWhereOneAndOrdersByTheSearchColumn)
{
    branches();
    platform::MemoryDataset record;
    fillRecord(record, {{QStringLiteral("NOTU"), QStringLiteral("not")}});
    framework::LookupRequest r = request(QStringLiteral("ORNSUBE"), QStringLiteral("SUBEKODU"));
    // The value for :NOTU comes from the record's field of the same name. All four branches have
    // the note "not", so it is the condition on the keys that leaves out S4.
    r.filter = QStringLiteral("NOTU=:NOTU");
    r.condition = platform::SqlCondition::in(QStringLiteral("SUBEKODU"), {QStringLiteral("S1"), QStringLiteral("S2"),
                                                                          QStringLiteral("S3")});
    r.dataset = &record;
    r.caption = QStringLiteral("Seçiniz");
    OlderLookupList list(session(), r, db());
    EXPECT_EQ(list.caption(), QStringLiteral("Şubeler")) << "the design's title replaces the caption asked for";
    // The key is selected ahead of the design's columns although the design does not show it.
    EXPECT_TRUE(list.rows().sql().startsWith(QStringLiteral("select SUBEKODU,SEHIR,ADI from ORNSUBE WHERE (")));
    EXPECT_FALSE(list.rows().sql().contains(QStringLiteral("1=1")));
    // The design's first column, SEHIR, is the search field at the start, so the rows come ordered
    // by city.
    EXPECT_EQ(values(list.rows(), QStringLiteral("SEHIR")), QStringList({"Adana", "Bursa", "İzmir"}));
    EXPECT_EQ(list.searchCaptions(), QStringList({"Şehir", "Şube"}));

    // Another search field leads the grid and orders the rows.
    list.chooseSearchField(1);
    EXPECT_EQ(fields(list.level()), QStringList({"ADI", "SEHIR"}));
    EXPECT_TRUE(list.rows().sql().endsWith(QStringLiteral(" order by ADI")));
    EXPECT_EQ(values(list.rows(), QStringLiteral("ADI")), QStringList({"Bursa", "Ceyhan", "İzmir"}));

    // Typing finds the first row beginning with the text, by Turkish case.
    const struct Case {
        const char *typed;
        bool found;
        const char *at;
    } cases[] = {{"ce", true, "Ceyhan"}, {"iz", true, "İzmir"}, {"IZ", false, "İzmir"}, {"", true, "Bursa"},
                 {"x", false, "Bursa"}};
    for (const Case &c : cases) {
        EXPECT_EQ(list.locate(QString::fromUtf8(c.typed)), c.found) << c.typed;
        EXPECT_EQ(list.rows().fieldByName(QStringLiteral("ADI")).asString(), QString::fromUtf8(c.at)) << c.typed;
    }
}

TEST_P(OlderList, ReturnsAnyColumnOfItsQueryAndNamesOneItLacks)
{
    branches();
    // The empty name between the two semicolons keeps its place and returns an empty string, so
    // the values still line up with the names asked for.
    OlderLookupList list(session(), request(QStringLiteral("ORNSUBE"), QStringLiteral("SUBEKODU;;ADI")), db());
    EXPECT_EQ(fields(list.level()), QStringList({"SEHIR", "ADI"})) << "the key is selected, not shown";
    // The last row by city is İzmir, which is S1.
    list.rows().last();
    EXPECT_EQ(list.chosen(), QStringList({"S1", "", "İzmir"}));

    framework::LookupRequest selected = request(QStringLiteral("ORNSUBE"), QStringLiteral("NOTU"));
    selected.selectText = QStringLiteral("select SEHIR, NOTU from ORNSUBE where SUBEKODU = 'S2'");
    OlderLookupList own(session(), selected, db());
    EXPECT_EQ(own.chosen(), QStringList({"not"})) << "a select text's column the design does not show";

    try {
        // NOTU exists in the table but is neither its key nor a column of the design, so the query
        // does not contain it. The constructor itself must throw, and the message must name the
        // column.
        OlderLookupList lacking(session(), request(QStringLiteral("ORNSUBE"), QStringLiteral("ADI;NOTU")), db());
        ADD_FAILURE() << "the list opened";
    } catch (const platform::UserError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("NOTU"))) << qPrintable(e.text());
    }
}

TEST_P(OlderList, AUserSeesOnlyTheRowsOfTheAuthorisationCodesHeldInEveryTableThatHasThem)
{
    const QList<std::pair<QString, QString>> tables{
        {QStringLiteral("KART"), QStringLiteral("KODU")},
        {QStringLiteral("STOK"), QStringLiteral("STOKKOD")},
        {QStringLiteral("PERS"), QStringLiteral("PKODU")},
        {QStringLiteral("TSTYETKI"), QStringLiteral("NO")},
    };
    // The firm's own tables as shipped; the others made for the test.
    for (const auto &[table, key] : tables) {
        if (!db().dialect().tableExists(db(), table))
            defineTable(table, {{key, QLatin1Char('V'), 20}, {QStringLiteral("YETKIKODU"), QLatin1Char('V'), 20}}, {key});
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, YETKIKODU) VALUES (:K, :Y)").arg(table, key);
        // The empty string and the null QVariant are separate cases: a row without an
        // authorisation code may be stored either way, and both must stay visible to everyone.
        const QList<std::pair<QString, QVariant>> rows{
            {QStringLiteral("R1"), QStringLiteral("")},
            {QStringLiteral("R2"), QStringLiteral("A")},
            {QStringLiteral("R3"), QStringLiteral("B")},
            {QStringLiteral("R4"), QVariant()}};
        for (const auto &[k, y] : rows)
            db().exec(insert, {{QStringLiteral("K"), k}, {QStringLiteral("Y"), y}});
    }
    // User 7 holds only code A, so R3 with code B is the one row that must disappear.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'A')"));
    // Declared outside the loop because each administrator's list uses this session and its
    // connection.
    const std::unique_ptr<core::Session> administrator = newSession(QStringLiteral("99"));
    for (const auto &[table, key] : tables) {
        SCOPED_TRACE(table.toStdString());
        OlderLookupList list(session(), request(table, key), db());
        EXPECT_EQ(values(list.rows(), key), QStringList({"R1", "R2", "R4"}));
        OlderLookupList all(*administrator, request(table, key), administrator->DBConn);
        EXPECT_EQ(values(all.rows(), key), QStringList({"R1", "R2", "R3", "R4"}));
    }
}

TEST_P(OlderList, ACodeListTakesItsGroupsCaptionAndItsOwnDesignWhateverListCodeIsGiven)
{
    // The shipped catalogue has the group; the test gives it a caption of its own.
    db().exec(QStringLiteral("DELETE FROM YOKOD WHERE FALAN = 'AKTIVITE'"));
    db().exec(QStringLiteral("INSERT INTO YOKOD (FALAN, ACIKLAMA) VALUES ('AKTIVITE', 'Aktivite Kodları')"));
    // TAMAM belongs to another group and must be kept out by the filter. ZIYARET is inserted
    // before ARAMA, so the expected order has to come from sorting.
    for (const auto &[falan, okod] : {std::pair{"AKTIVITE", "ZIYARET"}, {"AKTIVITE", "ARAMA"}, {"SER_SONUC", "TAMAM"}})
        db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES (:F, :O, :O)"),
                  {{QStringLiteral("F"), QString::fromUtf8(falan)}, {QStringLiteral("O"), QString::fromUtf8(okod)}});
    design(QStringLiteral("L_OKOD"), QStringLiteral("Özel Kodlar"), {{QStringLiteral("OKOD"), QStringLiteral("Kod")}});
    design(QStringLiteral("L_BASKA"), QStringLiteral("Başka Liste"),
           {{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});

    framework::LookupRequest r = request(QStringLiteral("OKOD"), QStringLiteral("OKOD"));
    r.filter = QStringLiteral("FALAN='AKTIVITE'");
    // This other design would show the caption "Açıklama". Getting "Kod" instead proves that
    // L_OKOD was used, while the title comes from the group's row in YOKOD and not from the
    // design's "Özel Kodlar".
    r.listCode = QStringLiteral("L_BASKA");
    OlderLookupList list(session(), r, db());
    EXPECT_EQ(list.caption(), QStringLiteral("Aktivite Kodları"));
    EXPECT_EQ(list.searchCaptions(), QStringList({"Kod"}));
    EXPECT_EQ(values(list.rows(), QStringLiteral("OKOD")), QStringList({"ARAMA", "ZIYARET"}));
}

TEST_P(OlderList, TheWindowSearchesMovesAndConfirmsFromTheSearchBox)
{
    branches();
    std::vector<QString> balances;
    // The callback notes the table and the key of the row current at the time of the call, which
    // lets the test see which row the right click chose.
    session().registry().part<framework::LookupTables>().registerBalanceWindow(
        QStringLiteral("ORNSUBE"), [&](core::Session &, const QString &table, const platform::QueryDataset &rows) {
            balances.push_back(table + QLatin1Char(':') + rows.fieldByName(QStringLiteral("SUBEKODU")).asString());
        });
    OlderLookupList list(session(), request(QStringLiteral("ORNSUBE"), QStringLiteral("SUBEKODU")), db());
    Tfu4listold form(session(), list);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Şubeler"));
    EXPECT_EQ(form.size(), QSize(684, 426));
    EXPECT_EQ(form.tbTamam->text(), QStringLiteral("    Tamam    "));
    form.show();
    // Cell positions and key events need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableView *view = form.tmpgrid->view(list.level());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->itemDelegateForColumn(0), nullptr) << "the search column has its colour";
    EXPECT_EQ(view->itemDelegateForColumn(1), nullptr);

    // The rows are in city order here: S2 Adana, S4 Ankara, S3 Bursa, S1 İzmir. "bu" therefore
    // lands on S3, and Down leads to S1.
    form.setSearchText(QStringLiteral("bu"));
    EXPECT_EQ(list.chosen(), QStringList({"S3"}));
    QTest::keyClick(form.aramatext, Qt::Key_Down);
    EXPECT_EQ(list.chosen(), QStringList({"S1"})) << "Down in the search box moves the grid's row";
    // The focus must stay in the search box, so that the user can go on typing after moving the
    // row.
    EXPECT_EQ(form.focusWidget(), form.aramatext);
    QTest::keyClick(form.aramatext, Qt::Key_Up);
    EXPECT_EQ(list.chosen(), QStringList({"S3"}));

    // The search field list: the name leads now, in name order.
    QTest::keyClick(form.indfields, Qt::Key_Down);
    EXPECT_EQ(list.searchField(), QStringLiteral("ADI"));
    EXPECT_EQ(form.tmpgrid->view(list.level())->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Şube"));
    EXPECT_EQ(form.aramatext->text(), QString());
    // Changing the search field empties the search text and starts at the first row in the new
    // order, Ankara.
    EXPECT_EQ(list.chosen(), QStringList({"S4"}));

    // Fetched again after the columns were rearranged. Row 1 in name order is Bursa, S3, while the
    // current row is still S4, so the right click has to move the row before the balance callback
    // reads it.
    view = form.tmpgrid->view(list.level());
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell.center());
    EXPECT_EQ(balances, std::vector<QString>{QStringLiteral("ORNSUBE:S3")}) << "the right button's release";

    QTest::keyClick(form.aramatext, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_P(OlderList, TheLauncherReturnsTheConfirmedRowAndNothingOnCancel)
{
    branches();
    framework::LookupRequest r = request(QStringLiteral("ORNSUBE"), QStringLiteral("SUBEKODU;ADI"));
    // The search text places the row before the user does anything, so confirming at once returns
    // İzmir.
    r.searchText = QStringLiteral("iz");
    // No design is stored under this list code in the test, and the list must open all the same.
    r.listCode = QStringLiteral("L_YOK");
    EXPECT_EQ(launchOld(r, [](Tfu4listold &form) { form.tbTamam->click(); }), QStringList({"S1", "İzmir"}));
    // Cancelling gives nullopt, which a caller can tell apart from a chosen row whose values are
    // empty.
    EXPECT_EQ(launchOld(r, [](Tfu4listold &form) { QTest::keyClick(form.aramatext, Qt::Key_Escape); }), std::nullopt);
    EXPECT_EQ(launchOld(r, [](Tfu4listold &form) { form.tbCikis->click(); }), std::nullopt);

    framework::LookupRequest blank = request(QStringLiteral(" "), QStringLiteral("KODU"));
    // Called directly, without the helper's timers, so a blank table name must make the launcher
    // return by itself instead of waiting in a window.
    EXPECT_EQ(framework::ListedenSecEski(session(), blank, db()), std::nullopt);
}

VEXA_INSTANTIATE_BACKENDS(OlderList);

} // namespace
