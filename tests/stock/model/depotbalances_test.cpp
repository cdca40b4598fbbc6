#include "stock/depots/containerpicks.h"
#include "stock/depots/depotbalances.h"

#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"
#include "tests/stock/model/movementlines.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::stock;
using namespace Qt::StringLiterals;

namespace {

QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}

class DepotBalanceStatements : public vexa::testing::SessionTest
{
protected:
    /// The rows of `statement`, each as its columns `names` joined by "|"
    /// (numbers as the driver gives them, rounded to two decimals).
    QStringList rowsOf(const framework::SqlStatement &statement, const QStringList &names)
    {
        platform::Query q(db(), statement.sql);
        q.exec(statement.params);
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (const QString &name : names) {
                const QVariant v = q.value(name);
                bool number = false;
                const double x = v.toDouble(&number);
                values << (number && v.typeId() != QMetaType::QString ? QString::number(x, 'f', 2) : v.toString());
            }
            rows << values.join(u'|');
        }
        return rows;
    }

    vexa::testing::MovementLines lines;
};

/// Depots A, MERKEZ (special code "BUYUK") and YAN; card VIDA (group G1,
/// material, special code 1 "K1") in boxes of 12, card HIZ (service);
/// lines of a code without a card.
class DepotBalances : public DepotBalanceStatements
{
protected:
    void SetUp() override
    {
        DepotBalanceStatements::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI, OK1) VALUES ('A', 'Ana', NULL), "
                  "('MERKEZ', 'Merkez Depo', 'BUYUK'), ('YAN', 'Yan Depo', NULL)"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, SGRUP1, OK1) VALUES ('VIDA', 'Vida', 'M', 'G1', 'K1'), "
                  "('HIZ', 'Nakliye', 'H', 'G2', NULL)"_s);
        StockMovement &box = lines.add("VIDA", "G", 2, 10, at(1));
        box.BCARPAN = 12;
        box.KODU = u"120"_s;
        lines.add("VIDA", "C", 5, 10, at(10)).ADRESKOD = u"SUBE"_s;
        lines.add("HIZ", "G", 1, 10, at(2));
        lines.add("VIDA", "G", 3, 10, at(3)).DEPOKOD = u"A"_s;
        lines.add("VIDA", "G", 4, 10, at(4)).DEPOKOD = u"YAN"_s;
        lines.add("YOK", "G", 6, 10, at(5)).DEPOKOD = u"YAN"_s;
        lines.write(db());
    }

    QStringList listed(const DepotBalanceOptions &o)
    {
        return rowsOf(depotBalanceStatement(o),
                      {u"DEPOKOD"_s, u"DEPOADI"_s, u"STOKKOD"_s, u"CINSI"_s, u"GMIKTAR"_s, u"CMIKTAR"_s, u"MIKTAR"_s});
    }
};

