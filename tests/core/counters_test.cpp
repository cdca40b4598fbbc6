/*
 * Tests how record keys, document numbers and generated names are handed out. The Keys and
 * DocumentNumbers fixtures create empty tables once the base set-up has run, and their tests write
 * the rows, counters or parameters they need before calling the core functions. Keys are checked
 * against both a counter row in NOLAR and the table's largest key, document numbers against the
 * largest number already stored. Two tests run four worker processes on the same firm through
 * runWorkstations and look for repeats in their combined result lines. The remaining tests hold
 * generated names against the server's time or a fixed pattern.
 */
#include "core/counters/documentnumbers.h"
#include "core/counters/documentnumberwidths.h"
#include "core/counters/generatednames.h"
#include "core/counters/keys.h"
#include "core/users/userpersonnel.h"
#include "platform/db/keptblanks.h"
#include "platform/db/civiltime.h"

#include "core/connection/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace vexa::core;
using vexa::platform::DbError;
using vexa::platform::SqlCondition;
using vexa::platform::Transaction;

namespace {

// Creates only STOKHAR, with REFNO as its key column. The counter table NOLAR must already be
// there once the base class has set up.
class Keys : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip inside the base SetUp ends only that function, so without this check the set-up
        // would go on to create the table for a test that is not to run.
        if (IsSkipped())
            return;
        createTable(QStringLiteral("STOKHAR"), QStringLiteral("REFNO F 8 key, STOKKOD V 20"));
    }

    // Only inserts, so a test that sets the same flag again must delete its row first, as the case
    // loop below does.
    void setCounter(const QString &flag, double value)
    {
        db().exec(QStringLiteral("INSERT INTO NOLAR (FLAG, FLAGNO) VALUES (:FLAG, :FLAGNO)"),
                  {{QStringLiteral("FLAG"), flag}, {QStringLiteral("FLAGNO"), value}});
    }

    void addKey(double key)
    {
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO) VALUES (:REFNO)"), {{QStringLiteral("REFNO"), key}});
    }

    QVariant counter(const QString &flag)
    {
        return db().scalar(QStringLiteral("SELECT FLAGNO FROM NOLAR WHERE FLAG = :FLAG"), {{QStringLiteral("FLAG"), flag}});
    }

    // Takes one key from the counter SHREFNO but writes no row to STOKHAR, so only the counter
    // remembers that the key is gone.
    double next() { return NoAl(session(), QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO")); }
};

// With the counter at 10 and the largest key 57, the first call gives 58 and stores 58. The second
// gives 59 although the table still ends at 57, which shows that the counter was moved past the
// table.
TEST_P(Keys, ContinueFromTheLargerOfCounterAndTable)
{
    struct Case
    {
        const char *name;
        // No value means that NOLAR has no row for the counter, which is not the same as a counter
        // at 0.
        std::optional<double> counter;
        std::optional<double> largestKey;
        double expected;
    };
    const Case cases[] = {
        {"a new counter on an empty table starts at 1", std::nullopt, std::nullopt, 1},
        {"a new counter continues from the table's largest key", std::nullopt, 57, 58},
        {"a table key above the counter wins", 10, 57, 58},
        {"a counter above the table's keys wins", 100, 57, 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM NOLAR"));
        db().exec(QStringLiteral("DELETE FROM STOKHAR"));
        if (c.counter)
            setCounter(QStringLiteral("SHREFNO"), *c.counter);
        // Two rows, such as 52 and 57, make the result depend on the largest key and not on the
        // number of rows.
        if (c.largestKey) {
            addKey(*c.largestKey - 5);
            addKey(*c.largestKey);
        }
        EXPECT_EQ(next(), c.expected);
        EXPECT_EQ(counter(QStringLiteral("SHREFNO")).toDouble(), c.expected);
        EXPECT_EQ(next(), c.expected + 1);
    }
}

// A block call returns its first key and leaves the counter on its last. After key 40 is written,
// a block of three returns 41 and takes 41 to 43, so the next single key is 44.
TEST_P(Keys, ABlockIsTheKeysThatManyCallsGiveAndTheNextContinuesAfterIt)
{
    const auto block = [this](int count) {
        return NoAl(session(), QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), count);
    };
    EXPECT_EQ(block(5), 1) << "a new counter: 1 to 5";
    EXPECT_EQ(counter(QStringLiteral("SHREFNO")).toDouble(), 5);
    EXPECT_EQ(next(), 6);
    addKey(40);
    EXPECT_EQ(block(3), 41) << "past a key written without the counter: 41 to 43";
    EXPECT_EQ(next(), 44);
    EXPECT_EQ(block(1), 45);
    // A count of 0 is refused before the counter moves: the last key given was 45 and the next is
    // still 46.
    EXPECT_THROW(block(0), vexa::platform::LogicError);
    EXPECT_EQ(next(), 46) << "a refused block takes nothing";
}

// Both counters look at the same empty table, so the 41 and 42 of STOKFIS and the 1 of SHREFNO can
// differ only through their own rows in NOLAR.
TEST_P(Keys, CountersAreSeparateAndNamedByTheCaller)
{
    setCounter(QStringLiteral("STOKFIS"), 40);
    EXPECT_EQ(NoAl(session(), QStringLiteral("STOKFIS"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO")), 41);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(NoAl(session(), QStringLiteral("STOKFIS"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO")), 42);
}

TEST_P(Keys, JoinTheCallersTransaction)
{
    {
        // The transaction is never committed, so it rolls back at the end of this block and takes
        // the counter's new row with it.
        Transaction tx(session().DBConn);
        EXPECT_EQ(next(), 1);
        // The depth is still 1, so taking a key neither ended the caller's transaction nor left
        // one of its own open.
        EXPECT_EQ(session().DBConn.transactionDepth(), 1);
    }
    // The caller rolled back: the key was never handed out.
    EXPECT_EQ(next(), 1);
}

// A missing table, a missing column and names that carry further SQL text all come back as
// DbError, not as a key.
TEST_P(Keys, FailuresPassToTheCaller)
{
    EXPECT_THROW(NoAl(session(), QStringLiteral("X"), QStringLiteral("YOKTABLO"), QStringLiteral("REFNO")), DbError);
    EXPECT_THROW(NoAl(session(), QStringLiteral("X"), QStringLiteral("STOKHAR"), QStringLiteral("YOKALAN")), DbError);
    EXPECT_THROW(NoAl(session(), QStringLiteral("X"), QStringLiteral("STOKHAR; DROP TABLE NOLAR"), QStringLiteral("REFNO")),
                 DbError);
    EXPECT_THROW(NoAl(session(), QStringLiteral("X"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO)--")), DbError);
}

// SQLite can start its log afresh only when no reader still holds it, so a statement left open by
// a key call would let the log grow with every commit.
TEST_P(Keys, KeysOutsideATransactionLetSqliteCheckpointItsLog)
{
    if (db().backend() != vexa::platform::Backend::Sqlite)
        GTEST_SKIP() << "SQLite's write-ahead log";
    if (db().scalar(QStringLiteral("PRAGMA journal_mode")).toString() != QLatin1String("wal"))
        GTEST_SKIP() << "the firm has no write-ahead log";
    // Every key is a commit of at least one page; SQLite checkpoints at
    // 1,000 pages in the log.
    for (int i = 0; i < 1500; ++i)
        next();
    vexa::platform::Query log(db(), QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    log.exec();
    ASSERT_TRUE(log.next());
    // Column 1 of the checkpoint's result is the number of pages in the log. If the log never
    // started afresh, 1500 commits would leave at least 1500; the limit of 1100 leaves some room
    // above SQLite's 1,000.
    EXPECT_LT(log.value(1).toInt(), 1100) << "pages in the log";
}

// Four workers taking 1000 keys each after key 500 must use up 501 to 4500. A set of 4000 keys
// with exactly these ends has neither a repeat nor a gap.
TEST_P(Keys, FourWorkstationsNeverGetTheSameKey)
{
    addKey(500);
    const QStringList users{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QList<QStringList> results = vexa::testing::runWorkstations(firm().settings(), QStringLiteral("keys"), 1000, users);
    // runWorkstations returns an empty list when a worker does not get ready, and the checks below
    // would then mean nothing.
    ASSERT_EQ(results.size(), 4);
    QSet<qint64> keys;
    qint64 largest = 0;
    for (const QStringList &lines : results) {
        EXPECT_EQ(lines.size(), 1000);
        for (const QString &line : lines) {
            keys.insert(line.toLongLong());
            largest = std::max(largest, line.toLongLong());
        }
    }
    EXPECT_EQ(keys.size(), 4000);
    EXPECT_EQ(largest, 4500);
    EXPECT_EQ(*std::min_element(keys.begin(), keys.end()), 501);
    EXPECT_EQ(counter(QStringLiteral("SHREFNO")).toDouble(), double(largest));
}

VEXA_INSTANTIATE_BACKENDS(Keys);

/// Quotations TEKLIF and opportunities of kinds, with the region of user 7;
/// the widths of three tables registered as their subsystems do.
class DocumentNumbers : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *table : {"TEKLIF", "FIYATTALEP", "MHFISM", "SIPM"})
            createTable(QLatin1String(table), QStringLiteral("FISNO F 8, EVRAKNO V 30, FISTURU V 20"));
        DocumentNumberWidths &widths = session().registry().part<DocumentNumberWidths>();
        widths.add(QStringLiteral("TEKLIF"), IntParameter{QStringLiteral("TEKEVRCHRSAY")});
        widths.add(QStringLiteral("FIYATTALEP"), IntParameter{QStringLiteral("FTAEVRCHRSAY")});
        // Registered in lower case although the table is created as MHFISM. The padding test
        // expects its width to apply all the same, so the lookup must ignore case.
        widths.add(QStringLiteral("mhfism"), IntParameter{QStringLiteral("MHEVRCHRSAY")});
        session().registry().part<UserPersonnel>().setReader([](Session &s) -> std::optional<UserPersonnelRecord> {
            // Only user 7 has a personnel record; the format test uses user 8 to see what becomes
            // of a region that is not known.
            if (s.KullaniciKodu != QLatin1String("7"))
                return std::nullopt;
            return UserPersonnelRecord{.code = QStringLiteral("P7"), .region = QStringLiteral("IST")};
        });
    }

    // Writes one row per number, all of the same kind. Each row takes the next FISNO, whichever
    // table it goes to.
    void store(const QString &table, const QStringList &numbers, const QString &kind = QString())
    {
        for (const QString &number : numbers)
            db().exec(QStringLiteral("INSERT INTO %1 (FISNO, EVRAKNO, FISTURU) VALUES (:FISNO, :EVRAKNO, :FISTURU)").arg(table),
                      {{QStringLiteral("FISNO"), ++m_key},
                       {QStringLiteral("EVRAKNO"), number},
                       {QStringLiteral("FISTURU"), kind}});
    }

    // The last FISNO given. It starts at 0 for every test, so the first stored row has key 1,
    // which DuplicateTest relies on.
    double m_key = 0;
};

// The running number is one above the largest stored tail whatever its prefix: 23-12 gives 13 even
// for a prefix of 24. Since nothing is saved between the cases, each of them ends in 13.
TEST_P(DocumentNumbers, EachFormatGivesItsPrefixOnTheWorkingDate)
{
    store(QStringLiteral("SIPM"), {QStringLiteral("24-7"), QStringLiteral("23-12"), QStringLiteral("ABC")});
    struct Case
    {
        const char *format;
        const char *user;
        const char *expected;
    };
    // Formats in lower case, with another ending than 99, with a blank at either end or empty give
    // the bare number. BK without a region leaves an empty prefix but keeps the hyphen: "-13".
    const Case cases[] = {
        {"YYAAGG-99", "7", "240305-13"},  {"GGAAYY-99", "7", "050324-13"}, {"YYAA-99", "7", "2403-13"},
        {"YY-99", "7", "24-13"},          {"YY.TT.BK-99", "7", "24.TE.IST-13"}, {"BK-99", "7", "IST-13"},
        {"BK.YYAA-99", "7", "IST.2403-13"}, {"BK-99", "8", "-13"},           {"yy-99", "7", "13"},
        {"YY-98", "7", "13"},             {"YY-99 ", "7", "13"},          {" YY-99", "7", "13"},
        {"", "7", "13"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Stored as the parameter window stores it, trailing blanks and all.
        setParameter(QStringLiteral("SIPEVRFMT"), vexa::platform::KeptBlanks::of(QLatin1String(c.format)));
        session().KullaniciKodu = QLatin1String(c.user);
        EXPECT_EQ(EvrakNoAl(session(), QStringLiteral("SIPEVRFMT"), QStringLiteral("SIPM"), QStringLiteral("EVRAKNO")),
                  QLatin1String(c.expected));
    }
    EXPECT_EQ(EvrakNoAl(session(), QString(), QStringLiteral("SIPM"), QStringLiteral("EVRAKNO")), QStringLiteral("13"));
}

// The width belongs to the table, not to the format. With width 6, 24-57 leads to 24-000058 in
// TEKLIF but to 24-58 in SIPM, which has no registered width. A width that is no number pads
// nothing, and a number longer than its width is kept whole, as 124 is with width 2.
TEST_P(DocumentNumbers, ThreeTablesPadTheRunningNumber)
{
    struct Case
    {
        const char *table;
        const char *parameter;
        const char *width;
        const char *largest;
        const char *expected;
    };
    const Case cases[] = {
        {"TEKLIF", "TEKEVRCHRSAY", "6", "24-57", "24-000058"},
        {"TEKLIF", "TEKEVRCHRSAY", "2", "24-123", "24-124"},
        {"TEKLIF", "TEKEVRCHRSAY", "abc", "24-57", "24-58"},
        {"FIYATTALEP", "FTAEVRCHRSAY", "4", "5", "24-0006"},
        {"MHFISM", "MHEVRCHRSAY", "3", "24-9", "24-010"},
        {"SIPM", "TEKEVRCHRSAY", "6", "24-57", "24-58"},
    };
    setParameter(QStringLiteral("TEKEVRFMT"), QStringLiteral("YY-99"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.width);
        const QString table = QLatin1String(c.table);
        // Rows of an earlier case would win otherwise: 24-123 left in TEKLIF would turn the third
        // case's 58 into 124.
        db().exec(QLatin1String("DELETE FROM ") + table);
        store(table, {QLatin1String(c.largest)});
        setParameter(QLatin1String(c.parameter), QLatin1String(c.width));
        EXPECT_EQ(EvrakNoAl(session(), QStringLiteral("TEKEVRFMT"), table, QStringLiteral("EVRAKNO")),
                  QLatin1String(c.expected));
    }
}

// Of these numbers only 8, 41 and 40 count, so the next is 42. An empty tail, a letter, a blank, a
// second hyphen or nineteen digits rule a number out, while a number without a hyphen counts as a
// whole.
TEST_P(DocumentNumbers, OnlyAllDigitTailsCount)
{
    store(QStringLiteral("SIPM"), {QStringLiteral("24-"), QStringLiteral("24-1A"), QStringLiteral("24- 90"),
                                   QStringLiteral("IST-1234567890123456789"), QStringLiteral("A-B-95"),
                                   QStringLiteral("IST.2403-8"), QStringLiteral("41"), QStringLiteral("-40")});
    EXPECT_EQ(EvrakNoAl(session(), QString(), QStringLiteral("SIPM"), QStringLiteral("EVRAKNO")), QStringLiteral("42"));
    // The rows were stored without a kind, so this column holds no number at all and counting
    // starts at 1.
    EXPECT_EQ(EvrakNoAl(session(), QString(), QStringLiteral("SIPM"), QStringLiteral("FISTURU")), QStringLiteral("1"));
}

// The result is the number alone, without its prefix. Case does not matter, so ank-12 leads to 13
// among the sales. Without the condition the other kind's ANK-30 counts too and gives 31. The row
// 100-3 is there for the "%" prefix at the end.
TEST_P(DocumentNumbers, RunningNumberOfAPrefix)
{
    store(QStringLiteral("SIPM"), {QStringLiteral("ANK-5"), QStringLiteral("ank-12"), QStringLiteral("ANK-7A"),
                                   QStringLiteral("IST-40"), QStringLiteral("100-3")},
          QStringLiteral("Satış"));
    store(QStringLiteral("SIPM"), {QStringLiteral("ANK-30")}, QStringLiteral("Alış"));
    const SqlCondition sales = SqlCondition::equals(QStringLiteral("FISTURU"), QStringLiteral("Satış"));
    EXPECT_EQ(EvrakNoSiraAl(session(), QStringLiteral("ANK-"), QStringLiteral("SIPM"), sales), QStringLiteral("13"));
    EXPECT_EQ(EvrakNoSiraAl(session(), QStringLiteral("ANK-"), QStringLiteral("SIPM")), QStringLiteral("31"));
    EXPECT_EQ(EvrakNoSiraAl(session(), QStringLiteral("IZM-"), QStringLiteral("SIPM"), sales), QStringLiteral("1"));
    // The prefix is the user's text: "%" in it matches itself.
    EXPECT_EQ(EvrakNoSiraAl(session(), QStringLiteral("1%-"), QStringLiteral("SIPM")), QStringLiteral("1"));
}

TEST_P(DocumentNumbers, FailuresAreReportedNotReturned)
{
    EXPECT_THROW(EvrakNoAl(session(), QString(), QStringLiteral("YOKTABLO"), QStringLiteral("EVRAKNO")), DbError);
    EXPECT_THROW(EvrakNoSiraAl(session(), QStringLiteral("IST-"), QStringLiteral("YOKTABLO")), DbError);
    EXPECT_THROW(EvrakNoSiraAl(session(), QStringLiteral("IST-"), QStringLiteral("SIPM"),
                               SqlCondition(QStringLiteral("YOKALAN = 1"))),
                 DbError);
    // The calls that threw have closed any transaction they opened, so the connection can be used
    // again.
    EXPECT_EQ(session().DBConn.transactionDepth(), 0);
}

// A number is a duplicate when another document of the same kind has it. Key 99 belongs to no
// stored row, so 24-7 is reported; key 1 is the row's own, so saving it again is not. Blank
// numbers are never reported here, nor is XXXXXXXXXX1, although it is stored.
TEST_P(DocumentNumbers, DuplicateTest)
{
    store(QStringLiteral("SIPM"), {QStringLiteral("24-7")}, QStringLiteral("Satış"));
    store(QStringLiteral("SIPM"), {QStringLiteral("XXXXXXXXXX1")}, QStringLiteral("Satış"));
    struct Case
    {
        const char *number;
        const char *kind;
        // The FISNO of the document being saved, which the search leaves out.
        double key;
        bool expected;
    };
    const Case cases[] = {
        {"24-7", "Satış", 99, true},           {"24-7", "Satış", 1, false},   {"24-7", "Alış", 99, false},
        {"24-8", "Satış", 99, false},          {"   ", "Satış", 99, false},   {"", "Satış", 99, false},
        {"XXXXXXXXXX1", "Satış", 99, false},   {" XXXXXXXXXX1", "Satış", 99, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(EvrakNoMukerrer(session().DBConn, QString::fromUtf8(c.number), QString::fromUtf8(c.kind),
                                  QStringLiteral("SIPM"), QStringLiteral("FISNO"), c.key),
                  c.expected);
    }
}

// Starting from an empty TEKLIF, four workers with 200 numbers each must reach 24-0800, padded to
// the width 4 set here. 800 different lines mean that no number was given twice.
TEST_P(DocumentNumbers, FourWorkstationsSavingAtOnceNeverShareANumber)
{
    setParameter(QStringLiteral("TEKEVRFMT"), QStringLiteral("YY-99"));
    setParameter(QStringLiteral("TEKEVRCHRSAY"), QStringLiteral("4"));
    const QStringList users{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QList<QStringList> results = vexa::testing::runWorkstations(firm().settings(), QStringLiteral("numbers"), 200, users);
    ASSERT_EQ(results.size(), 4);
    QSet<QString> numbers;
    for (const QStringList &lines : results) {
        EXPECT_EQ(lines.size(), 200);
        for (const QString &line : lines)
            numbers.insert(line);
    }
    EXPECT_EQ(numbers.size(), 800);
    EXPECT_TRUE(numbers.contains(QStringLiteral("24-0001")));
    EXPECT_TRUE(numbers.contains(QStringLiteral("24-0800")));
    // Counts in the table as well, since the workers' lines alone would not show that the numbers
    // were saved.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT EVRAKNO) FROM TEKLIF")).toInt(), 800);
}

VEXA_INSTANTIATE_BACKENDS(DocumentNumbers);

class TimedNames : public vexa::testing::SessionTest
{
};

// Blanks around the prefix are dropped, then "_" and the time as yyMMddHHmmss follow: 5 March
// 2024, 14:30:07 becomes 240305143007.
TEST_P(TimedNames, PrefixAndServerTime)
{
    EXPECT_EQ(ZamanliAdAl(QStringLiteral(" MASRAFH "), vexa::platform::civilDateTime(QDate(2024, 3, 5), QTime(14, 30, 7))),
              QStringLiteral("MASRAFH_240305143007"));

    // The name is taken between two readings of the server's clock, so the test does not depend on
    // this machine's clock agreeing with it.
    const QDateTime before = SunucuZamani(session());
    const QString name = ZamanliAdAl(session(), QStringLiteral(" AB"));
    const QDateTime after = SunucuZamani(session());
    ASSERT_TRUE(name.startsWith(QStringLiteral("AB_"))) << qPrintable(name);
    // mid(3) drops "AB_", and "20" completes the two-digit year so that the text can be read as
    // yyyyMMddHHmmss.
    const QDateTime at =
        vexa::platform::civil(QDateTime::fromString(QStringLiteral("20") + name.mid(3), QStringLiteral("yyyyMMddHHmmss")));
    // The name has no milliseconds, so the lower bound loses its own: a reading at 14:30:07.850
    // would otherwise lie after a name made in that same second.
    EXPECT_TRUE(at >= before.addMSecs(-before.time().msec()) && at <= after) << qPrintable(name);
}

VEXA_INSTANTIATE_BACKENDS(TimedNames);

// Both forms are upper-case hexadecimal without braces, one of them without hyphens too.
TEST(GeneratedNames, GuidTexts)
{
    const QString guid = GuidAl();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(guid)
                    .hasMatch())
        << qPrintable(guid);
    const QString plain = GuidAlDuz();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(plain).hasMatch()) << qPrintable(plain);
    EXPECT_NE(GuidAl(), guid);
}

TEST(GeneratedNames, RandomDigitStrings)
{
    // Allows a lone "0", or "0" followed by up to 15 digits of which the last is not 0: "025"
    // fits, "0250" does not.
    const QRegularExpression shape(QStringLiteral("^0([0-9]{0,14}[1-9])?$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString digits = RastgeleSayiAl();
        EXPECT_TRUE(shape.match(digits).hasMatch()) << qPrintable(digits);
        seen.insert(digits);
    }
    // The strings are random, not unique by rule, so up to nine repeats in 200 are accepted.
    EXPECT_GT(seen.size(), 190);
}

} // namespace
