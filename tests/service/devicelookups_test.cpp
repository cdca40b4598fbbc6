/*
 * Checks the device lookups that the service module puts into the session's registry: the nested
 * device list, the warning about broken links, the row colour of the account view and the rules
 * for a typed device. SetUp() registers the module first and then fills TEKNIKT with seven
 * devices, and the expected values in the tests rest on those rows. The tests reach the lookups in
 * three ways: by building a LookupList directly, through launch() with a real window, or by taking
 * the exit rules out of the registry and running their SQL.
 */
#include "service/servicemodule.h"

#include "framework/grid/datagrid.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/lookupexitrules.h"
#include "framework/lookups/lookuplist.h"
#include "framework/skin/skin.h"
#include "service/servicemessages.h"

#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "tests/framework/lookuptest.h"

#include <QImage>
#include <QTableView>
#include <gtest/gtest.h>

using namespace vexa;
using framework::LookupList;

namespace {

/// The service module's device lookups over devices of two accounts:
///   C1: D1, D2 under D1, D4 under D2 (a sub-device's sub-device), D5 under
///       a device that does not exist;
///   C2: D3, D6 under D3, and D7 in state "P".
class DeviceLookups : public vexa::testing::LookupTest
{
protected:
    // A skip in the base SetUp() only leaves that function, so it has to be asked for here before
    // the session and the database are used.
    void SetUp() override
    {
        LookupTest::SetUp();
        if (IsSkipped())
            return;
        service.registerInto(session().registry());
        defineDevices();
        // The arguments are device, account, parent device and serial number, with an optional
        // state at the end. An empty parent makes a top-level device.
        device(QStringLiteral("D1"), QStringLiteral("C1"), QString(), QStringLiteral("S-1"));
        device(QStringLiteral("D2"), QStringLiteral("C1"), QStringLiteral("D1"), QStringLiteral("S-2"));
        device(QStringLiteral("D3"), QStringLiteral("C2"), QString(), QStringLiteral("S-3"));
        device(QStringLiteral("D4"), QStringLiteral("C1"), QStringLiteral("D2"), QStringLiteral("S-4"));
        device(QStringLiteral("D5"), QStringLiteral("C1"), QStringLiteral("YOK"), QStringLiteral("S-5"));
        device(QStringLiteral("D6"), QStringLiteral("C2"), QStringLiteral("D3"), QStringLiteral("S-6"));
        device(QStringLiteral("D7"), QStringLiteral("C2"), QString(), QStringLiteral("S-7"), QStringLiteral("P"));
        design(QStringLiteral("L_TEKNIKT"), QStringLiteral("Cihazlar"),
               {{QStringLiteral("SISNO"), QStringLiteral("Cihaz")},
                {QStringLiteral("SERINO"), QStringLiteral("Seri No")},
                {QStringLiteral("KODU"), QStringLiteral("Cari")}});
    }

    // The filter takes :KODU from the header record, which is filled only once: a second call with
    // another account would still list the first one. The request points at the header, so it is a
    // fixture member and outlives the lists.
    framework::LookupRequest devicesOf(const QString &account)
    {
        if (!header.isActive())
            fillRecord(header, {{QStringLiteral("KODU"), account}});
        // The two return fields set the order of the result, account before device, as in {"C1",
        // "D2"}.
        framework::LookupRequest r = request(QStringLiteral("TEKNIKT"), QStringLiteral("KODU;SISNO"));
        r.filter = QStringLiteral("KODU=:KODU");
        r.order = QStringLiteral("SISNO");
        r.dataset = &header;
        return r;
    }

    service::ServiceModule service;
    platform::MemoryDataset header;
};

TEST_P(DeviceLookups, TopLevelDevicesShowTheirAccountsSubDevicesBeneathThem)
{
    LookupList list(session(), devicesOf(QStringLiteral("C1")), db());
    EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), QStringList({"D1"}));
    ASSERT_NE(list.subRows(), nullptr);
    const QString subSql = list.subRows()->sql();
    // The text stops at the colon because the parameter's name is not part of what is checked.
    // USTSISNO is selected although the list's design does not name it.
    EXPECT_TRUE(subSql.startsWith(QStringLiteral("select SISNO,SERINO,KODU,USTSISNO from TEKNIKT\n"
                                                 "where (COALESCE(USTSISNO,'')<>'') AND (KODU = :")))
        << qPrintable(subSql);
    EXPECT_TRUE(subSql.endsWith(QStringLiteral("\norder by USTSISNO,SISNO"))) << qPrintable(subSql);
    // Sorted by parent first: D1, D2 and YOK are the parents of D2, D4 and D5, which gives this
    // order.
    EXPECT_EQ(values(*list.subRows(), QStringLiteral("SISNO")), QStringList({"D2", "D4", "D5"}));
    ASSERT_NE(list.subLevel(), nullptr);
    // Records count from 1 within the sub rows. All three were read, but only record 1 has D1 as
    // its parent; D4 hangs under D2 and D5 under YOK, neither of which is a row of the main list.
    EXPECT_EQ(list.subLevel()->records(), std::vector<int>({1})) << "D1's sub-device D2";

    // The choice follows the level focused last, so focusing D1 afterwards takes the choice back
    // from D2.
    list.subLevel()->focusRecord(1);
    EXPECT_EQ(list.chosen(), QStringList({"C1", "D2"})) << "a focused sub-device is chosen";
    list.level().focusRecord(1);
    EXPECT_EQ(list.chosen(), QStringList({"C1", "D1"}));
}

