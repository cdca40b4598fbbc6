#include "core/rights/rights.h"

#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/core/sessiontest.h"

#include <functional>

using namespace vexa::core;
using vexa::platform::Query;
using vexa::platform::SqlCondition;

namespace {

const QString Denied = QStringLiteral("Bu bölüm için yetkiniz yok");

/// The firm's right views, and the session's user "7" in the groups G1 and G2.
class Rights : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        // The code tables of the treasury and stock modules, without the
        // codes a new firm is seeded with.
        emptyCodeTable(QStringLiteral("OKOD"), QStringLiteral("FALAN V 20, OKOD V 20"));
        emptyCodeTable(QStringLiteral("KASAM"), QStringLiteral("KASAKOD V 20"));
        emptyCodeTable(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD V 20"));
        emptyCodeTable(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU V 20"));
        insert(QStringLiteral("KULGRUP"), QStringLiteral("GRUPKOD, KNO"), {QStringLiteral("G1"), QStringLiteral("7")});
        insert(QStringLiteral("KULGRUP"), QStringLiteral("GRUPKOD, KNO"), {QStringLiteral("G2"), QStringLiteral("7")});
    }

    /// An empty table, made when the schema lacks it with columns as
    /// "NAME TYPE SIZE, …" in the dictionary's type letters.
    void emptyCodeTable(const QString &table, const QString &columns)
    {
        if (db().dialect().tableExists(db(), table)) {
            db().exec(QLatin1String("DELETE FROM ") + table);
            return;
        }
        QStringList defs;
        for (const QString &column : columns.split(QStringLiteral(", "))) {
            const QStringList p = column.split(QLatin1Char(' '));
            defs << p[0] + QLatin1Char(' ') + db().dialect().columnType(p[1][0], p[2].toInt());
        }
        db().exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QLatin1String(", "))));
    }

    void insert(const QString &table, const QString &columns, const QVariantList &values)
    {
        QStringList names = columns.split(QStringLiteral(", "));
        QStringList placeholders;
        vexa::platform::SqlParams params;
        for (qsizetype i = 0; i < names.size(); ++i) {
            placeholders << QLatin1Char(':') + names[i];
            params.append({names[i], values[i]});
        }
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, placeholders.join(QLatin1Char(','))),
                  params);
    }

    /// The first column of a query, in its order.
    QStringList column(const QString &sql, const vexa::platform::SqlParams &params = {})
    {
        QStringList values;
        Query q(db(), sql);
        q.exec(params);
        while (q.next())
            values << q.value(0).toString();
        return values;
    }

    void dropRightTables()
    {
        db().exec(QStringLiteral("DROP VIEW YETKI_FUNC"));
        db().exec(QStringLiteral("DROP VIEW YETKIH_FUNC"));
        for (const char *table : {"YETKI", "YETKIH", "KULGRUP", "KULLANH", "KULLANHK", "KULLANHD", "KULLANHR"})
            db().exec(QLatin1String("DROP TABLE ") + QLatin1String(table));
    }

};

