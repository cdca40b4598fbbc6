/*
 * Tests three helpers of lookup lists against real tables: the column list completed with the
 * table's keys, the row filter that follows a user's authorisation code, and the caption of a code
 * list. The fixture defines TSTKART with the two keys KODU and SUBE, and the tests add the rows
 * they need.
 */
#include "framework/lookups/lookupstatement.h"
#include "platform/db/query.h"
#include "tests/core/dictionarytest.h"

#include <gtest/gtest.h>

using vexa::framework::codeListCaption;
using vexa::framework::lookupRowFilter;
using vexa::framework::withKeyColumns;

namespace {

class LookupStatement : public vexa::testing::DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        // A skip in the base class does not end this method, so it has to return before it defines
        // a table.
        if (IsSkipped())
            return;
        defineTable(QStringLiteral("TSTKART"),
                    {{QStringLiteral("KODU"), QLatin1Char('C'), 10},
                     {QStringLiteral("SUBE"), QLatin1Char('C'), 4},
                     {QStringLiteral("KODUADI"), QLatin1Char('C'), 30},
                     {QStringLiteral("YETKIKODU"), QLatin1Char('C'), 4}},
                    {QStringLiteral("KODU"), QStringLiteral("SUBE")});
    }
};

// A key counts as present by its own name or alias, whatever its case or table prefix. In the
// fourth case SUBE AS KODU supplies KODU, which leaves SUBE to be added, and the KODU inside the
// sub-select does not count.
TEST_P(LookupStatement, KeyColumnsTheListLacksGoInFrontByName)
{
    const struct
    {
        const char *columns;
        const char *statement;
    } cases[] = {
        // KODUADI holds "KODU" but is another column.
        {"KODUADI", "KODU,SUBE,KODUADI"},
        {"KODUADI, kodu", "SUBE,KODUADI, kodu"},
        {"K.SUBE,KODUADI", "KODU,K.SUBE,KODUADI"},
        {"(SELECT MAX(X.KODU) FROM TSTKART X) AS SONKOD, SUBE AS KODU", "SUBE,(SELECT MAX(X.KODU) FROM TSTKART X) AS SONKOD, SUBE AS KODU"},
        {"", "*"},
        {" * ", "*"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withKeyColumns(db(), QStringLiteral("TSTKART"), QString::fromLatin1(c.columns)), QString::fromLatin1(c.statement))
            << c.columns;
    // TSTYOK is not defined by the fixture, so there is no key to add and the list comes back
    // unchanged.
    EXPECT_EQ(withKeyColumns(db(), QStringLiteral("TSTYOK"), QStringLiteral("A,B")), QStringLiteral("A,B"));
}

TEST_P(LookupStatement, OnlyTablesWithAnAuthorisationCodeAreRestricted)
{
    defineTable(QStringLiteral("TSTSEMT"), {{QStringLiteral("SEMT"), QLatin1Char('C'), 10}}, {QStringLiteral("SEMT")});
    db().exec(QStringLiteral("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'A')"));
    for (const auto &[kodu, yetki] : {std::pair{"K1", ""}, {"K2", "A"}, {"K3", "B"}})
        db().exec(QStringLiteral("INSERT INTO TSTKART (KODU, SUBE, YETKIKODU) VALUES (:K, '1', :Y)"),
                  {{QStringLiteral("K"), QString::fromLatin1(kodu)}, {QStringLiteral("Y"), QString::fromLatin1(yetki)}});
    const auto visible = [&](const vexa::core::Session &s) {
        const auto filter = lookupRowFilter(s, db(), QStringLiteral("TSTKART"));
        // The clause is joined straight to the table name, so where() has to bring its own leading
        // space and keyword.
        vexa::platform::Query q(db(), QStringLiteral("SELECT KODU FROM TSTKART") + filter.where() + QStringLiteral(" ORDER BY KODU"));
        q.exec(filter.params());
        QStringList codes;
        while (q.next())
            codes << q.text(QStringLiteral("KODU"));
        return codes;
    };
    // K1 has no code and K2 has A, the code given to KNO 7; K3 has B and drops out. The session of
    // 99 sees all three.
    EXPECT_EQ(visible(session()), (QStringList{"K1", "K2"}));
    EXPECT_EQ(visible(*newSession(QStringLiteral("99"))), (QStringList{"K1", "K2", "K3"}));
    EXPECT_TRUE(lookupRowFilter(session(), db(), QStringLiteral("TSTSEMT")).isEmpty());
}

TEST_P(LookupStatement, ACodeListsCaptionIsItsGroupsDescription)
{
    // Emptied first, so that a caption can come from the two groups below and nowhere else.
    db().exec(QStringLiteral("DELETE FROM YOKOD"));
    db().exec(QStringLiteral("INSERT INTO YOKOD (FALAN, ACIKLAMA) VALUES ('AKTIVITE', 'Aktivite Türleri'), ('BOS', '')"));
    const struct
    {
        const char *filter;
        const char *caption;
    } cases[] = {
        {"FALAN='AKTIVITE'", "Aktivite Türleri"},
        {"falan = 'AKTIVITE' and OKOD<>''", "Aktivite Türleri"},
        {"FALAN='BOS'", ""},
        {"FALAN='YOK'", ""},
        {"OKOD='AKTIVITE'", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(codeListCaption(db(), QString::fromLatin1(c.filter)), QString::fromUtf8(c.caption)) << c.filter;
}

} // namespace

VEXA_INSTANTIATE_BACKENDS(LookupStatement);
