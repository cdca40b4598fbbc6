/*
 * Checks the list a user picks a code from: the statement it builds, the rows it shows, how typed
 * text searches them, and the values it returns as chosen. Most tests describe a lookup in a
 * request, open a LookupList on it and compare its SQL and rows with fixed expectations. The
 * columns come from a stored design named after the table with an L_ prefix, or from the table
 * itself when there is none. The last test goes through the launcher functions instead, where a
 * table can have a lookup of its own.
 */
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuplist.h"
#include "framework/lookups/lookuptables.h"

#include "core/registry/registry.h"
#include "platform/data/querydataset.h"
#include "platform/usererror.h"
#include "tests/framework/lookuptest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::LookupList;
using framework::SearchRequest;
using framework::SearchScope;

namespace {

class LookupLists : public vexa::testing::LookupTest
{
protected:
    /// Devices of accounts C1 and C2, in serial-number order SN4 (A5_B), SN1
    /// (A5%B), SN3 (A50B) for C1 (punctuation sorts before the digits) and
    /// SN2 for C2.
    void devicesOfTwoAccounts()
    {
        defineDevices();
        // The serial numbers differ in their third character only, and two of them use % and _
        // there, the wildcards of SQL LIKE, so a search that fails to take them literally returns
        // too many rows.
        device(QStringLiteral("SN1"), QStringLiteral("C1"), QString(), QStringLiteral("A5%B"));
        device(QStringLiteral("SN2"), QStringLiteral("C2"), QString(), QStringLiteral("A5%C"));
        device(QStringLiteral("SN3"), QStringLiteral("C1"), QString(), QStringLiteral("A50B"));
        device(QStringLiteral("SN4"), QStringLiteral("C1"), QString(), QStringLiteral("A5_B"));
        design(QStringLiteral("L_TEKNIKT_VIEW"), QStringLiteral("Cihazlar"),
               {{QStringLiteral("SERINO"), QStringLiteral("Seri No")},
                {QStringLiteral("SISNO"), QStringLiteral("Cihaz")},
                {QStringLiteral("KODU"), QStringLiteral("Cari")}});
        // This is the value :KODU in the filter is bound from, which keeps the C2 device SN2 out
        // of the lists.
        fillRecord(header, {{QStringLiteral("KODU"), QStringLiteral("C1")}});
    }

    framework::LookupRequest accountDevices()
    {
        framework::LookupRequest r = request(QStringLiteral("TEKNIKT_VIEW"), QStringLiteral("SISNO"));
        r.filter = QStringLiteral("KODU=:KODU");
        // Differs from the design's first column on purpose: the list is expected to order by
        // SERINO, the column being searched, and not by this.
        r.order = QStringLiteral("SISNO");
        r.dataset = &header;
        return r;
    }

    // Requests carry a pointer to this record, so devicesOfTwoAccounts has to fill it before a
    // list is opened on accountDevices.
    platform::MemoryDataset header;
};

TEST_P(LookupLists, ListOnlyTheRowsOfTheFilterBoundFromTheRecord)
{
    devicesOfTwoAccounts();
    LookupList list(session(), accountDevices(), db());
    EXPECT_EQ(list.designCode(), QStringLiteral("L_TEKNIKT_VIEW"));
    EXPECT_EQ(list.caption(), QStringLiteral("Cihazlar"));
    EXPECT_EQ(list.searchCaptions(), QStringList({"Seri No", "Cihaz", "Cari"}));
    EXPECT_EQ(list.searchFields(), QStringList({"SERINO", "SISNO", "KODU"}));
    // The account is not written into the statement; the filter keeps its parameter name and the
    // value is bound separately.
    EXPECT_EQ(list.rows().sql(),
              QStringLiteral("select SERINO,SISNO,KODU from TEKNIKT_VIEW\nwhere 1=1\nand KODU=:KODU\norder by SERINO"));
    EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), QStringList({"SN4", "SN1", "SN3"}));
    EXPECT_EQ(list.subLevel(), nullptr);
    EXPECT_FALSE(list.level().options().allowEdit);
    // Nothing has been selected yet, so the choice is the key of the first row, SN4 with serial
    // number A5_B.
    EXPECT_EQ(list.chosen(), QStringList({"SN4"}));

    // Another search field moves its column to the front and orders the rows.
    list.chooseSearchField(1);
    // Index 1 counts from zero in the order of the search captions: Seri No, Cihaz, Cari.
    EXPECT_EQ(list.level().column(0).fieldName, QStringLiteral("SISNO"));
    EXPECT_TRUE(list.rows().sql().endsWith(QStringLiteral("\norder by SISNO")));
    EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), QStringList({"SN1", "SN3", "SN4"}));
}

