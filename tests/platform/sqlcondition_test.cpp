/*
 * Runs conditions built with SqlCondition against a small table and compares the codes of the rows
 * they find. A condition carries its SQL text and its parameters; codes() puts the text into a
 * query, binds the parameters and collects the rows. The last test needs no database: it checks
 * which column names are refused before any statement is made.
 */
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"

using namespace vexa::platform;
using vexa::testing::BackendTest;

namespace {

class SqlConditionTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base class returns only from its own SetUp, so without this check the
        // statements below would run for a skipped test.
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("CREATE TABLE C (KODU %1, ADI %1)").arg(db().dialect().columnType(QLatin1Char('V'), 30)));
        // Most codes differ only in the middle character, so a wildcard taken literally and one
        // taken as a pattern find different rows. ADI gets the same value as KODU.
        for (const char *kod : {"A%1", "AB1", "A_1", "AX1", "O'NEIL", "A\\1"})
            db().exec(QStringLiteral("INSERT INTO C (KODU, ADI) VALUES (:K, :K)"), {{QStringLiteral("K"), QString::fromUtf8(kod)}});
    }

    QStringList codes(const SqlCondition &c)
    {
        // where() brings its own keyword and the blank before it, and is empty for an empty
        // condition, so it can follow the table name directly.
        Query q(db(), QLatin1String("SELECT KODU FROM C") + c.where() + QLatin1String(" ORDER BY KODU"));
        q.bind(c.params()).exec();
        QStringList out;
        while (q.next())
            out << q.text(QStringLiteral("KODU"));
        // The server sorts by its collation, the expected lists by character code; sorting again
        // makes both comparable.
        out.sort();
        return out;
    }
};

TEST_P(SqlConditionTest, UserTextReachesTheServerAsABoundValue)
{
    // startsWith and contains take % and _ literally: "A%" finds only A%1. In like they are
    // patterns: "A_1" finds all five codes that start with A. An empty list finds no row, and an
    // empty condition joined by && leaves the other one as it is.
    const struct { SqlCondition condition; QStringList expected; } cases[] = {
        {SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("O'NEIL")), {QStringLiteral("O'NEIL")}},
        {SqlCondition::startsWith(QStringLiteral("KODU"), QStringLiteral("A%")), {QStringLiteral("A%1")}},
        {SqlCondition::startsWith(QStringLiteral("KODU"), QStringLiteral("A_")), {QStringLiteral("A_1")}},
        {SqlCondition::contains(QStringLiteral("KODU"), QStringLiteral("\\")), {QStringLiteral("A\\1")}},
        {SqlCondition::like(QStringLiteral("KODU"), QStringLiteral("A_1")),
         {QStringLiteral("A%1"), QStringLiteral("A\\1"), QStringLiteral("A_1"), QStringLiteral("AB1"), QStringLiteral("AX1")}},
        {SqlCondition::in(QStringLiteral("KODU"), {QStringLiteral("AB1"), QStringLiteral("O'NEIL"), QStringLiteral("YOK")}),
         {QStringLiteral("AB1"), QStringLiteral("O'NEIL")}},
        {SqlCondition::in(QStringLiteral("KODU"), {}), {}},
        {SqlCondition::startsWith(QStringLiteral("KODU"), QStringLiteral("a")) && !SqlCondition::equals(QStringLiteral("ADI"), QStringLiteral("AB1")),
         {QStringLiteral("A%1"), QStringLiteral("A\\1"), QStringLiteral("A_1"), QStringLiteral("AX1")}},
        {SqlCondition() && SqlCondition::equals(QStringLiteral("KODU"), QStringLiteral("AX1")), {QStringLiteral("AX1")}},
    };
    for (const auto &c : cases) {
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(codes(c.condition), expected) << c.condition.sql().toStdString();
    }
}

TEST_P(SqlConditionTest, HandWrittenConditionsWithOneNameKeepTheirOwnValues)
{
    // Both conditions call their parameter K. If joining them kept a single K, one of the two rows
    // would be missing.
    const SqlCondition a(QStringLiteral("KODU = :K"), {{QStringLiteral("K"), QStringLiteral("AB1")}});
    const SqlCondition b(QStringLiteral("KODU = :K"), {{QStringLiteral("K"), QStringLiteral("AX1")}});
    EXPECT_EQ(codes(a || b), QStringList({QStringLiteral("AB1"), QStringLiteral("AX1")}));
}

VEXA_INSTANTIATE_BACKENDS(SqlConditionTest);

TEST(SqlCondition, RefusesColumnNamesThatAreNotIdentifiers)
{
    // A column name becomes part of the SQL text and cannot be bound like a value, so it must be
    // an identifier. One qualifier is allowed, as in K.KODU, but two are not.
    for (const char *bad : {"KODU = 1 OR 1", "KODU;", "", "1KODU", "A.B.C", "KODU--"})
        EXPECT_THROW(SqlCondition::equals(QString::fromUtf8(bad), 1), DbError) << bad;
    EXPECT_NO_THROW(SqlCondition::equals(QStringLiteral("K.KODU"), 1));
    EXPECT_TRUE(SqlCondition().where().isEmpty());
}

} // namespace