// A preset depot lists that depot alone; a range with one side filled
// bounds that side, so the last code alone runs from the empty code; the
// movement and the card conditions; quantities in base units.
TEST_P(DepotBalances, ListsEachDepotsStocksUnderTheConditions)
{
    const QString a = u"A|Ana|VIDA|Vida|3.00|0.00|3.00"_s;
    const QString hiz = u"MERKEZ|Merkez Depo|HIZ|Nakliye|1.00|0.00|1.00"_s;
    const QString vida = u"MERKEZ|Merkez Depo|VIDA|Vida|24.00|5.00|19.00"_s;
    const QString yan = u"YAN|Yan Depo|VIDA|Vida|4.00|0.00|4.00"_s;
    const QString missing = u"YAN|Yan Depo|YOK||6.00|0.00|6.00"_s;
    const auto with = [](auto change) {
        DepotBalanceOptions o;
        change(o);
        return o;
    };
    const struct
    {
        const char *what;
        DepotBalanceOptions options;
        QStringList expected;
    } cases[] = {
        {"nothing", {}, {a, hiz, vida, yan, missing}},
        {"one depot at both ends", with([](auto &o) { o.depotFrom = o.depotTo = u"MERKEZ"_s; }), {hiz, vida}},
        {"the last code only", with([](auto &o) { o.depotTo = u"MERKEZ"_s; }), {a, hiz, vida}},
        {"the first code only", with([](auto &o) { o.depotFrom = u"MERKEZ"_s; }), {hiz, vida, yan, missing}},
        {"stock", with([](auto &o) { o.stock = u"VIDA"_s; }), {a, vida, yan}},
        {"account", with([](auto &o) { o.account = u"120"_s; }), {u"MERKEZ|Merkez Depo|VIDA|Vida|24.00|0.00|24.00"_s}},
        {"delivery address", with([](auto &o) { o.address = u"SUBE"_s; }), {u"MERKEZ|Merkez Depo|VIDA|Vida|0.00|5.00|-5.00"_s}},
        {"from a day", with([](auto &o) { o.from = QDate(2024, 3, 4); }), {u"MERKEZ|Merkez Depo|VIDA|Vida|0.00|5.00|-5.00"_s, yan, missing}},
        {"to a day", with([](auto &o) { o.to = QDate(2024, 3, 2); }), {hiz, u"MERKEZ|Merkez Depo|VIDA|Vida|24.00|0.00|24.00"_s}},
        {"card group", with([](auto &o) { o.card.group = u"G1"_s; }), {a, vida, yan}},
        {"card special code", with([](auto &o) { o.card.code1 = u"K1"_s; }), {a, vida, yan}},
        {"card kind", with([](auto &o) { o.card.cardKind = u"H"_s; }), {hiz}},
        {"depot special code", with([](auto &o) { o.depotCode = u"BUYUK"_s; }), {hiz, vida}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listed(c.options), c.expected) << c.what;
}

TEST_P(DepotBalances, CarriesTheCardsWholeBalanceAndTheDepotsCode)
{
    DepotBalanceOptions o;
    o.depotFrom = o.depotTo = u"MERKEZ"_s;
    o.stock = u"VIDA"_s;
    EXPECT_EQ(rowsOf(depotBalanceStatement(o), {u"XSTOKBAKIYE"_s, u"DEPOOK1"_s, u"SGRUP1"_s, u"OK1"_s}),
              QStringList{u"26.00|BUYUK|G1|K1"_s});
}

/// Card VIDA on shelves R2 and R1 and without one (NULL and empty), in two
/// depots, to and from accounts 120 and 320.
class ShelfBalances : public DepotBalanceStatements
{
protected:
    void SetUp() override
    {
        DepotBalanceStatements::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, RAFKODU) VALUES ('VIDA', 'Vida', 'M', 'R9')"_s);
        const auto add = [this](const char *gc, double quantity, const char *shelf, const char *account) -> StockMovement & {
            StockMovement &m = lines.add("VIDA", gc, quantity, 10, at(1));
            m.RAFKODU = QLatin1String(shelf);
            m.KODU = QLatin1String(account);
            return m;
        };
        add("G", 5, "R2", "120");
        add("G", 7, "R1", "320");
        add("C", 2, "R1", "320").DEPOKOD = u"YAN"_s;
        add("G", 3, "", "120");
        lines.write(db());
        // A line stored without a shelf at all.
        db().exec(u"INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, TARIH) "
                  "VALUES (90, 90, 'VIDA', 'G', 1, 1, 'MERKEZ', '2024-03-01')"_s);
    }

    QStringList listed(const ShelfBalanceOptions &o)
    {
        return rowsOf(shelfBalanceStatement(o), {u"RAFKODU"_s, u"STOKKOD"_s, u"MIKTAR"_s, u"SRAFKODU"_s});
    }
};