TEST_P(Rights, AdministratorPassesMenuActionDepotAndShelfChecksWithoutTheDatabase)
{
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");
    session().slot<vexa::core::StockRightSwitches>().StkDepoKnt = true;
    session().slot<vexa::core::StockRightSwitches>().StkRafKnt = true;

    EXPECT_TRUE(MenuYetkisi(session(), QStringLiteral("M_TEKLIF"), Notify::Show));
    EXPECT_TRUE(IslemYetkisi(session(), QStringLiteral("M_TEKLIF"), QStringLiteral("DEL"), Notify::Show));
    EXPECT_TRUE(DepoKoduKontrol(session(), QStringLiteral("D1"), Notify::Show));
    EXPECT_TRUE(RafKoduKontrol(session(), QStringLiteral("R1"), Notify::Show));
    EXPECT_TRUE(YetkiKoduFiltre(session(), QStringLiteral("K")).isEmpty());
    EXPECT_TRUE(KasaKoduFiltre(session(), QString()).isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_P(Rights, AdministratorsAuthorisationAndCashBoxCodesMustExist)
{
    dropRightTables();
    session().KullaniciKodu = QStringLiteral("99");
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("A1")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("STHAR"), QStringLiteral("B1")});
    insert(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {QStringLiteral("KASA")});

    EXPECT_TRUE(YetkiKoduKontrol(session(), QStringLiteral("A1"), Notify::Show));
    EXPECT_TRUE(KasaKoduKontrol(session(), QStringLiteral("KASA"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());

    // B1 is a code of another list.
    EXPECT_FALSE(YetkiKoduKontrol(session(), QStringLiteral("B1"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Yetki kodu bulunamadı"));
    EXPECT_FALSE(KasaKoduKontrol(session(), QStringLiteral("KASA2"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Kasa kodu bulunamadı"));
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

struct CodeCheckCase
{
    const char *name;
    std::function<bool(Session &, const QString &, Notify)> check;
    const char *heldTable;
    const char *column;
    const char *refusal; ///< empty: the code followed by " için yetkiniz yoktur"
};

TEST_P(Rights, CodeChecksOfAnOrdinaryUserNeedTheUsersOwnRows)
{
    session().slot<vexa::core::StockRightSwitches>().StkDepoKnt = true;
    session().slot<vexa::core::StockRightSwitches>().StkRafKnt = true;
    const CodeCheckCase cases[] = {
        {"authorisation code", YetkiKoduKontrol, "KULLANH", "YETKIKODU", "Bu işlemi yapmaya yetkiniz yoktur"},
        {"cash box", KasaKoduKontrol, "KULLANHK", "KASAKOD", "Bu kasa kodu için yetkiniz yoktur"},
        {"depot", DepoKoduKontrol, "KULLANHD", "DEPOKOD", ""},
        {"shelf", RafKoduKontrol, "KULLANHR", "RAFKODU", ""},
    };
    for (const CodeCheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + QLatin1String(c.column),
               {QStringLiteral("7"), QStringLiteral("C1")});
        insert(QLatin1String(c.heldTable), QStringLiteral("KNO, ") + QLatin1String(c.column),
               {QStringLiteral("8"), QStringLiteral("C2")});
        messages.clear();

        EXPECT_TRUE(c.check(session(), QStringLiteral("  "), Notify::Show));
        EXPECT_TRUE(c.check(session(), QStringLiteral("C1"), Notify::Show));
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(c.check(session(), QStringLiteral("C2"), Notify::Silent));
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(c.check(session(), QStringLiteral("C2"), Notify::Show));
        EXPECT_EQ(messages.lastText(), *c.refusal ? QString::fromUtf8(c.refusal) : QStringLiteral("C2 için yetkiniz yoktur"));
        EXPECT_EQ(messages.shown().size(), 1);
    }
}

TEST_P(Rights, DepotAndShelfChecksAreOffUnlessTheirParameterIsE)
{
    session().slot<vexa::core::StockRightSwitches>().StkDepoKnt = false;
    session().slot<vexa::core::StockRightSwitches>().StkRafKnt = false;
    EXPECT_TRUE(DepoKoduKontrol(session(), QStringLiteral("D9"), Notify::Show));
    EXPECT_TRUE(RafKoduKontrol(session(), QStringLiteral("R9"), Notify::Show));
    EXPECT_TRUE(messages.shown().isEmpty());

    session().slot<vexa::core::StockRightSwitches>().StkDepoKnt = true;
    EXPECT_FALSE(DepoKoduKontrol(session(), QStringLiteral("D9"), Notify::Show));
    EXPECT_EQ(messages.lastText(), QStringLiteral("D9 için yetkiniz yoktur"));
}

struct LookupCase
{
    const char *name;
    std::function<CodeLookup(const Session &)> setup;
    QStringList administrator;
    QStringList user;
};

TEST_P(Rights, LookupsOfferTheAdministratorEveryCodeAndOthersTheirOwn)
{
    // Depot and shelf lookups are limited even with their checks off.
    session().slot<vexa::core::StockRightSwitches>().StkDepoKnt = false;
    session().slot<vexa::core::StockRightSwitches>().StkRafKnt = false;
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("Y2")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("YETKIKODU"), QStringLiteral("Y1")});
    insert(QStringLiteral("OKOD"), QStringLiteral("FALAN, OKOD"), {QStringLiteral("STHAR"), QStringLiteral("S1")});
    for (const char *code : {"K2", "K1"})
        insert(QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {QLatin1String(code)});
    for (const char *code : {"D2", "D1"})
        insert(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), {QLatin1String(code)});
    for (const char *code : {"R2", "R1"})
        insert(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), {QLatin1String(code)});
    const std::pair<const char *, const char *> held[] = {
        {"KULLANH", "YETKIKODU"}, {"KULLANHK", "KASAKOD"}, {"KULLANHD", "DEPOKOD"}, {"KULLANHR", "RAFKODU"}};
    for (const auto &[table, codeColumn] : held) {
        const QString c = QLatin1String(codeColumn);
        insert(QLatin1String(table), QStringLiteral("KNO, ") + c, {QStringLiteral("7"), QString(c.left(1) + QLatin1Char('2'))});
        insert(QLatin1String(table), QStringLiteral("KNO, ") + c, {QStringLiteral("8"), QString(c.left(1) + QLatin1Char('1'))});
    }

    const LookupCase cases[] = {
        {"authorisation code", YetkiKoduLookupAyarla, {"Y1", "Y2"}, {"Y2"}},
        {"cash box", KasaKoduLookupAyarla, {"K1", "K2"}, {"K2"}},
        {"depot", DepoKoduLookupAyarla, {"D1", "D2"}, {"D2"}},
        {"shelf", RafKoduLookupAyarla, {"R1", "R2"}, {"R2"}},
    };
    const auto offered = [this](const CodeLookup &l) {
        EXPECT_EQ(l.order, l.key);
        return column(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(l.key, l.table, l.filter.where(), l.order),
                      l.filter.params());
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        session().KullaniciKodu = QStringLiteral("99");
        EXPECT_EQ(offered(c.setup(session())), c.administrator);
        session().KullaniciKodu = QStringLiteral("7");
        EXPECT_EQ(offered(c.setup(session())), c.user);
    }
}

TEST(FisTuruYetkiKodu, MatchesTheKindsNameExactly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Alış", "M_FAT_ALIS"},           {"İade verilen", "M_FAT_IADEVER"}, {"Konsinye çıkış", "M_KONSCIK"},
        {"Demontaj Fişi", "M_STOK_MON2"}, {"alış", ""},                      {"Fire", ""},
        {"Alış ", ""},
    };
    for (const auto &[kind, right] : cases)
        EXPECT_EQ(FisTuruYetkiKodu(QString::fromUtf8(kind)), QString::fromUtf8(right)) << kind;
}

VEXA_INSTANTIATE_BACKENDS(Rights);

} // namespace