TEST_P(LookupLists, StarredTextReadsTheRowsThatContainItAsTyped)
{
    devicesOfTwoAccounts();
    struct Case
    {
        const char *typed;
        SearchRequest request;
        QStringList rows;
    };
    // Text between two stars narrows the rows: *5%* matches only A5%B, and *a50* finds A50B
    // despite the lower case. With the closing star missing, or nothing between the stars, the
    // request is Incomplete and the rows stay as they were. Text without stars moves within the
    // rows and removes none.
    const Case cases[] = {
        {"*5%*", SearchRequest::Contains, {"SN1"}},
        {"*5_*", SearchRequest::Contains, {"SN4"}},
        {"*a50*", SearchRequest::Contains, {"SN3"}},
        {"*AB", SearchRequest::Incomplete, {"SN4", "SN1", "SN3"}},
        {"**", SearchRequest::Incomplete, {"SN4", "SN1", "SN3"}},
        {"A50", SearchRequest::Locate, {"SN4", "SN1", "SN3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A new list for each case, because a Contains search changes the rows and would narrow
        // what the next case starts from.
        LookupList list(session(), accountDevices(), db());
        EXPECT_EQ(list.search(QString::fromUtf8(c.typed), SearchScope::OneColumn), c.request);
        EXPECT_FALSE(list.rows().sql().contains(QLatin1Char('%'))) << "the pattern is bound";
        EXPECT_EQ(values(list.rows(), QStringLiteral("SISNO")), c.rows);
    }

    LookupList list(session(), accountDevices(), db());
    list.search(QStringLiteral("A50"), SearchScope::OneColumn);
    // A50B is the last of the three rows, so the next search for A5 finds nothing below it and has
    // to continue from the top, at A5_B.
    EXPECT_EQ(list.chosen(), QStringList({"SN3"}));
    EXPECT_TRUE(list.findNext(QStringLiteral("A5"), SearchScope::OneColumn));
    EXPECT_EQ(list.chosen(), QStringList({"SN4"})) << "the search wraps around";
}

// The key has to be selected even if the design omits it, because the chosen value is read from
// it.
TEST_P(LookupLists, TheKeyLeadsTheDesignsColumnsAndADesignWithoutColumnsSelectsAll)
{
    for (const QString &table : {QStringLiteral("ARAC_OTO"), QStringLiteral("ARAC_KIRALIK")}) {
        defineTable(table,
                    {{QStringLiteral("PLAKA"), QLatin1Char('V'), 20},
                     {QStringLiteral("ESKIPLAKA"), QLatin1Char('V'), 20},
                     {QStringLiteral("MARKA"), QLatin1Char('V'), 20}},
                    {QStringLiteral("PLAKA")});
        db().exec(QStringLiteral("INSERT INTO %1 (PLAKA, ESKIPLAKA, MARKA) VALUES ('06 A 1', '34 B 2', 'Ford')").arg(table));
    }
    // A column whose name holds the key's is not the key.
    design(QStringLiteral("L_ARAC_OTO"), QString(), {{QStringLiteral("ESKIPLAKA"), QStringLiteral("Eski Plaka")}});

    framework::LookupRequest r = request(QStringLiteral("ARAC_OTO"), QStringLiteral("PLAKA"));
    r.caption = QStringLiteral("Araçlar");
    LookupList designed(session(), r, db());
    // PLAKA is put in front of the design's columns, yet the order still follows ESKIPLAKA, the
    // first column the design itself names.
    EXPECT_EQ(designed.rows().sql(), QStringLiteral("select PLAKA,ESKIPLAKA from ARAC_OTO\nwhere 1=1\norder by ESKIPLAKA"));
    EXPECT_EQ(designed.caption(), QStringLiteral("Araçlar")) << "a design without title keeps the caption asked for";

    // ARAC_KIRALIK gets no design here, so its columns are read from the table. The request names
    // two fields separated by a semicolon.
    LookupList bare(session(), request(QStringLiteral("ARAC_KIRALIK"), QStringLiteral("PLAKA;MARKA")), db());
    EXPECT_EQ(bare.rows().sql(), QStringLiteral("select * from ARAC_KIRALIK\nwhere 1=1\norder by PLAKA"));
    EXPECT_EQ(bare.searchFields(), QStringList({"PLAKA", "ESKIPLAKA", "MARKA"}));
    // Values come back for the requested fields in the order of the request; ESKIPLAKA is selected
    // but not returned.
    EXPECT_EQ(bare.chosen(), QStringList({"06 A 1", "Ford"}));
}

TEST_P(LookupLists, AUserSeesOnlyTheRowsOfTheAuthorisationCodesHeld)
{
    const QList<std::pair<QString, QString>> tables{
        {QStringLiteral("KART"), QStringLiteral("KODU")},
        {QStringLiteral("STOK"), QStringLiteral("STOKKOD")},
        {QStringLiteral("PERS"), QStringLiteral("PKODU")},
        {QStringLiteral("TSTYETKI"), QStringLiteral("NO")},
    };
    // The firm's own tables as shipped; the others made for the test.
    for (const auto &[table, key] : tables) {
        // A table that already exists is used as it stands, so it must have the key and YETKIKODU
        // columns and accept a row that fills just these two.
        if (!db().dialect().tableExists(db(), table))
            defineTable(table, {{key, QLatin1Char('V'), 20}, {QStringLiteral("YETKIKODU"), QLatin1Char('V'), 20}}, {key});
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, YETKIKODU) VALUES (:K, :Y)").arg(table, key);
        // R1 has an empty code and R4 a null one. SQL does not treat the two as equal, so both are
        // needed to show that a row without a code is visible to the user.
        db().exec(insert, {{QStringLiteral("K"), QStringLiteral("R1")}, {QStringLiteral("Y"), QStringLiteral("")}});
        db().exec(insert, {{QStringLiteral("K"), QStringLiteral("R2")}, {QStringLiteral("Y"), QStringLiteral("A")}});
        db().exec(insert, {{QStringLiteral("K"), QStringLiteral("R3")}, {QStringLiteral("Y"), QStringLiteral("B")}});
        db().exec(insert, {{QStringLiteral("K"), QStringLiteral("R4")}, {QStringLiteral("Y"), QVariant()}});
    }
    // Grants code A to user 7. Of the four rows that leaves R1, R2 and R4 visible and hides R3,
    // which carries B.
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'A')"));
    const std::unique_ptr<core::Session> administrator = newSession(QStringLiteral("99"));
    for (const auto &[table, key] : tables) {
        SCOPED_TRACE(table.toStdString());
        LookupList list(session(), request(table, key), db());
        EXPECT_EQ(values(list.rows(), key), QStringList({"R1", "R2", "R4"}));
        // The same request in the administrator's session must not be narrowed, which proves that
        // R3 exists and was held back by its code.
        LookupList all(*administrator, request(table, key), administrator->DBConn);
        EXPECT_EQ(values(all.rows(), key), QStringList({"R1", "R2", "R3", "R4"}));
    }
}

