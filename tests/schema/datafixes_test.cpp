/*
 * Checks the data corrections that run around a schema upgrade: those before the schema phase,
 * which read the old menu, and those after the copy, which fit tiles and rights to the new one.
 * Each test sets the menu, adds tiles or rights, calls one phase and compares the tables as sorted
 * text. A phase returns no value when the upgrade may go on, and the text of the failure when a
 * versioned fix has stopped it. Failures that do not stop it appear in the log only.
 */
#include "core/messages/scriptedmessages.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"
#include "schema/datafixes.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "tests/support/backendtest.h"

using namespace vexa;
using schema::DataFixes;
using schema::UpgradeSteps;
using vexa::testing::BackendTest;
using vexa::testing::FirmDatabase;

namespace {

// YTKONLY is empty unless a row sets it; "E" marks an entry that only the rights editor shows.
struct MenuRow
{
    int ID;
    const char *MENU_SIRA;
    const char *MENU_DEFINE;
    const char *YTKONLY = "";
};

// A null MENU_DEFINE is stored as SQL NULL and "" as an empty text, so both forms of a missing
// right code can be tested.
struct Tile
{
    const char *KULNO;
    const char *MENU_SIRA;
    const char *MENU_DEFINE;
};

/// A firm with the full schema whose menu, tiles and rights the test sets.
class DataFixesTest : public BackendTest
{
protected:
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    void setMenu(std::initializer_list<MenuRow> rows)
    {
        // The menu is replaced as a whole, while addTiles only adds to what is there.
        db().exec(QStringLiteral("DELETE FROM YMENUSYS"));
        for (const MenuRow &row : rows)
            db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, MENU_SIRA, MENU_DEFINE, YTKONLY) VALUES (:ID, :S, :D, :Y)"),
                      {{QStringLiteral("ID"), row.ID},
                       {QStringLiteral("S"), QLatin1String(row.MENU_SIRA)},
                       {QStringLiteral("D"), QLatin1String(row.MENU_DEFINE)},
                       {QStringLiteral("Y"), QLatin1String(row.YTKONLY)}});
    }

    void addTiles(std::initializer_list<Tile> tiles)
    {
        for (const Tile &tile : tiles)
            db().exec(QStringLiteral("INSERT INTO MENUBTN (KULNO, MENU_SIRA, MENU_DEFINE) VALUES (:K, :S, :D)"),
                      {{QStringLiteral("K"), QLatin1String(tile.KULNO)},
                       {QStringLiteral("S"), QLatin1String(tile.MENU_SIRA)},
                       {QStringLiteral("D"), tile.MENU_DEFINE ? QVariant(QLatin1String(tile.MENU_DEFINE)) : QVariant()}});
    }

    /// The tiles as "user code right" lines.
    std::string tiles()
    {
        platform::Query q(db(), QStringLiteral("SELECT KULNO, MENU_SIRA, MENU_DEFINE FROM MENUBTN ORDER BY KULNO, MENU_SIRA"));
        q.exec();
        QStringList lines;
        // NULL is written as "<null>" so that it differs from an empty code, which leaves just a
        // space at the end of the line.
        while (q.next())
            lines << QStringLiteral("%1 %2 %3").arg(q.text(QStringLiteral("KULNO")), q.text(QStringLiteral("MENU_SIRA")),
                                                    q.value(QStringLiteral("MENU_DEFINE")).isNull()
                                                        ? QStringLiteral("<null>")
                                                        : q.text(QStringLiteral("MENU_DEFINE")));
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    std::string modules(const char *rights)
    {
        // A table name cannot be a bound parameter, so it is put into the statement text; callers
        // pass fixed names.
        platform::Query q(db(), QStringLiteral("SELECT KNO, MODUL FROM %1 ORDER BY KNO, MODUL").arg(QLatin1String(rights)));
        q.exec();
        QStringList lines;
        while (q.next())
            lines << q.text(QStringLiteral("KNO")) + QLatin1Char(' ') + q.text(QStringLiteral("MODUL"));
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // Each call makes a new object, but all of them write to the fixture's log. The steps are
    // passed by pointer and must live until the phase has run.
    DataFixes fixes(std::optional<QVersionNumber> previous = std::nullopt, const UpgradeSteps *steps = nullptr)
    {
        return DataFixes(db(), log, std::move(previous), steps);
    }

    core::ScriptedMessages messages;
    schema::UpgradeLog log;
};

TEST_P(DataFixesTest, BeforeTheSchemaPhaseEveryTileTakesTheRightCodeOfItsOldMenuCode)
{
    setMenu({{1, "1801", "M_TEKLIF"}, {2, "1802", "M_TEKLIF"}, {3, "2001", "M_SIPARIS"}});
    // The menu code decides here, not the stored right: 2001 changes from M_ESKI to M_SIPARIS, and
    // 9999 goes although M_TEKLIF is a right of the old menu.
    addTiles({{"7", "1801", nullptr}, {"7", "2001", "M_ESKI"}, {"7", "9999", "M_TEKLIF"}, {"7", "WEB01", "M_WEB"},
              {"8", "1802", ""}});
    EXPECT_EQ(fixes().SurumOncesiDuzelt(), std::nullopt);
    EXPECT_EQ(tiles(), "7 1801 M_TEKLIF\n"
                       "7 2001 M_SIPARIS\n"
                       "7 WEB01 \n"
                       "8 1802 M_TEKLIF")
        << "a code the old menu lacks goes, but for the web tiles, which have no right code";
}

TEST_P(DataFixesTest, AfterTheCopyTilesFollowTheirRightCodesIntoTheNewMenu)
{
    // Code 1799 is the lowest of M_TEKLIF but is marked "E", so it is no target and 1811 is the
    // first code. M_YETKI has only a marked entry, so its tile has nowhere to go.
    setMenu({{1, "1811", "M_TEKLIF"},
             {2, "1812", "M_TEKLIF"},
             {3, "2001", "M_SIPARIS"},
             {4, "1799", "M_TEKLIF", "E"},
             {5, "3001", "M_YETKI", "E"}});
    addTiles({
        {"7", "1801", "M_TEKLIF"},  // renumbered: moves to the first code of its right
        {"7", "1812", "M_TEKLIF"},  // its code still carries its right: stays
        {"7", "2001", "M_SIPARIS"}, // unchanged
        {"7", "3000", "M_YOK"},     // its right is gone
        {"7", "WEB01", ""},         // no right code
        {"7", "3001", "M_YETKI"},   // a right only the rights editor shows
        {"8", "1801", "M_TEKLIF"},  // its user has a tile on 1811 already
        {"8", "1811", "M_TEKLIF"},
        {"9", "1801", "M_TEKLIF"},  // two tiles moving onto one code: the first moves
        {"9", "1805", "M_TEKLIF"},
    });
    EXPECT_EQ(fixes().SurumSonrasiDuzelt(), std::nullopt) << qPrintable(log.lines().join(QLatin1Char('\n')));
    // Five of the ten tiles are left, and no user has two on one code: user 8 keeps the tile
    // already on 1811, and of user 9's two only one arrives.
    EXPECT_EQ(tiles(), "7 1811 M_TEKLIF\n"
                       "7 1812 M_TEKLIF\n"
                       "7 2001 M_SIPARIS\n"
                       "8 1811 M_TEKLIF\n"
                       "9 1811 M_TEKLIF");
}

TEST_P(DataFixesTest, AfterTheCopyRightsOfModulesTheMenuLacksGo)
{
    setMenu({{1, "1811", "M_TEKLIF"}, {2, "2001", "M_SIPARIS"}});
    // Only the module is compared with the menu's right codes. The right of G1 stays although its
    // value is "H", and both M_ESKI rows go, one from each table.
    for (const char *statement :
         {"INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TEKLIF', 'E')",
          "INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_ESKI', 'E')",
          "INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('G1', 'M_SIPARIS', 'H')",
          "INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_TEKLIF', 'SIL', 'E')",
          "INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_ESKI', 'SIL', 'E')"})
        db().exec(QLatin1String(statement));
    EXPECT_EQ(fixes().SurumSonrasiDuzelt(), std::nullopt);
    EXPECT_EQ(modules("YETKI"), "7 M_TEKLIF\nG1 M_SIPARIS");
    EXPECT_EQ(modules("YETKIH"), "7 M_TEKLIF");
}

TEST_P(DataFixesTest, AFailedFixIsRolledBackAndLoggedAndTheOthersRun)
{
    // The old menu of a firm from before the right codes: the tiles' right
    // codes cannot be read from it.
    db().exec(QStringLiteral("DROP TABLE YMENUSYS"));
    // This menu has no MENU_DEFINE column, so reading a right code from it fails. The column type
    // comes from the dialect because the test runs on several backends.
    db().exec(QStringLiteral("CREATE TABLE YMENUSYS (ID INTEGER, MENU_SIRA %1)").arg(db().dialect().columnType(u'V', 10)));
    db().exec(QStringLiteral("INSERT INTO YMENUSYS (ID, MENU_SIRA) VALUES (1, '1801')"));
    // The old menu lacks 9999, so the fix deletes that tile before it fails; finding it again
    // afterwards proves the rollback.
    addTiles({{"7", "1801", nullptr}, {"7", "9999", nullptr}});
    bool laterRan = false;
    UpgradeSteps steps;
    steps.addFix(UpgradeSteps::Phase::BeforeSchema, QStringLiteral("sonraki"), QStringLiteral("8.1951.01"),
                 [&laterRan](platform::Database &) { laterRan = true; });

    // The previous version 8.1950.1 is below the step's 8.1951.01, so the step is due. The failed
    // shortcut fix is logged, but the phase goes on and returns no value.
    EXPECT_EQ(fixes(QVersionNumber(8, 1950, 1), &steps).SurumOncesiDuzelt(), std::nullopt);
    EXPECT_EQ(tiles(), "7 1801 <null>\n7 9999 <null>") << "the deletion went back with the fix";
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral(" : Masaüstü kısayolları (eski menü): ")))
        << qPrintable(log.lines().first());
    EXPECT_TRUE(laterRan);
}

