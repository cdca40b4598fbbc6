/*
 * Feeds SQL statements to three text rewriters and compares each result with the exact text
 * expected, so blanks, letter case and comments outside the rewritten spots must come back as they
 * were. Each test is a table of pairs run through one function: null ordering for sort terms,
 * calls renamed for SQLite, or trailing blanks cut from compared literals. A pair with equal texts
 * marks a place the rewriter has to leave alone. No database is opened, so only the text is
 * judged.
 */
#include "platform/db/comparedliterals.h"
#include "platform/db/nullorder.h"
#include "platform/db/sqlitefunctions.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

using namespace vexa::platform;

namespace {

// Both texts are UTF-8, and the loops decode them before the call and the comparison.
struct Rewrite
{
    const char *sql;
    const char *expected;
};

// SQL Server sorts null as the lowest value and PostgreSQL as the highest, so an ascending term
// needs NULLS FIRST and a descending one NULLS LAST. The words go at the end of each term, before
// LIMIT, a window frame or the closing parenthesis, and a comma inside ISNULL(A, 0) ends no term.
TEST(NativeSql, PostgresSortsNullsAsSqlServerDoes)
{
    const Rewrite cases[] = {
        {"SELECT A FROM T", "SELECT A FROM T"},
        {"SELECT A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A NULLS FIRST"},
        {"SELECT A FROM T ORDER BY A DESC, B asc, C", "SELECT A FROM T ORDER BY A DESC NULLS LAST, B asc NULLS FIRST, C NULLS FIRST"},
        {"SELECT A FROM T ORDER BY A NULLS LAST", "SELECT A FROM T ORDER BY A NULLS LAST"},
        {"SELECT A FROM T ORDER BY ISNULL(A, 0) DESC LIMIT 5", "SELECT A FROM T ORDER BY ISNULL(A, 0) DESC NULLS LAST LIMIT 5"},
        {"SELECT A FROM T ORDER BY A COLLATE \"C\" DESC", "SELECT A FROM T ORDER BY A COLLATE \"C\" DESC NULLS LAST"},
        {"SELECT (SELECT B FROM U ORDER BY B LIMIT 1) AS X FROM T ORDER BY 1",
         "SELECT (SELECT B FROM U ORDER BY B NULLS FIRST LIMIT 1) AS X FROM T ORDER BY 1 NULLS FIRST"},
        {"SELECT ROW_NUMBER() OVER (PARTITION BY K ORDER BY A DESC ROWS UNBOUNDED PRECEDING) FROM T",
         "SELECT ROW_NUMBER() OVER (PARTITION BY K ORDER BY A DESC NULLS LAST ROWS UNBOUNDED PRECEDING) FROM T"},
        {"SELECT A FROM T WHERE B = 'ORDER BY A' -- ORDER BY A\nORDER BY A",
         "SELECT A FROM T WHERE B = 'ORDER BY A' -- ORDER BY A\nORDER BY A NULLS FIRST"},
        {"SELECT A FROM T ORDER BY CASE WHEN A IS NULL THEN 0 ELSE 1 END, B",
         "SELECT A FROM T ORDER BY CASE WHEN A IS NULL THEN 0 ELSE 1 END NULLS FIRST, B NULLS FIRST"},
        {"SELECT A FROM T UNION SELECT B FROM U ORDER BY 1 DESC", "SELECT A FROM T UNION SELECT B FROM U ORDER BY 1 DESC NULLS LAST"},
        {"CREATE FUNCTION F() RETURNS INT AS $$ SELECT 1 ORDER BY 1 $$", "CREATE FUNCTION F() RETURNS INT AS $$ SELECT 1 ORDER BY 1 $$"},
    };
    for (const Rewrite &c : cases)
        EXPECT_EQ(withNullOrderOfSqlServer(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

// ISNULL, LEFT and RIGHT count as functions just where a parenthesis follows, so LEFT JOIN and the
// postfix test A ISNULL stay. The collation goes after the parenthesis that closes the ISNULL
// call, past the nested calls.
TEST(NativeSql, SqliteReachesTheFunctionsItReservesNamesOf)
{
    const Rewrite cases[] = {
        {"SELECT ISNULL(ADI, '') FROM T", "SELECT COALESCE(ADI, '') COLLATE TURKCE FROM T"},
        {"SELECT isnull (LEFT(A, 2), RIGHT(B, 1)) FROM T", "SELECT COALESCE (\"LEFT\"(A, 2), \"RIGHT\"(B, 1)) COLLATE TURKCE FROM T"},
        {"SELECT A FROM T LEFT JOIN U ON U.K = T.K WHERE A ISNULL", "SELECT A FROM T LEFT JOIN U ON U.K = T.K WHERE A ISNULL"},
        {"SELECT 'ISNULL(' || \"LEFT(\" FROM T /* RIGHT( */", "SELECT 'ISNULL(' || \"LEFT(\" FROM T /* RIGHT( */"},
        {"SELECT 'it''s LEFT(' , LEFT(X,1) FROM T", "SELECT 'it''s LEFT(' , \"LEFT\"(X,1) FROM T"},
    };
    for (const Rewrite &c : cases)
        EXPECT_EQ(sqliteNativeSql(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

// A literal is trimmed when it is the whole operand of a comparison, an IN list, BETWEEN, LIKE or
// WHEN. The same equals sign assigns in SET, where 'a ' keeps its blank, and compares in the WHERE
// that follows, where 'd ' becomes 'd'. A doubled quote is content: 'it'' ' loses the blank and
// keeps both quotes.
TEST(NativeSql, ALiteralComparedWholeLosesItsTrailingBlanksAsABoundTextDoes)
{
    const Rewrite cases[] = {
        {"SELECT A FROM T WHERE K = 'abc  '", "SELECT A FROM T WHERE K = 'abc'"},
        {"SELECT A FROM T WHERE 'abc ' <> K AND K>='a '", "SELECT A FROM T WHERE 'abc' <> K AND K>='a'"},
        {"SELECT A FROM T WHERE K NOT IN ('a ', 'b', '  ')", "SELECT A FROM T WHERE K NOT IN ('a', 'b', '')"},
        {"SELECT A FROM T WHERE K BETWEEN 'a ' AND 'b ' AND L = 'c '",
         "SELECT A FROM T WHERE K BETWEEN 'a' AND 'b' AND L = 'c'"},
        {"SELECT A FROM T WHERE K LIKE 'ab% ' ESCAPE ' '", "SELECT A FROM T WHERE K LIKE 'ab%' ESCAPE ' '"},
        {"SELECT CASE K WHEN 'a ' THEN 'b ' ELSE 'c ' END FROM T", "SELECT CASE K WHEN 'a' THEN 'b ' ELSE 'c ' END FROM T"},
        {"SELECT A FROM T WHERE K = 'it'' '", "SELECT A FROM T WHERE K = 'it'''"},
        {"SELECT A FROM T WHERE K = /* x */ 'a ' -- 'b '\n", "SELECT A FROM T WHERE K = /* x */ 'a' -- 'b '\n"},
        // Parts of an expression, values and arguments keep their blanks.
        {"SELECT A || ' ' FROM T WHERE K = 'a ' || L OR K = L || ' ' OR K = 'a ' COLLATE TURKCE",
         "SELECT A || ' ' FROM T WHERE K = 'a ' || L OR K = L || ' ' OR K = 'a ' COLLATE TURKCE"},
        {"SELECT 'a ' AS X, LEN('a '), REPLACE(K, ' ', '') FROM T WHERE K IN (SELECT 'a ' FROM U)",
         "SELECT 'a ' AS X, LEN('a '), REPLACE(K, ' ', '') FROM T WHERE K IN (SELECT 'a ' FROM U)"},
        {"INSERT INTO T (K, L) VALUES ('a ', 'b ')", "INSERT INTO T (K, L) VALUES ('a ', 'b ')"},
        {"UPDATE T SET K = 'a ', L = CASE WHEN M = 'b ' THEN 'c ' END WHERE N = 'd '",
         "UPDATE T SET K = 'a ', L = CASE WHEN M = 'b' THEN 'c ' END WHERE N = 'd'"},
        {"SELECT A FROM T WHERE K = E'a ' AND \"K \" = 1", "SELECT A FROM T WHERE K = E'a ' AND \"K \" = 1"},
        {"SELECT A FROM T WHERE K = 'a ", "SELECT A FROM T WHERE K = 'a "},
    };
    // The statement is printed with a mismatch, and the loop goes on to the remaining pairs.
    for (const Rewrite &c : cases)
        EXPECT_EQ(withComparedLiteralsTrimmed(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

} // namespace