TEST_P(LookupLists, BadNamesAreRefusedNamingThem)
{
    devicesOfTwoAccounts();
    struct Case
    {
        const char *table;
        const char *fields;
        const char *named;
    };
    // One case each for a table name with a semicolon, a table that does not exist, and an unknown
    // field placed after a valid one, so checking just the first field would not be enough.
    const Case cases[] = {
        {"TEKNIKT_VIEW;DELETE", "SISNO", "TEKNIKT_VIEW;DELETE"},
        {"YOKBOYLE", "SISNO", "YOKBOYLE"},
        {"TEKNIKT_VIEW", "SISNO;SIFRE", "SIFRE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        try {
            // The constructor itself has to throw; the list never becomes usable with a bad name.
            LookupList list(session(), request(QLatin1String(c.table), QLatin1String(c.fields)), db());
            ADD_FAILURE() << "the list opened";
        } catch (const platform::UserError &e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.named))) << qPrintable(e.text());
        }
    }
}

TEST_P(LookupLists, TheLauncherReturnsAtOnceForNoTableAndHandsOwnLookupsTheirRequest)
{
    framework::LookupRequest blank = request(QStringLiteral("  "), QStringLiteral("KODU"));
    // A table name of blanks counts as no table, and the result is an empty optional rather than
    // an error.
    EXPECT_EQ(framework::ListedenSec(session(), blank), std::nullopt);

    QString asked;
    session().registry().part<framework::LookupTables>().registerLookup(
        QStringLiteral("XAGAC"), [&](core::Session &, const framework::LookupRequest &r, platform::Database &conn) {
            // `asked` is captured by reference, so the registered lookup may run only while this
            // test body is active.
            asked = r.searchText;
            EXPECT_EQ(&conn, &db());
            return framework::LookupResult(QStringList{QStringLiteral("S1")});
        });
    framework::LookupRequest tree = request(QStringLiteral("XAGAC"), QStringLiteral("STOKKOD"));
    tree.searchText = QStringLiteral("S");
    // The handler's result must come back unchanged, and the connection passed here is the one it
    // receives.
    EXPECT_EQ(framework::ListedenSecConn(session(), tree, db()), QStringList({"S1"}));
    EXPECT_EQ(asked, QStringLiteral("S"));
}

// Supplies the backend parameter the TEST_P bodies above run with.
VEXA_INSTANTIATE_BACKENDS(LookupLists);

} // namespace
