#include "core/rights/rights.h"

#include "tests/core/coderightstest.h"

#include <functional>

using namespace vexa::core;
using vexa::platform::SqlCondition;

namespace {

const QString Denied = QStringLiteral("Bu bölüm için yetkiniz yok");

class Rights : public vexa::testing::CodeRightsTest
{
};

TEST_P(Rights, AdministratorPassesMenuActionAndRowFilterChecksWithoutTheDatabase)
{
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");

    EXPECT_TRUE(MenuYetkisi(session(), QStringLiteral("M_TEKLIF"), Notify::Show));
    EXPECT_TRUE(IslemYetkisi(session(), QStringLiteral("M_TEKLIF"), QStringLiteral("DEL"), Notify::Show));
    EXPECT_TRUE(YetkiKoduFiltre(session(), QStringLiteral("K")).isEmpty());
    EXPECT_TRUE(KasaKoduFiltre(session(), QString()).isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(Rights, AdministratorsAuthorisationCodesMustExist)
{
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("A1")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("STHAR"), QStringLiteral("B1")});

    EXPECT_TRUE(YetkiKoduKontrol(session(), QStringLiteral("A1"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());

    // B1 is a code of another list.
    EXPECT_FALSE(YetkiKoduKontrol(session(), QStringLiteral("B1"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Yetki kodu bulunamadı"));
}

TEST_P(Rights, ModuleM99PassesForEveryUserWithoutTheDatabase)
{
    dropRightTables();
    EXPECT_TRUE(MenuYetkisi(session(), QStringLiteral("M_99"), Notify::Show));
    EXPECT_TRUE(IslemYetkisi(session(), QStringLiteral("M_99"), QStringLiteral("INS"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());
}

struct GrantCase
{
    const char *name;
    const char *own; ///< the user's own row: "E", "H" or none
    const char *g1;  ///< the row of group G1
    const char *g2;  ///< the row of group G2
    bool granted;
};

TEST_P(Rights, OwnRowsDecideThenTheGroupsWithRefusalWinningAmongGroups)
{
    const GrantCase cases[] = {
        {"nothing anywhere", "", "", "", false},
        {"own grant", "E", "", "", true},
        {"own refusal", "H", "", "", false},
        {"group grant", "", "E", "", true},
        {"own refusal over a group grant", "H", "E", "E", false},
        {"own grant over a group refusal", "E", "H", "", true},
        {"one group grants, another refuses", "", "E", "H", false},
        {"a group refusal alone", "", "", "H", false},
    };
    for (const GrantCase &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM YETKI"));
        db().exec(QStringLiteral("DELETE FROM YETKIH"));
        // A grant to someone else, and to a group the user is not in, never reaches the user.
        for (const char *other : {"8", "G3"}) {
            insert(QStringLiteral("YETKI"), QStringLiteral("KNO, MODUL, YETKI"),
                   {QLatin1String(other), QStringLiteral("M_TEKLIF"), QStringLiteral("E")});
            insert(QStringLiteral("YETKIH"), QStringLiteral("KNO, MODUL, YETKIKODU, YETKI"),
                   {QLatin1String(other), QStringLiteral("M_TEKLIF"), QStringLiteral("INS"), QStringLiteral("E")});
        }
        const std::pair<const char *, const char *> rows[] = {{"7", c.own}, {"G1", c.g1}, {"G2", c.g2}};
        for (const auto &[kno, yetki] : rows) {
            if (*yetki == '\0')
                continue;
            insert(QStringLiteral("YETKI"), QStringLiteral("KNO, MODUL, YETKI"),
                   {QLatin1String(kno), QStringLiteral("M_TEKLIF"), QLatin1String(yetki)});
            insert(QStringLiteral("YETKIH"), QStringLiteral("KNO, MODUL, YETKIKODU, YETKI"),
                   {QLatin1String(kno), QStringLiteral("M_TEKLIF"), QStringLiteral("INS"), QLatin1String(yetki)});
        }
        messages.clear();

        EXPECT_EQ(MenuYetkisi(session(), QStringLiteral("M_TEKLIF"), Notify::Silent), c.granted);
        EXPECT_EQ(IslemYetkisi(session(), QStringLiteral("M_TEKLIF"), QStringLiteral("INS"), Notify::Silent), c.granted);
        EXPECT_TRUE(messages.shown().isEmpty());
        // The views answer the same for every member, one row per right.
        EXPECT_EQ(column(QStringLiteral("SELECT MENU_DEFINE FROM YETKI_FUNC WHERE KNO = :KNO"), {{QStringLiteral("KNO"), "7"}})
                      .size(),
                  c.granted ? 1 : 0);
    }
}

TEST_P(Rights, ARefusedRightWarnsOnlyWhenAsked)
{
    insert(QStringLiteral("YETKIH"), QStringLiteral("KNO, MODUL, YETKIKODU, YETKI"),
           {QStringLiteral("G1"), QStringLiteral("M_TEKLIF"), QStringLiteral("INS"), QStringLiteral("E")});

    EXPECT_FALSE(IslemYetkisi(session(), QStringLiteral("M_TEKLIF"), QStringLiteral("DEL"), Notify::Silent));
    EXPECT_TRUE(messages.shown().isEmpty());

    EXPECT_FALSE(IslemYetkisi(session(), QStringLiteral("M_TEKLIF"), QStringLiteral("DEL"), Notify::Show));
    EXPECT_FALSE(MenuYetkisi(session(), QStringLiteral("M_TEKLIF"), Notify::Show));
    ASSERT_EQ(messages.shown().size(), 2);
    for (const ScriptedMessages::Shown &shown : messages.shown()) {
        EXPECT_EQ(shown.text, Denied);
        EXPECT_EQ(shown.caption, QStringLiteral("Uyarı"));
        EXPECT_EQ(shown.kind, int(MesajTipi::Tamam));
    }
}

struct FilterCase
{
    const char *name;
    std::function<SqlCondition(const Session &, const QString &)> filter;
    const char *column;
    const char *heldTable;
};

TEST_P(Rights, RowFiltersShowUncodedRowsAndTheUsersCodes)
{
    const FilterCase cases[] = {
        {"authorisation code", YetkiKoduFiltre, "YETKIKODU", "KULLANH"},
        {"cash box", KasaKoduFiltre, "KASAKOD", "KULLANHK"},
    };
    // The user code travels bound: a quote in it is only a character.
    session().KullaniciKodu = QStringLiteral("O'7");
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString codeColumn = QLatin1String(c.column);
        emptyCodeTable(QStringLiteral("TSTROW"), QStringLiteral("ID I 4, ") + codeColumn + QStringLiteral(" V 20"));
        db().exec(QStringLiteral("DELETE FROM TSTROW"));
        const QVariant codes[] = {QVariant(), QStringLiteral(""), QStringLiteral("A"), QStringLiteral("B"),
                                  QStringLiteral("a")};
        for (int i = 0; i < 5; ++i)
            insert(QStringLiteral("TSTROW"), QStringLiteral("ID, ") + codeColumn, {i + 1, codes[i]});
        insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + codeColumn, {QStringLiteral("O'7"), QStringLiteral("A")});
        insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + codeColumn, {QStringLiteral("8"), QStringLiteral("B")});

        const SqlCondition aliased = c.filter(session(), QStringLiteral(" K "));
        EXPECT_TRUE(aliased.sql().contains(QStringLiteral("K.") + codeColumn));
        // Codes compare as the column does, ignoring case.
        EXPECT_EQ(column(QStringLiteral("SELECT K.ID FROM TSTROW K") + aliased.where() + QStringLiteral(" ORDER BY K.ID"),
                         aliased.params()),
                  (QStringList{"1", "2", "3", "5"}));
        const SqlCondition bare = c.filter(session(), QStringLiteral("  "));
        EXPECT_FALSE(bare.sql().contains(QLatin1Char('.')));
        EXPECT_EQ(column(QStringLiteral("SELECT ID FROM TSTROW") + bare.where() + QStringLiteral(" ORDER BY ID"), bare.params()),
                  (QStringList{"1", "2", "3", "5"}));
        db().exec(QStringLiteral("DROP TABLE TSTROW"));
    }
}

TEST_P(Rights, AnOrdinaryUsersAuthorisationCodesAreItsOwnRows)
{
    expectOrdinaryUsersOwnCodes(
        {{"authorisation code", YetkiKoduKontrol, "KULLANH", "YETKIKODU", "Bu işlemi yapmaya yetkiniz yoktur"}});
}

TEST_P(Rights, TheAuthorisationCodeLookupOffersTheAdministratorEveryCodeAndOthersTheirOwn)
{
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("Y2")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("Y1")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("STHAR"), QStringLiteral("S1")});
    holdLookupCodes(QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"));
    expectLookups({{"authorisation code", YetkiKoduLookupAyarla, {"Y1", "Y2"}, {"Y2"}}});
}

VEXA_INSTANTIATE_BACKENDS(Rights);

} // namespace
