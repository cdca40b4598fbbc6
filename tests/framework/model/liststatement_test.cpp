/*
 * Checks how the select of a list is put together. withKeyColumns adds missing key fields to a
 * column list, and ListStatement::of takes a ListSource, from which ordered() makes the final text
 * with its parameters. The form's own select goes before the fixed condition and the filter.
 */
#include "framework/forms/liststatement.h"

#include "platform/db/dberror.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::ListSource;
using framework::ListStatement;
using platform::SqlCondition;

namespace {

// A key counts as present when a column yields that name, in any case, with a table prefix or as
// an alias; NO inside MAX(NO) does not count. Missing keys are put in front one after another, so
// KODU, SISNO before ADI gives SISNO,KODU,ADI.
TEST(ListStatement, KeyColumnsJoinTheListByName)
{
    const struct
    {
        const char *columns;
        QStringList keys;
        const char *expected;
    } cases[] = {
        {"FISNO,ADI", {"NO"}, "NO,FISNO,ADI"},
        {"FISNO, NO", {"NO"}, "FISNO, NO"},
        {"K.NO, ADI", {"NO"}, "K.NO, ADI"},
        {"(SELECT MAX(NO) FROM X) AS NO, ADI", {"NO"}, "(SELECT MAX(NO) FROM X) AS NO, ADI"},
        {"(SELECT MAX(NO) FROM X) AS SONNO", {"NO"}, "NO,(SELECT MAX(NO) FROM X) AS SONNO"},
        {"kodu, ADI", {"KODU"}, "kodu, ADI"},
        {"ADI", {"KODU", "SISNO"}, "SISNO,KODU,ADI"},
        {"*", {"NO"}, "*"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(framework::withKeyColumns(QLatin1String(c.columns), c.keys), QLatin1String(c.expected)) << c.columns;
}

TEST(ListStatement, TheOpeningFollowsTheFormsOwnStatementTheFilterOrTheFixedCondition)
{
    ListSource source;
    source.table = QStringLiteral("ORNEKFIS");
    source.columns = QStringLiteral("NO,FISNO");
    EXPECT_EQ(ListStatement::of(source).ordered(QStringLiteral("FISNO"), true).sql,
              QStringLiteral("SELECT NO,FISNO FROM ORNEKFIS ORDER BY FISNO DESC"));

    source.fixed = SqlCondition::equals(QStringLiteral("FISNO"), QStringLiteral("F1"));
    const framework::SqlStatement fixed = ListStatement::of(source).ordered(QString());
    // Only the start is compared, since the rest of the parameter's name is not fixed here.
    EXPECT_TRUE(fixed.sql.startsWith(QStringLiteral("SELECT NO,FISNO FROM ORNEKFIS WHERE (FISNO = :")));
    ASSERT_EQ(fixed.params.size(), 1);
    EXPECT_EQ(fixed.params.at(0).value, QStringLiteral("F1"));

    // Filter mode: the limit stays bound after the order; no condition, no WHERE.
    ListSource filtered = source;
    filtered.fixed = SqlCondition();
    filtered.filterMode = true;
    filtered.maxRecords = 50;
    const framework::SqlStatement limited = ListStatement::of(filtered).ordered(QStringLiteral("ADI"));
    EXPECT_EQ(limited.sql, QStringLiteral("SELECT NO,FISNO FROM ORNEKFIS ORDER BY ADI LIMIT :LISTE_SINIRI"));
    ASSERT_EQ(limited.params.size(), 1);
    EXPECT_EQ(limited.params.at(0).value.toInt(), 50);
    filtered.filter = SqlCondition::equals(QStringLiteral("ADI"), QStringLiteral("x"));
    filtered.fixed = source.fixed;
    const framework::SqlStatement both = ListStatement::of(filtered).ordered(QString());
    EXPECT_TRUE(both.sql.contains(QStringLiteral(" AND "))) << qPrintable(both.sql);
    // One value each for the fixed condition, the filter and the record limit.
    EXPECT_EQ(both.params.size(), 3);

    // The form's own statement replaces the rest, and is ordered all the same.
    filtered.select = framework::SqlStatement{QStringLiteral("SELECT * FROM ORNEKFIS WHERE TUTAR > :T"), {{"T", 5}}};
    const framework::SqlStatement own = ListStatement::of(filtered).ordered(QStringLiteral("FISNO"));
    EXPECT_EQ(own.sql, QStringLiteral("SELECT * FROM ORNEKFIS WHERE TUTAR > :T ORDER BY FISNO"));
    // Only :T is left: the conditions and the limit set above no longer apply, and their values
    // must go with them.
    EXPECT_EQ(own.params.size(), 1);

    // The order text may not carry a second statement; it is refused before anything reaches a
    // database.
    EXPECT_THROW(ListStatement::of(source).ordered(QStringLiteral("FISNO; DROP TABLE X")), platform::DbError);
}

} // namespace