TEST_P(DataFixesTest, AFailedFixOfALaterVersionEndsTheFixesOfItsPhase)
{
    QStringList ran;
    UpgradeSteps steps;
    const auto phase = UpgradeSteps::Phase::AfterCopy;
    // The step writes first and throws afterwards, so the parameter shows whether its change was
    // rolled back.
    steps.addFix(phase, QStringLiteral("bir"), QStringLiteral("8.1951.01"), [&ran](platform::Database &firm) {
        firm.exec(QStringLiteral("UPDATE PARL SET PARDATA = '9' WHERE PARKOD = 'CAR_DEC'"));
        ran << QStringLiteral("bir");
        throw platform::UserError(QStringLiteral("olmadı"));
    });
    steps.addFix(phase, QStringLiteral("iki"), QStringLiteral("8.1951.01"),
                 [&ran](platform::Database &) { ran << QStringLiteral("iki"); });

    // The previous version equals that of the steps and "bir" still runs, so a fix of the same
    // version is repeated. Its failure comes back as name and message, and "iki" is not reached.
    EXPECT_EQ(fixes(QVersionNumber(8, 1951, 1), &steps).SurumSonrasiDuzelt(), QStringLiteral("bir: olmadı"));
    EXPECT_EQ(ran, QStringList{QStringLiteral("bir")});
    // The value is "2" again and not the "9" written before the exception.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'CAR_DEC'")).toString(), QStringLiteral("2"));
}

TEST_P(DataFixesTest, AFirmWithoutTheTablesOfAFixHasNothingToFix)
{
    // The menu itself stays; only the tables to be corrected are dropped. Their absence must count
    // neither as a failure nor as work done, so the log stays empty.
    for (const char *table : {"MENUBTN", "YETKI", "YETKIH"})
        db().exec(db().dialect().dropTableSql(QLatin1String(table)));
    EXPECT_EQ(fixes().SurumOncesiDuzelt(), std::nullopt);
    EXPECT_EQ(fixes().SurumSonrasiDuzelt(), std::nullopt);
    EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().join(QLatin1Char('\n')));
}

VEXA_INSTANTIATE_BACKENDS(DataFixesTest);

} // namespace
