// The ledger's code trees on both backends: the views place each code by
// its dots, and the upgrade's default chart fills only an empty chart, all
// of it or nothing.
#include "ledger/chart/chartupgrade.h"
#include "ledger/chart/codetrees.h"
#include "schema/systemdefinition.h"
#include "tests/core/sessiontest.h"
#include "tests/schema/refusedrows.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

class CodeTrees : public vexa::testing::SessionTest
{
protected:
    int fillChart()
    {
        schema::SystemDefinition file(vexa::testing::FirmDatabase::systemDefinitionFile());
        return ledger::mhHesapPlaniOlustur(db(), file);
    }
};

TEST_P(CodeTrees, TheViewsPlaceEachCodeByItsDots)
{
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU, OZELKOD, USTHESAPKODU, ALT) VALUES ('120', 'Ö1', NULL, 'X'), "
              "('120.01', NULL, '999', ''), ('120.01.001', NULL, NULL, NULL), ('120.02', NULL, NULL, NULL), "
              "('770', NULL, NULL, NULL)"_s);
    db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, MASMERADI) VALUES ('M1', 'Üretim'), ('M1.01', 'Hat'), ('M2', 'Satış')"_s);
    EXPECT_EQ(rows(u"SELECT HESAPKODU, OZELKOD, ANA, ARA, ALT, USTHESAPKODU, ANAHESAPKODU FROM MHHESAPPLANVIEW "
                   "ORDER BY HESAPKODU"_s),
              (QStringList{u"120|Ö1|X||||120"_s, u"120.01|||X||120|120"_s, u"120.01.001||||X|120.01|120"_s,
                           u"120.02||||X|120|120"_s, u"770||X||X||770"_s}));
    EXPECT_EQ(rows(u"SELECT MASMERKOD, MASMERADI, ANA, ARA, ALT, USTMASKODU, ANAMASKODU FROM MHMASRAFVIEW ORDER BY MASMERKOD"_s),
              (QStringList{u"M1|Üretim|X||||M1"_s, u"M1.01|Hat|||X|M1|M1"_s, u"M2|Satış|X||X||M2"_s}));
    EXPECT_EQ(ledger::parentCode(u"120.01.001"_s), u"120.01"_s);
    EXPECT_EQ(ledger::parentCode(u"120"_s), QString());
}

TEST_P(CodeTrees, TheChartViewAddsThePostedTotalsOfEachAccountAndItsSubAccounts)
{
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('120'), ('120.01'), ('120.02'), ('1200')"_s);
    db().exec(u"INSERT INTO MHFISH (REFNO, HESAPKODU, BORCTL, ALACAKTL) VALUES (1, '120.01', 100, 0), "
              "(2, '120.02', 0, 30), (3, '120.02', 0, 90), (4, '1200', 5, 0)"_s);
    EXPECT_EQ(rows(u"SELECT HESAPKODU, BORCTL, ALACAKTL, BBAKIYE, ABAKIYE FROM MHHESAPPLAN2VW ORDER BY HESAPKODU"_s),
              (QStringList{u"120|100|120|0|20"_s, u"120.01|100|0|100|0"_s, u"120.02|0|120|0|120"_s, u"1200|5|0|5|0"_s}));
}

// A code's subtree is itself and the codes under it, whatever the letters
// LIKE would otherwise read as wildcards.
TEST_P(CodeTrees, ASubtreeHoldsTheCodeAndTheCodesUnderItOnly)
{
    db().exec(u"INSERT INTO MHFISH (REFNO, HESAPKODU) VALUES (1, '120'), (2, '120.01'), (3, '120.01.001'), "
              "(4, '1200'), (5, '121.01'), (6, '12_.01'), (7, '12%'), (8, '120.02')"_s);
    const struct
    {
        QString code;
        QStringList lines;
    } cases[] = {
        {u"120"_s, {u"120"_s, u"120.01"_s, u"120.01.001"_s, u"120.02"_s}},
        {u"120.01"_s, {u"120.01"_s, u"120.01.001"_s}},
        {u"12_"_s, {u"12_.01"_s}},
        {u"12%"_s, {u"12%"_s}},
        {u"12"_s, {}},
    };
    for (const auto &c : cases) {
        const platform::SqlCondition subtree = ledger::subtreeCondition(u"HESAPKODU"_s, c.code);
        EXPECT_EQ(rows(u"SELECT HESAPKODU FROM MHFISH"_s + subtree.where() + u" ORDER BY HESAPKODU"_s, subtree.params()),
                  c.lines)
            << qPrintable(c.code);
    }
}

TEST_P(CodeTrees, AnEmptyChartGetsTheUniformChartAndAnyOtherChartNothing)
{
    EXPECT_EQ(fillChart(), 257);
    EXPECT_EQ(rows(u"SELECT HESAPKODU, HESAPADI, AKTIF, HESAPTURU, HESAPTIPI FROM MHHESAPPLAN "
                   "WHERE HESAPKODU IN ('100', '101', '799') OR HESAPTURU <> '2' OR HESAPTIPI <> '99' ORDER BY HESAPKODU"_s),
              (QStringList{u"100|KASA HESABI|E|0|01"_s, u"101|ALINAN ÇEKLER|E|2|99"_s, u"799|ÜRETİM MALİYET HESABI|E|2|99"_s}));
    EXPECT_EQ(fillChart(), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHHESAPPLAN"_s), 257);

    db().exec(u"DELETE FROM MHHESAPPLAN"_s);
    db().exec(u"INSERT INTO MHHESAPPLAN (HESAPKODU) VALUES ('999')"_s);
    EXPECT_EQ(fillChart(), 0);
    EXPECT_EQ(rows(u"SELECT HESAPKODU FROM MHHESAPPLAN"_s), QStringList{u"999"_s});
}

// The 200th account of the 257 is refused: the chart stays empty, and the
// next run fills it whole.
TEST_P(CodeTrees, AFailingAccountLeavesTheChartEmpty)
{
    vexa::testing::refuseRows(db(), u"MHHESAPPLAN"_s, u"HESAPKODU"_s, u"%1 = '647'"_s);
    EXPECT_ANY_THROW(fillChart());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM MHHESAPPLAN"_s), 0);
}

// A firm of an earlier version has its cost centres' names under ACIKLAMA;
// the fix before the schema phase gives them the new column's name, and a
// firm that has it already is left alone.
TEST_P(CodeTrees, ACostCentresOldNameColumnIsRenamedOnce)
{
    createTable(u"MHMASRAF"_s, u"MASMERKOD V 20 key, ACIKLAMA V 100"_s);
    db().exec(u"INSERT INTO MHMASRAF (MASMERKOD, ACIKLAMA) VALUES ('M1', 'Üretim')"_s);
    ledger::keepCostCentreNames(db());
    ledger::keepCostCentreNames(db());
    EXPECT_EQ(rows(u"SELECT MASMERKOD, MASMERADI FROM MHMASRAF"_s), QStringList{u"M1|Üretim"_s});
}

VEXA_INSTANTIATE_BACKENDS(CodeTrees);

} // namespace