TEST_P(DeviceLookups, BrokenDeviceLinksWarnOnceBeforeTheListShows)
{
    struct Case
    {
        const char *account; ///< nullptr: no filter
        bool warned;
    };
    // C1 holds both kinds of bad link, D4 two levels down and D5 without a parent row, yet one
    // message is expected. C2 has only D6 directly under D3. Without a filter the devices of C1
    // are included, so the warning comes again.
    for (const Case c : {Case{"C1", true}, Case{"C2", false}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.account ? c.account : "all");
        framework::LookupRequest r = request(QStringLiteral("TEKNIKT"), QStringLiteral("SISNO"));
        // Declared before the list because the request keeps its address.
        platform::MemoryDataset record;
        if (c.account) {
            fillRecord(record, {{QStringLiteral("KODU"), QLatin1String(c.account)}});
            r.filter = QStringLiteral("KODU=:KODU");
            r.dataset = &record;
        }
        messages.clear();
        LookupList list(session(), r, db());
        list.beforeShow();
        EXPECT_EQ(messages.shown().size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(messages.lastText(), service::messages::BrokenSystemLinks);
        }
    }

    // Through the launcher: the warning comes once, and the list still shows.
    messages.clear();
    // The callback runs while the window is open, so a count of 1 there shows that the warning
    // came earlier. The same count after accept() shows that closing adds no second one.
    const framework::LookupResult chosen = launch(devicesOf(QStringLiteral("C1")), [&](framework::Tfu4list &form) {
        EXPECT_EQ(messages.shown().size(), 1);
        form.accept();
    });
    EXPECT_EQ(chosen, QStringList({"C1", "D1"}));
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_P(DeviceLookups, OnlyTheDeviceParameterChoosesTheOlderDeviceList)
{
    setParameter(QStringLiteral("U4LISTTIP"), QStringLiteral("Standart"));
    const framework::LookupResult chosen =
        launch(devicesOf(QStringLiteral("C1")), [](framework::Tfu4list &form) { form.reject(); });
    // Rejecting the window gives no result at all, which differs from an empty list of values.
    EXPECT_EQ(chosen, std::nullopt);
}

TEST_P(DeviceLookups, AccountViewRowsFlaggedZeroTakeTheHighlightColour)
{
    // Pure green reads the same whether the number is taken as RGB or BGR, so the expected colour
    // does not depend on the byte order.
    session().slot<framework::Skin>().OzelRenk3 = 0x00FF00;
    design(QStringLiteral("L_TEKNIKT_VIEW"), QString(),
           {{QStringLiteral("SISNO"), QStringLiteral("Cihaz")}, {QStringLiteral("XCHZ"), QStringLiteral("X")}});
    LookupList flagged(session(), request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO")), db());
    ASSERT_TRUE(flagged.hasRowColours());
    const QStringList devices = values(flagged.rows(), QStringLiteral("SISNO"));
    // The painting checks below take the last row as the flagged one and the row above it as a
    // plain one, so D7 must really come last.
    ASSERT_EQ(devices.last(), QStringLiteral("D7"));
    for (int recNo = 1; recNo <= devices.size(); ++recNo) {
        SCOPED_TRACE(devices[recNo - 1].toStdString());
        // A default QColor is invalid and stands for a row without a colour of its own.
        const QColor expected = devices[recNo - 1] == QLatin1String("D7") ? QColor(0, 255, 0) : QColor();
        EXPECT_EQ(flagged.rowColour(flagged.level(), recNo), expected);
    }

    // The window paints the flagged row's cells so.
    framework::Tfu4list form(session(), flagged);
    form.show();
    QTableView *view = form.TmpGrid->view(flagged.level());
    ASSERT_NE(view, nullptr);
    // Record numbers start at 1 but model rows at 0: with seven devices D7 is record 7 and row 6.
    const QRect cell = view->visualRect(view->model()->index(int(devices.size()) - 1, 1));
    const QImage painted = view->viewport()->grab().toImage();
    // The point lies just inside the right edge at half height, in the coordinates of the viewport
    // that was grabbed. One cell height further up is the row of D6, which must not be green.
    EXPECT_EQ(painted.pixelColor(cell.right() - 2, cell.center().y()), QColor(0, 255, 0));
    EXPECT_NE(painted.pixelColor(cell.right() - 2, cell.center().y() - cell.height()), QColor(0, 255, 0));

    // A list whose columns leave XCHZ out has nothing to tell by.
    design(QStringLiteral("L_ESKICIHAZ"), QString(), {{QStringLiteral("SISNO"), QStringLiteral("Cihaz")}});
    framework::LookupRequest r = request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO"));
    r.listCode = QStringLiteral("L_ESKICIHAZ");
    LookupList plain(session(), r, db());
    // Moves to D7, the row that was coloured above, so that recNo() names it. The missing colour
    // then comes from the missing column and not from another row.
    ASSERT_TRUE(plain.rows().locate(QStringLiteral("SISNO"), QStringLiteral("D7")));
    EXPECT_FALSE(plain.rowColour(plain.level(), plain.rows().recNo()).isValid());
}

TEST_P(DeviceLookups, ATypedDeviceCountsTheRecordsOwnDeviceAndStartsFromItsAccount)
{
    const auto &exits = session().registry().part<framework::LookupExitRules>();
    // The source is registered under the view's name but counts in the table TEKNIKT itself.
    const framework::ExitCountSource *source = exits.countSource(QStringLiteral("TEKNIKT_VIEW"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->table, QStringLiteral("TEKNIKT"));

    // A ticket of account C2 whose device D1 still belongs to C1.
    platform::MemoryDataset ticket;
    fillRecord(ticket, {{QStringLiteral("KODU"), QStringLiteral("C2")}, {QStringLiteral("SISNO"), QStringLiteral("D1")}});
    const platform::SqlCondition from = source->from(ticket);
    // The ticket's values must travel as parameters and not stand in the SQL text.
    EXPECT_FALSE(from.sql().contains(QLatin1String("'C2'")) || from.sql().contains(QLatin1String("'D1'")));
    struct Case
    {
        const char *kodu;
        const char *sisno;
        int count;
    };
    // The ticket holds C2 and D1. C2/D1 counts although TEKNIKT has D1 under C1, because it is the
    // ticket's own device; C1/D1 and C2/D3 are found as stored. D2 belongs to C1 and is not on the
    // ticket, so C2/D2 gives 0.
    for (const Case c : {Case{"C2", "D1", 1}, Case{"C1", "D1", 1}, Case{"C2", "D3", 1}, Case{"C2", "D2", 0}}) {
        SCOPED_TRACE(std::string(c.kodu) + "/" + c.sisno);
        const platform::SqlCondition counted = platform::SqlCondition::equals(QStringLiteral("XXX.KODU"), QLatin1String(c.kodu))
            && platform::SqlCondition::equals(QStringLiteral("XXX.SISNO"), QLatin1String(c.sisno));
        // The statement joins both conditions, so it needs the parameters of both. The XXX used in
        // the count has to be the alias that from.sql() gives its source.
        platform::SqlParams params = from.params();
        params += counted.params();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from.sql() + counted.where(), params).toInt(), c.count);
    }

    defineTable(QStringLiteral("KART"),
                {{QStringLiteral("KODU"), QLatin1Char('V'), 20}, {QStringLiteral("ADRES"), QLatin1Char('V'), 50},
                 {QStringLiteral("SEMT"), QLatin1Char('V'), 20}, {QStringLiteral("ILCE"), QLatin1Char('V'), 20},
                 {QStringLiteral("SEHIR"), QLatin1Char('V'), 20}, {QStringLiteral("TELEFON"), QLatin1Char('V'), 20},
                 {QStringLiteral("BOLGEKOD"), QLatin1Char('V'), 10}},
                {QStringLiteral("KODU")});
    db().exec(QStringLiteral("INSERT INTO KART (KODU, ADRES, SEMT, ILCE, SEHIR, TELEFON, BOLGEKOD) "
                             "VALUES ('C2', 'Cumhuriyet Cad. 5', 'Kızılay', 'Çankaya', 'ANKARA', '3124440000', 'IC')"));
    const framework::LookupExitRules::Defaults *defaults = exits.defaults(QStringLiteral("TEKNIKT"));
    ASSERT_NE(defaults, nullptr);
    const framework::ExitDefault started = (*defaults)(session(), db(), ticket, QStringLiteral("D9"));
    // The account comes from the ticket and the device from the typed D9, not the ticket's D1.
    // After them follow ADRES, SEMT, SEHIR, TELEFON and BOLGEKOD of the card, an empty place, and
    // ILCE. The empty place must stay, since values are told apart only by position.
    EXPECT_EQ(started.value, QStringLiteral("C2;D9;Cumhuriyet Cad. 5;Kızılay;ANKARA;3124440000;IC;;Çankaya"));
    EXPECT_EQ(started.missing, QString());

    platform::MemoryDataset noAccount;
    // A single blank counts as no account, so the start is refused with a message.
    fillRecord(noAccount, {{QStringLiteral("KODU"), QStringLiteral(" ")}, {QStringLiteral("SISNO"), QStringLiteral("D1")}});
    const framework::ExitDefault refused = (*defaults)(session(), db(), noAccount, QStringLiteral("D9"));
    EXPECT_EQ(refused.missing, QStringLiteral("Cari Kodu Girilmemiş"));
}

VEXA_INSTANTIATE_BACKENDS(DeviceLookups);

} // namespace
