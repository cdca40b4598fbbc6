/*
 * Checks how a column, an operator and a typed value become an SQL condition with bound values, on
 * each database backend. An accepted condition is tested three ways: its text, its bound values
 * and the codes of the rows it finds when run. A refused one goes through a helper that turns the
 * exception into its message. The dictionary is read from the database for every condition.
 */
#include "framework/filter/freecondition.h"

#include "framework/filter/filterdictionary.h"
#include "platform/usererror.h"
#include "tests/framework/filtertest.h"

#include <gtest/gtest.h>

using namespace vexa;
using framework::FreeCondition;

namespace {

class FreeConditions : public vexa::testing::FilterTest
{
protected:
    framework::FilterDictionary cards() { return framework::FilterDictionary::read(db(), QStringLiteral("FLTKART")); }

    /// The text of the UserError that `c` is refused with, or empty.
    QString refusal(const FreeCondition &c)
    {
        // An accepted condition gives the empty text, which then fails the comparison with the
        // message. Any exception but UserError leaves the helper and fails the test.
        try {
            framework::freeCondition(cards(), c, QString());
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return QString();
    }
};

// Needs no database, so it is a plain TEST under a suite name of its own; gtest does not let it
// share the fixture's.
TEST(FreeConditionOperators, ListTheSevenInTheirBoxOrder)
{
    EXPECT_EQ(framework::freeConditionOperators(), QStringList({"İÇİNDE", "=", "<>", "<=", ">=", "<", ">"}));
}

TEST_P(FreeConditions, TheValueIsReadByTheColumnsTypeAndBound)
{
    // Values are trimmed and converted before binding: " o'b " becomes %o'b%, and "1.000,5"
    // becomes 1000.5, the point grouping thousands and the comma starting the decimals. A typed %
    // gets a backslash so that LIKE takes it literally. A date equals a half-open range, 31
    // January up to but not including 1 February, so a time of day within the stored value still
    // matches.
    const struct
    {
        const char *name;
        FreeCondition condition;
        const char *sql;
        QVariantList values;
        QStringList codes;
    } cases[] = {
        {"İÇİNDE ignores case and binds a quote", {"ADI", "İÇİNDE", " o'b "}, "ADI LIKE ? ESCAPE '\\'", {"%o'b%"}, {"A"}},
        {"a typed % matches itself", {"ADI", "İÇİNDE", "%1"}, "ADI LIKE ? ESCAPE '\\'", {"%\\%1%"}, {"B"}},
        {"a NULL text is the empty text", {"ADI", "<>", "Ayşe"}, "(ADI IS NULL OR ADI <> ?)", {"Ayşe"}, {"A", "B", "D", "E"}},
        {"a number compares as a number", {"TUTAR", ">=", "100"}, "COALESCE(TUTAR,0) >= ?", {qint64(100)}, {"C", "E"}},
        {"Turkish digits", {"TUTAR", "<", "1.000,5"}, "COALESCE(TUTAR,0) < ?", {1000.5}, {"A", "B", "C", "D", "E"}},
        {"0 is a value, and NULL is 0", {"TUTAR", "=", "0"}, "COALESCE(TUTAR,0) = ?", {qint64(0)}, {"A", "D"}},
        {"an integer column", {"ADET", "<=", "5"}, "COALESCE(ADET,0) <= ?", {qint64(5)}, {"A", "B", "D"}},
        {"a date is its whole day",
         {"TARIH", "=", "31.01.2024"},
         "TARIH >= ? AND TARIH < ?",
         {day(2024, 1, 31), day(2024, 2, 1)},
         {"A"}},
        {"a NULL date is before every day", {"TARIH", "<", "1.2.2024"}, "(TARIH IS NULL OR TARIH < ?)", {day(2024, 2, 1)},
         {"A", "C", "D", "E"}},
        {"a blank value adds nothing", {"TUTAR", ">", "   "}, "", {}, {"A", "B", "C", "D", "E"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::SqlCondition where = framework::freeCondition(cards(), c.condition, QString());
        EXPECT_EQ(shape(where), QString::fromUtf8(c.sql));
        EXPECT_EQ(bound(where), c.values);
        EXPECT_EQ(found(where), c.codes);
    }
}

TEST_P(FreeConditions, AnAliasQualifiesTheDictionarysName)
{
    // The column name in the SQL is the dictionary's, not the typed one: adi comes out as ADI
    // behind the alias and a point.
    const platform::SqlCondition where = framework::freeCondition(cards(), {"adi", "=", "Ayşe"}, QStringLiteral("B"));
    EXPECT_EQ(shape(where), QStringLiteral("B.ADI = ?"));
}

TEST_P(FreeConditions, WhatTheColumnCannotTakeIsRefused)
{
    // 2.5 is refused because a point may only group thousands, as in 1.000. Every refusal carries
    // the same message, so the text does not tell which check failed.
    const struct
    {
        const char *name;
        FreeCondition condition;
    } cases[] = {
        {"a column outside the dictionary", {"FIRMA", "=", "x"}},
        {"a column that is SQL", {"ADI = ADI OR 1", "=", "x"}},
        {"a blob column", {"RESIM", "=", "x"}},
        {"an operator outside the list", {"ADI", "ARASINDA", "x"}},
        {"an operator that is SQL", {"ADI", "= ADI OR ADI =", "x"}},
        {"İÇİNDE on a number", {"TUTAR", "İÇİNDE", "1"}},
        {"İÇİNDE on a date", {"TARIH", "İÇİNDE", "2024"}},
        {"a text for a number", {"TUTAR", "=", "yüz"}},
        {"a point that groups no thousands", {"TUTAR", "=", "2.5"}},
        {"a day that does not exist", {"TARIH", "=", "30.02.2024"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.condition), QStringLiteral("Hatalı bilgi girdiniz"));
    }
}

VEXA_INSTANTIATE_BACKENDS(FreeConditions);

} // namespace
