/*
 * Checks that the T-SQL functions for text, dates and nulls give the same results on the backends
 * the tests run on. A table of expressions with expected texts drives the main test: select() runs
 * an expression as a one-row query, and normalized() brings the value into a text form that does
 * not depend on the backend. Further tests cover the names of date parts, refused arguments, real
 * columns with nulls, and the server's clock.
 */
#include "platform/db/database.h"
#include "platform/db/civiltime.h"
#include "platform/db/datepart.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "tests/support/backendtest.h"

#include <QDateTime>

using namespace vexa::platform;
using vexa::testing::BackendTest;

namespace {

// Date-times come back as stored text from SQLite and as QDateTime from
// PostgreSQL; both are compared in the stored form.
QString normalized(const QVariant &value)
{
    // A null would otherwise turn into an empty text and could not be told from a real one:
    // LEFT('abc', 0) expects an empty text, LEFT(NULL, 2) expects NULL.
    if (value.isNull())
        return QStringLiteral("NULL");
    // The format pads to three digits of milliseconds, as the stored text has them; without that,
    // equal times would differ as text.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return value.toString();
}

// One expression with its result. All results are written as text, in the form normalized() gives,
// so numbers, dates and nulls fit one table.
struct FunctionCase
{
    const char *expression;
    const char *expected;
    // Values for the named parameters of the expression; most cases have none.
    SqlParams params = {};
};

const FunctionCase Cases[] = {
    {"ISNULL(NULL, 'yok')", "yok"},
    {"ISNULL('var', 'yok')", "var"},
    {"ISNULL(NULL, 2) + 1", "3"},
    {"ISNULL(:P, 'yok')", "yok", {{"P", QVariant(QMetaType(QMetaType::QString))}}},
    {"'ISNULL(' || ISNULL (NULL, 'a') || ') -- LEFT(' /* RIGHT( */", "ISNULL(a) -- LEFT("},
    {"'it''s LEFT(x)' || LEFT('ab', 1)", "it's LEFT(x)a"},

    {"LEFT('Çağrı', 3)", "Çağ"},
    {"RIGHT('Çağrı', 2)", "rı"},
    {"LEFT('abc', 10)", "abc"},
    {"LEFT('abc', 0)", ""},
    {"LEFT('abc', -1)", "ab"},
    {"RIGHT('abc', -1)", "bc"},
    {"LEFT(NULL, 2)", "NULL"},

    {"LEN('abc  ')", "3"},
    {"LEN('  ab')", "4"},
    {"LEN('')", "0"},
    {"LEN('Şeker')", "5"},
    {"LEN(:P)", "2", {{"P", QStringLiteral("ğü ")}}},
    {"LEN(NULL)", "NULL"},

    {"CHARINDEX('-', 'AB-12')", "3"},
    {"CHARINDEX('x', 'abc')", "0"},
    {"CHARINDEX('b', 'abcb', 3)", "4"},
    {"CHARINDEX('b', 'abcb', 0)", "2"},
    {"CHARINDEX('b', 'abcb', 9)", "0"},
    {"CHARINDEX('', 'abc')", "0"},
    {"CHARINDEX('İST', 'istanbul')", "1"},
    {"CHARINDEX('I', 'bir')", "0"},
    {"CHARINDEX('ı', 'BIR')", "2"},
    {"CHARINDEX(:N, :H)", "4", {{"N", QStringLiteral("ş")}, {"H", QStringLiteral("ÇAYŞEKER")}}},
    {"CHARINDEX('a', NULL)", "NULL"},
    {"CAST(SUBSTRING('AB-0042', CHARINDEX('-', 'AB-0042') + 1, LEN('AB-0042') - CHARINDEX('-', 'AB-0042')) AS INTEGER)", "42"},

    {"DATEADD('DAY', 1, '2026-12-31 23:59:58.120')", "2027-01-01 23:59:58.120"},
    {"DATEADD('dd', -1, '2026-03-01')", "2026-02-28 00:00:00.000"},
    {"DATEADD('MONTH', 1, '2026-01-31')", "2026-02-28 00:00:00.000"},
    {"DATEADD('mm', 1, '2024-01-31T10:00:00')", "2024-02-29 10:00:00.000"},
    {"DATEADD('YEAR', 1, '2024-02-29')", "2025-02-28 00:00:00.000"},
    {"DATEADD('QUARTER', -1, '2026-05-31')", "2026-02-28 00:00:00.000"},
    {"DATEADD('WEEK', 2, '2026-01-01')", "2026-01-15 00:00:00.000"},
    {"DATEADD('HOUR', -1, '2026-01-01 00:30')", "2025-12-31 23:30:00.000"},
    {"DATEADD('mi', 90, '2026-01-01 10:00')", "2026-01-01 11:30:00.000"},
    {"DATEADD('SECOND', 1.9, '2026-01-01 10:00:00')", "2026-01-01 10:00:01.000"},
    {"DATEADD('MS', 5, '2026-01-01 10:00:00.998')", "2026-01-01 10:00:01.003"},
    {"DATEADD('DAY', :N, :D)", "2026-02-01 10:00:00.000",
     {{"N", 2}, {"D", vexa::platform::civilDateTime(QDate(2026, 1, 30), QTime(10, 0))}}},
    {"DATEADD('DAY', 1, NULL)", "NULL"},

    {"DATEDIFF('DAY', '2026-01-01 23:59', '2026-01-02 00:01')", "1"},
    {"DATEDIFF('DAY', '2026-01-02 00:01', '2026-01-01 23:59')", "-1"},
    {"DATEDIFF('DAY', '1969-12-31', '1970-01-02')", "2"},
    {"DATEDIFF('MONTH', '2026-01-31', '2026-02-01')", "1"},
    {"DATEDIFF('MONTH', '2025-03-15', '2026-01-01')", "10"},
    {"DATEDIFF('YEAR', '2025-12-31 23:59:59.999', '2026-01-01')", "1"},
    {"DATEDIFF('QUARTER', '2026-03-31', '2026-04-01')", "1"},
    {"DATEDIFF('WEEK', '2026-01-03', '2026-01-04')", "1"}, // Saturday to Sunday
    {"DATEDIFF('WEEK', '2026-01-04', '2026-01-10')", "0"}, // Sunday to Saturday
    {"DATEDIFF('HOUR', '1969-12-31 23:30', '1970-01-01 00:10')", "1"},
    {"DATEDIFF('MINUTE', '2026-01-01 10:00:59', '2026-01-01 10:01:00')", "1"},
    {"DATEDIFF('SECOND', '2026-01-01 10:00:00.999', '2026-01-01 10:00:01')", "1"},
    {"DATEDIFF('MS', '2026-01-01 10:00:00', '2026-01-01 10:00:00.250')", "250"},
    {"DATEDIFF('DAY', :A, :B)", "31", {{"A", QDate(2026, 1, 1)}, {"B", QDate(2026, 2, 1)}}},

    {"DATEPART('YEAR', '2026-08-09 13:45:30.250')", "2026"},
    {"DATEPART('QUARTER', '2026-08-09 13:45:30.250')", "3"},
    {"DATEPART('MONTH', '2026-08-09 13:45:30.250')", "8"},
    {"DATEPART('DAYOFYEAR', '2026-08-09 13:45:30.250')", "221"},
    {"DATEPART('DAY', '2026-08-09 13:45:30.250')", "9"},
    {"DATEPART('WEEK', '2026-08-09 13:45:30.250')", "32"}, // a Sunday: last day of its week
    {"DATEPART('WEEK', '2026-01-04')", "1"},
    {"DATEPART('WEEK', '2026-01-05')", "2"},
    {"DATEPART('WEEKDAY', '2026-08-09')", "7"},
    {"DATEPART('dw', '2026-08-10')", "1"}, // Monday
    {"DATEPART('HOUR', '2026-08-09 13:45:30.250')", "13"},
    {"DATEPART('Mi', '2026-08-09 13:45:30.250')", "45"},
    {"DATEPART('SECOND', '2026-08-09 13:45:30.250')", "30"},
    {"DATEPART('MILLISECOND', '2026-08-09 13:45:30.250')", "250"},
    {"DATEPART(:P, :D)", "2026", {{"P", QStringLiteral("yyyy")}, {"D", vexa::platform::civilDateTime(QDate(2026, 8, 9), QTime(1, 2))}}},
    {"DATEPART('YEAR', NULL)", "NULL"},
    {"YEAR('2026-08-09 13:45:30.250')", "2026"},
    {"MONTH('2026-08-09')", "8"},
    {"DAY('2026-08-09')", "9"},
};

class SqlFunctionsTest : public BackendTest
{
protected:
    // Runs one expression and returns its value; a refused expression leaves as a DbError. The
    // check for a row is an EXPECT because gtest's fatal assertions need a function that returns
    // void.
    QVariant select(const QString &expression, const SqlParams &params = {})
    {
        Query q(db(), QStringLiteral("SELECT ") + expression + QStringLiteral(" AS V"));
        q.exec(params);
        EXPECT_TRUE(q.next()) << expression.toStdString();
        return q.value(0);
    }
};

// DATEDIFF counts the boundaries crossed, not the time passed: 23:59 to 00:01 is one day though
// only two minutes lie between. Its weeks change on Sunday, while those of DATEPART change on
// Monday. 9 August 2026 is day 221; the first week has four days, and the other 217 make 31 weeks,
// so the result is 32.
TEST_P(SqlFunctionsTest, GiveTheTSqlResults)
{
    for (const FunctionCase &c : Cases) {
        const QString expression = QString::fromUtf8(c.expression);
        // Caught for each case, so that a refused expression is reported with the server's details
        // and the remaining cases still run.
        try {
            EXPECT_EQ(normalized(select(expression, c.params)), QString::fromUtf8(c.expected)) << c.expression;
        } catch (const DbError &e) {
            ADD_FAILURE() << c.expression << ": " << e.details().toStdString();
        }
    }
}

TEST_P(SqlFunctionsTest, AcceptEveryDatePartNameInAnyCase)
{
    // For the parts in the table above this moment gives a different number each, such as 8 for
    // the month, 9 for the day and 221 for the day of the year, so a name tied to the wrong part
    // shows.
    const QString date = QStringLiteral("'2026-08-09 13:45:30.250'");
    for (const DatePart &part : DatePart::all()) {
        // The length is passed along because the name is not assumed to end in a zero byte.
        const QString canonical = QString::fromLatin1(part.canonicalName().data(), qsizetype(part.canonicalName().size()));
        // Joins the results of two functions, so a name must work in both. For DAY this is "9
        // 2026-08-10 13:45:30.250".
        const QString expected = normalized(select(QStringLiteral("DATEPART('%1', %2)").arg(canonical, date))) + QLatin1Char(' ')
            + normalized(select(QStringLiteral("DATEADD('%1', 1, %2)").arg(canonical, date)));
        // The names of a part stand in one text, separated by blanks.
        for (const QString &name : QString::fromLatin1(part.names.data(), qsizetype(part.names.size())).split(QLatin1Char(' '))) {
            for (const QString &spelling : {name, name.toLower()}) {
                const QString got = normalized(select(QStringLiteral("DATEPART('%1', %2)").arg(spelling, date))) + QLatin1Char(' ')
                    + normalized(select(QStringLiteral("DATEADD('%1', 1, %2)").arg(spelling, date)));
                EXPECT_EQ(got, expected) << spelling.toStdString();
            }
        }
    }
}

TEST_P(SqlFunctionsTest, RefuseAnUnknownDatePartOrDate)
{
    EXPECT_THROW(select(QStringLiteral("DATEADD('FORTNIGHT', 1, '2026-01-01')")), DbError);
    // DAY is a known part, but its plural is not: names must match whole.
    EXPECT_THROW(select(QStringLiteral("DATEDIFF('DAYS', '2026-01-01', '2026-01-02')")), DbError);
    // A day that does not exist is refused and does not roll over into March.
    EXPECT_THROW(select(QStringLiteral("DATEPART('DAY', '2026-02-30')")), DbError);
}

TEST_P(SqlFunctionsTest, TakeTextAndDateColumns)
{
    const SqlDialect &d = db().dialect();
    db().exec(QStringLiteral("CREATE TABLE T (ID %1, ADI %2, TARIH %3)")
                  .arg(d.columnType(QLatin1Char('I'), 0), d.columnType(QLatin1Char('V'), 20), d.columnType(QLatin1Char('D'), 0)));
    // The blanks after "Ankara" and the 5 milliseconds are deliberate: the first must be gone when
    // read back, the second must survive the date arithmetic.
    db().exec(QStringLiteral("INSERT INTO T (ID, ADI, TARIH) VALUES (1, :ADI, :TARIH)"),
              {{QStringLiteral("ADI"), QStringLiteral("Ankara  ")}, {QStringLiteral("TARIH"), vexa::platform::civilDateTime(QDate(2026, 1, 31), QTime(9, 30, 0, 5))}});
    db().exec(QStringLiteral("INSERT INTO T (ID, ADI, TARIH) VALUES (2, NULL, NULL)"));
    Query q(db(), QStringLiteral("SELECT LEN(ADI) AS L, LEFT(ADI, 2) AS SOL, CHARINDEX('K', ADI) AS K, ISNULL(ADI, 'yok') AS ADI, "
                                 "DATEADD('MONTH', 1, TARIH) AS SONRA, DATEDIFF('DAY', TARIH, :GUN) AS GUN, YEAR(TARIH) AS YIL "
                                 "FROM T ORDER BY ID"));
    q.exec({{QStringLiteral("GUN"), QDate(2026, 3, 1)}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(QStringLiteral("L")), 6);
    EXPECT_EQ(q.text(QStringLiteral("SOL")), QStringLiteral("An"));
    // The capital K finds the small one: A, n, k makes position 3.
    EXPECT_EQ(q.integer(QStringLiteral("K")), 3);
    EXPECT_EQ(q.text(QStringLiteral("ADI")), QStringLiteral("Ankara")) << "stored without its trailing blanks";
    // February 2026 has no 31st, so the day drops to 28, while the time stays to the millisecond.
    EXPECT_EQ(q.dateTime(QStringLiteral("SONRA")), vexa::platform::civilDateTime(QDate(2026, 2, 28), QTime(9, 30, 0, 5)));
    // From 31 January to 1 March: 28 days of February and one more. The time of 9:30 does not
    // count.
    EXPECT_EQ(q.integer(QStringLiteral("GUN")), 29);
    EXPECT_EQ(q.integer(QStringLiteral("YIL")), 2026);
    ASSERT_TRUE(q.next());
    // The functions pass a null on; only ISNULL replaces it.
    EXPECT_TRUE(q.value(QStringLiteral("L")).isNull());
    EXPECT_EQ(q.text(QStringLiteral("ADI")), QStringLiteral("yok"));
    EXPECT_TRUE(q.value(QStringLiteral("SONRA")).isNull());
}

TEST_P(SqlFunctionsTest, GetDateIsTheLocalTimeInTheStoredForm)
{
    const QDateTime now = db().serverNow();
    // Five minutes leave room for clocks that disagree, in either direction, but an error of one
    // hour in the time zone, 3600 seconds, fails.
    EXPECT_LT(qAbs(now.secsTo(vexa::platform::civilNow())), 300);
    const QVariant raw = select(QStringLiteral("GETDATE()"));
    // The value is text on one backend and a QDateTime on the other, and toDateTime must read
    // both.
    EXPECT_TRUE(Query::toDateTime(raw).isValid()) << normalized(raw).toStdString();
    // The stored form has 10 characters for the date, a blank, and 12 for the time with its
    // milliseconds.
    EXPECT_EQ(normalized(raw).size(), 23);
}

VEXA_INSTANTIATE_BACKENDS(SqlFunctionsTest);

} // namespace