// The lines without a shelf list first under the empty code, unless they
// are left out; the depot and one-sided account ranges choose lines.
TEST_P(ShelfBalances, ListsEachShelfTheLinesWithoutOneFirst)
{
    const QString none = u"|VIDA|4.00|R9"_s, r1 = u"R1|VIDA|5.00|R9"_s, r2 = u"R2|VIDA|5.00|R9"_s;
    const auto with = [](auto change) {
        ShelfBalanceOptions o;
        change(o);
        return o;
    };
    const struct
    {
        const char *what;
        ShelfBalanceOptions options;
        QStringList expected;
    } cases[] = {
        {"nothing", {}, {none, r1, r2}},
        {"without empty shelves", with([](auto &o) { o.withoutEmptyShelves = true; }), {r1, r2}},
        {"shelf", with([](auto &o) { o.shelf = u"R1"_s; }), {r1}},
        {"depot", with([](auto &o) { o.depot = u"YAN"_s; }), {u"R1|VIDA|-2.00|R9"_s}},
        {"accounts up to 200", with([](auto &o) { o.accountTo = u"200"_s; }), {u"|VIDA|3.00|R9"_s, r2}},
        {"accounts from 200", with([](auto &o) { o.accountFrom = u"200"_s; }), {r1}},
        {"a card kind it lacks", with([](auto &o) { o.card.cardKind = u"H"_s; }), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listed(c.options), c.expected) << c.what;
}

/// Container C1 of VIDA bought in MERKEZ (10) and YAN (5), sold in MERKEZ
/// (3), YAN (2) and SUBE (4), which never bought it, issued to production
/// from the depot MERKEZ (1) and from the workshop ATOLYE (1); C2 bought 2
/// and sold 2 in fractions; C3 on a count line only.
class ContainerBalances : public DepotBalanceStatements
{
protected:
    void SetUp() override
    {
        DepotBalanceStatements::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO DEPO (DEPOKOD, YER) VALUES ('MERKEZ', 'D'), ('YAN', 'D'), ('SUBE', 'D'), ('ATOLYE', 'A')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Alıcı')"_s);
        db().exec(u"INSERT INTO KONTEYNER (KONTEYNO, STOKKOD, SATMUS, TARIH) VALUES ('C1', 'VIDA', '120', '2024-02-01')"_s);
        const auto add = [this](const char *container, const char *gc, double quantity, const char *depot,
                                const char *kind = nullptr) {
            StockMovement &m = lines.add("VIDA", gc, quantity, 10, at(1));
            m.KONTEYNO = QLatin1String(container);
            m.DEPOKOD = QLatin1String(depot);
            if (kind)
                m.FISTURU = QString::fromUtf8(kind);
        };
        add("C1", "G", 10, "MERKEZ");
        add("C1", "G", 5, "YAN");
        add("C1", "C", 3, "MERKEZ");
        add("C1", "C", 2, "YAN");
        add("C1", "C", 4, "SUBE");
        add("C1", "C", 1, "MERKEZ", "Üretim işlem");
        add("C1", "C", 1, "ATOLYE", "Üretim işlem");
        add("C2", "G", 0.1, "MERKEZ");
        add("C2", "G", 0.2, "MERKEZ");
        add("C2", "C", 0.3, "MERKEZ");
        add("C3", "G", 1, "MERKEZ", "Sayım");
        lines.add("VIDA", "G", 50, 10, at(1));
        lines.write(db());
    }
};

TEST_P(ContainerBalances, SumsEachDepotsLinesOfAContainer)
{
    const QStringList names{u"KONTEYNO"_s, u"DEPOKOD"_s, u"GIREN"_s, u"CIKAN"_s, u"BAKIYE"_s};
    EXPECT_EQ(rowsOf(containerBalanceStatement({}), names),
              (QStringList{u"C1|ATOLYE|0.00|1.00|-1.00"_s, u"C1|MERKEZ|10.00|4.00|6.00"_s, u"C1|SUBE|0.00|4.00|-4.00"_s,
                           u"C1|YAN|5.00|2.00|3.00"_s, u"C2|MERKEZ|0.30|0.30|0.00"_s, u"C3|MERKEZ|1.00|0.00|1.00"_s}));
    EXPECT_EQ(rowsOf(containerBalanceStatement({.depot = u"YAN"_s, .container = u"C1"_s}), names),
              QStringList{u"C1|YAN|5.00|2.00|3.00"_s});
}

// Both purchases of a container add up and each buying depot's sales
// count; a depot that never bought it sells nothing of it; production
// issues count from depots only; a balance of 0 (a residue of fractions
// included) shows only with "Bakiyesizler".
TEST_P(ContainerBalances, PickerAddsThePurchasesAndTheirDepotsSales)
{
    const std::vector<ContainerPick> picks = readContainerPicks(db(), 2);
    ASSERT_EQ(picks.size(), 3u);
    const ContainerPick &c1 = picks[0];
    EXPECT_EQ(c1.KONTEYNO, u"C1"_s);
    EXPECT_EQ(c1.SATMUS, u"120"_s);
    EXPECT_EQ(c1.MUSADI, u"Alıcı"_s);
    EXPECT_EQ(c1.TARIH.date(), QDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(c1.GIREN, 15);
    EXPECT_DOUBLE_EQ(c1.DSATIS, 5);
    EXPECT_DOUBLE_EQ(c1.CIKAN, 1);
    EXPECT_DOUBLE_EQ(c1.KALAN, 9);
    EXPECT_EQ(picks[1].KONTEYNO, u"C2"_s);
    EXPECT_EQ(picks[1].KALAN, 0);
    EXPECT_EQ(picks[2].KONTEYNO, u"C3"_s);
    EXPECT_EQ(picks[2].GIREN, 0) << "a count brings nothing";
    EXPECT_TRUE(picks[2].SATMUS.isEmpty()) << "a container without its card";

    ContainerPickList list(2);
    list.load(db());
    const auto shown = [&list] {
        QStringList containers;
        platform::MemoryDataset &rows = list.rows();
        for (rows.first(); !rows.eof(); rows.next())
            containers << rows.fieldByName(u"KONTEYNO"_s).asString();
        return containers;
    };
    EXPECT_EQ(shown(), QStringList{u"C1"_s});
    list.setWithZeroBalances(true);
    EXPECT_EQ(shown(), (QStringList{u"C1"_s, u"C2"_s, u"C3"_s}));
    list.setWithZeroBalances(false);
    EXPECT_EQ(shown(), QStringList{u"C1"_s});
}

/// Consignments to account 120: 2 boxes of 12 given, 1 box received back,
/// 5 given of a piece card; a sale to 120 and a consignment to 320.
class Consignments : public DepotBalanceStatements
{
protected:
    void SetUp() override
    {
        DepotBalanceStatements::SetUp();
        if (IsSkipped())
            return;
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, SGRUP1) VALUES ('KUTU', 'Kutu', 'G1'), ('VIDA', 'Vida', 'G2')"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA) VALUES ('120', 'Alıcı'), ('320', 'Bayi')"_s);
        const auto add = [this](const char *code, const char *gc, double quantity, int day, const char *account,
                                const char *kind) -> StockMovement & {
            StockMovement &m = lines.add(code, gc, quantity, 10, at(day));
            m.KODU = QLatin1String(account);
            m.FISTURU = QString::fromUtf8(kind);
            return m;
        };
        add("KUTU", "C", 2, 3, "120", "Konsinye çıkış").BCARPAN = 12;
        add("KUTU", "G", 1, 5, "120", "Konsinye giriş").BCARPAN = 12;
        add("VIDA", "C", 5, 1, "120", "Konsinye çıkış");
        add("VIDA", "C", 9, 2, "120", "Satış");
        add("VIDA", "C", 1, 4, "320", "Konsinye çıkış");
        lines.write(db());
    }
};

// Given less received, in the quantities as entered; the lines one by one.
TEST_P(Consignments, SumsTheQuantitiesAsEnteredGivenLessReceived)
{
    const QStringList names{u"KODU"_s, u"FIRMA"_s, u"STOKKOD"_s, u"CINSI"_s, u"CMIKTAR"_s, u"GMIKTAR"_s, u"BAKIYE"_s};
    EXPECT_EQ(rowsOf(consignmentBalanceStatement({}), names),
              (QStringList{u"120|Alıcı|KUTU|Kutu|2.00|1.00|1.00"_s, u"120|Alıcı|VIDA|Vida|5.00|0.00|5.00"_s,
                           u"320|Bayi|VIDA|Vida|1.00|0.00|1.00"_s}));
    EXPECT_EQ(rowsOf(consignmentBalanceStatement({.account = u"120"_s, .group = u"G1"_s}), names),
              QStringList{u"120|Alıcı|KUTU|Kutu|2.00|1.00|1.00"_s});
    EXPECT_EQ(rowsOf(consignmentLinesStatement({.account = u"120"_s}), {u"STOKKOD"_s, u"FISTURU"_s, u"MIKTAR"_s}),
              (QStringList{u"KUTU|Konsinye çıkış|2.00"_s, u"KUTU|Konsinye giriş|1.00"_s, u"VIDA|Konsinye çıkış|5.00"_s}));
}

VEXA_INSTANTIATE_BACKENDS(DepotBalances);
VEXA_INSTANTIATE_BACKENDS(ShelfBalances);
VEXA_INSTANTIATE_BACKENDS(ContainerBalances);
VEXA_INSTANTIATE_BACKENDS(Consignments);

} // namespace
