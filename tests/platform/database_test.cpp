/*
 * Exercises the database layer against real servers: binding and reading, reuse of prepared
 * statements, transactions with savepoints, locks and snapshots, sorting and text rules, and
 * recovery from a lost connection. Most tests run once per backend on a table T made by the
 * fixture, and open a second Database on the same settings where another workstation is needed.
 * Tests of lost connections have a fixture of their own and run on PostgreSQL only. The plain
 * tests at the end cover date parsing, the opening of SQLite files and the check of identifiers.
 * Where the servers differ, the expected value is chosen by isPostgres().
 */
#include "platform/db/database.h"
#include "platform/db/civiltime.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowinserts.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqlitedialect.h"
#include "platform/db/transaction.h"
#include "platform/logicerror.h"
#include "tests/support/backendtest.h"
#include "tests/support/firmdatabase.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <tuple>

using namespace vexa::platform;
using namespace Qt::StringLiterals;
using vexa::testing::BackendTest;

namespace {

// KOD is the key of T and the other columns may be null, so a test can provoke a DbError at will
// by inserting the same KOD twice.
class DatabaseTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // The type text stands for both KOD and ADI, as %1 occurs twice in the statement below.
        const QString text = db().dialect().columnType(QLatin1Char('V'), 20);
        db().exec(QStringLiteral("CREATE TABLE T (KOD %1 NOT NULL PRIMARY KEY, ADI %1, TUTAR %2, TARIH %3)")
                      .arg(text, db().dialect().columnType(QLatin1Char('F'), 0),
                           db().dialect().columnType(QLatin1Char('D'), 0)));
    }

    // The count runs on the fixture's own connection, so inside an open transaction it includes
    // that transaction's uncommitted rows.
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }
    // One bound value fills both columns through a name that stands twice; tests on ADI rely on it
    // being equal to KOD. A key already in the table throws DbError.
    void insert(const QString &kod)
    {
        db().exec(QStringLiteral("INSERT INTO T (KOD, ADI) VALUES (:KOD, :KOD)"), {{QStringLiteral("KOD"), kod}});
    }
};

TEST_P(DatabaseTest, BindsTypedValuesAndReadsFieldsIgnoringCase)
{
    const QDateTime when = vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59, 58, 120));
    // The quote, the semicolon and the SQL words in the values would change the statement if
    // values were pasted into its text; bound, they come back as plain text.
    db().exec(QStringLiteral("INSERT INTO T (KOD, ADI, TUTAR, TARIH) VALUES (:KOD, :ADI, :TUTAR, :TARIH)"),
              {{QStringLiteral("KOD"), QStringLiteral("A'1")},
               {QStringLiteral("ADI"), QStringLiteral("Şeker; DROP TABLE T")},
               {QStringLiteral("TUTAR"), 1234.5},
               {QStringLiteral("TARIH"), when}});
    Query q(db(), QStringLiteral("SELECT KOD, ADI, TUTAR, TARIH FROM T WHERE KOD = :KOD"));
    // A name may be bound with or without its colon; both forms reach the same placeholder.
    q.bind(QStringLiteral(":KOD"), QStringLiteral("A'1")).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("adi")), QStringLiteral("Şeker; DROP TABLE T"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("Tutar")), 1234.5);
    EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")), when);
    // An unknown field name throws and does not read as null, so a misspelt name cannot pass for
    // an empty column.
    EXPECT_THROW(q.value(QStringLiteral("YOK")), DbError);
}

TEST_P(DatabaseTest, ValuesBoundAgainInAnyOrderGoToTheirNames)
{
    Query insert(db(), QStringLiteral("INSERT INTO T (KOD, ADI, TUTAR) VALUES (:KOD, :ADI, :TUTAR)"));
    insert.bind(QStringLiteral("KOD"), QStringLiteral("A")).bind(QStringLiteral("ADI"), QStringLiteral("a")).bind(QStringLiteral("TUTAR"), 1).exec();
    // The names come in another order than in the statement, so binding by position would put 2
    // into KOD.
    insert.bind(QStringLiteral("TUTAR"), 2).bind(QStringLiteral(":KOD"), QStringLiteral("B")).bind(QStringLiteral("ADI"), QStringLiteral("b")).exec();
    // TUTAR is not bound again and keeps the 2 of the run before, hence the expected "Cc2".
    insert.bind(QStringLiteral("ADI"), QStringLiteral("c")).bind(QStringLiteral("KOD"), QStringLiteral("C")).exec();
    Query q(db(), QStringLiteral("SELECT KOD, ADI, TUTAR FROM T ORDER BY KOD"));
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.text(QStringLiteral("KOD")) + q.text(QStringLiteral("ADI")) + QString::number(q.number(QStringLiteral("TUTAR")));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Aa1"), QStringLiteral("Bb2"), QStringLiteral("Cc2")}));
}

TEST_P(DatabaseTest, RowInsertsWriteSeveralRowsAStatementAsTheyWereAdded)
{
    // This row takes the key that the loop produces for i = 7, so the conflict clause has one row
    // to skip. Its ADI stays "K07", which is why 7 is not among the rows checked below.
    insert(QStringLiteral("K07"));
    const QDateTime when = civilDateTime(QDate(2026, 3, 1), QTime(10, 30));
    RowInserts inserts(db(), QStringLiteral("T"), {QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")},
                    QStringLiteral("ON CONFLICT (KOD) DO NOTHING"));
    // Four columns: 25 rows a statement, twice, and a statement of the 10 left.
    for (int i = 0; i < 60; ++i)
        inserts.add(QVariantList{QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Satır %1").arg(i), i * 1.5,
                              i % 2 ? QVariant(when.addDays(i)) : QVariant()});
    // One value for four columns is refused at once, and the rows already added are not disturbed:
    // finish() still accounts for them.
    EXPECT_THROW(inserts.add(QVariantList{QStringLiteral("K99")}), LogicError);
    // finish() writes the rows still waiting and returns the number inserted over all statements:
    // 60 added, less the one skipped, is 59.
    EXPECT_EQ(inserts.finish(), 59) << "the row whose key the table had is skipped";
    EXPECT_EQ(rows(), 60);
    Query q(db(), QStringLiteral("SELECT ADI, TUTAR, TARIH FROM T WHERE KOD = :KOD"));
    // These are the first and last rows of the three statements, 0 to 24, 25 to 49 and 50 to 59,
    // where an error in splitting would show.
    for (const int i : {0, 24, 25, 49, 50, 59}) {
        SCOPED_TRACE(i);
        q.bind(QStringLiteral("KOD"), QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'))).exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.text(QStringLiteral("ADI")), QStringLiteral("Satır %1").arg(i));
        EXPECT_DOUBLE_EQ(q.number(QStringLiteral("TUTAR")), i * 1.5);
        // Odd rows were given a date and even rows an empty QVariant, which must read back as an
        // invalid QDateTime.
        EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")), i % 2 ? when.addDays(i) : QDateTime());
    }
}

TEST_P(DatabaseTest, AWriteKeptForTheNextQueryOfItsTextRunsWithThatQuerysValues)
{
    const SqlDialect &d = db().dialect();
    db().exec(u"CREATE TABLE W (KOD %1 NOT NULL, METIN %2, RESIM %3, AKTIF %4, SAYI %5, ADET %6)"_s.arg(
        d.columnType(u'V', 10), d.columnType(u'T', 0), d.columnType(u'R', 0), d.columnType(u'B', 0),
        d.columnType(u'F', 0), d.columnType(u'I', 0)));
    // The values are QVariants so that a null, an empty value and a typed value remain three
    // different things on their way to the server.
    struct Row
    {
        QString kod;
        QVariant metin, resim, aktif, sayi, adet;
    };
    // The first row mixes characters that need escaping: a quote, a backslash and a comment mark.
    // Its byte array is given its length, 5, because it begins with a zero byte and would
    // otherwise be taken as empty. B holds null text and bytes, C holds empty ones.
    const QList<Row> table{
        {u"A"_s, u"O'nun \\ yolu; --"_s, QByteArray("\0\x01\xff\\'", 5), true, 0.1, 7},
        {u"B"_s, QString(), QByteArray(), false, -1234567.125, -2147483647},
        {u"C"_s, u""_s, QByteArray(""), QVariant(), 1e300, QVariant()},
        {u"D"_s, u"Işık"_s, QVariant(), true, QVariant(), 0},
    };
    // Each row by a Query of its own over the same text, so every one after
    // the first runs the statement the one before left; KOD stands twice.
    const QString sql = u"INSERT INTO W (KOD, METIN, RESIM, AKTIF, SAYI, ADET) "
                        "SELECT :KOD, :METIN, :RESIM, :AKTIF, :SAYI, :ADET WHERE NOT EXISTS (SELECT 1 FROM W WHERE KOD = :KOD)"_s;
    for (const Row &row : table) {
        Query insert(db(), sql);
        insert.exec({{u"KOD"_s, row.kod}, {u"METIN"_s, row.metin}, {u"RESIM"_s, row.resim}, {u"AKTIF"_s, row.aktif},
                     {u"SAYI"_s, row.sayi}, {u"ADET"_s, row.adet}});
        EXPECT_EQ(insert.rowsAffected(), 1) << row.kod.toStdString();
    }
    // A is in the table, so NOT EXISTS yields no row. If the second :KOD were left null, the
    // comparison would match nothing and a second A would go in, as W has no unique key.
    Query again(db(), sql);
    again.exec({{u"KOD"_s, u"A"_s}, {u"METIN"_s, u"ikinci"_s}});
    EXPECT_EQ(again.rowsAffected(), 0) << "the name standing twice has its one value";

    Query q(db(), u"SELECT METIN, RESIM, AKTIF, SAYI, ADET FROM W WHERE KOD = :KOD"_s);
    for (const Row &row : table) {
        SCOPED_TRACE(row.kod.toStdString());
        q.bind(u"KOD"_s, row.kod).exec();
        ASSERT_TRUE(q.next());
        // A null text or byte array is NULL, an empty one is not.
        EXPECT_EQ(q.value(0).isNull(), row.metin.toString().isNull());
        EXPECT_EQ(q.text(u"METIN"_s), row.metin.toString());
        EXPECT_EQ(q.value(1).isNull(), row.resim.toByteArray().isNull());
        EXPECT_EQ(q.value(1).toByteArray(), row.resim.toByteArray());
        EXPECT_EQ(q.value(2).isNull(), row.aktif.isNull());
        EXPECT_EQ(q.value(2).toBool(), row.aktif.toBool());
        EXPECT_EQ(q.value(3).isNull(), row.sayi.isNull());
        // The comparison is exact, without a tolerance: 0.1 and 1e300 must come back as the very
        // same doubles.
        EXPECT_EQ(q.number(u"SAYI"_s), row.sayi.toDouble());
        EXPECT_EQ(q.value(4).isNull(), row.adet.isNull());
        EXPECT_EQ(q.integer(u"ADET"_s), row.adet.toLongLong());
    }
    // A fraction for a whole-number column: PostgreSQL rounds it half away
    // from zero, SQLite keeps it.
    const bool rounds = d.backend() == Backend::Postgres;
    // Each pair gives the bound fraction and what PostgreSQL stores: 2.5 becomes 3 and -2.5
    // becomes -3. SQLite must give the fraction back.
    for (const auto &[kod, fraction, stored] : {std::tuple{u"E"_s, 2.5, 3.0}, std::tuple{u"F"_s, -2.5, -3.0}}) {
        Query insert(db(), sql);
        insert.exec({{u"KOD"_s, kod}, {u"SAYI"_s, 0.5}, {u"ADET"_s, fraction}});
        EXPECT_EQ(db().scalar(u"SELECT ADET FROM W WHERE KOD = :KOD"_s, {{u"KOD"_s, kod}}).toDouble(),
                  rounds ? stored : fraction);
    }
    Query update(db(), u"UPDATE W SET ADET = COALESCE(ADET, 0) + :N WHERE AKTIF = :AKTIF"_s);
    update.exec({{u"N"_s, 1}, {u"AKTIF"_s, true}});
    // AKTIF is true on A and D. The null on C matches neither this run nor the next, which finds
    // only B.
    EXPECT_EQ(update.rowsAffected(), 2);
    update.exec({{u"N"_s, 1}, {u"AKTIF"_s, false}});
    EXPECT_EQ(update.rowsAffected(), 1);
}

TEST_P(DatabaseTest, InvalidDatesAreBoundAsNull)
{
    // An invalid date has to arrive as NULL; sent as empty text it would fail on a date column or
    // escape the IS NULL count.
    db().exec(QStringLiteral("INSERT INTO T (KOD, TARIH) VALUES ('A', :D)"), {{QStringLiteral("D"), QDate()}});
    db().exec(QStringLiteral("INSERT INTO T (KOD, TARIH) VALUES ('B', :D)"), {{QStringLiteral("D"), QDateTime()}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE TARIH IS NULL")).toInt(), 2);
}

TEST_P(DatabaseTest, AStatementRunAgainKeepsEachValueWithItsNameInWhateverOrderTheyAreBound)
{
    Query insert(db(), u"INSERT INTO T (KOD, ADI, TUTAR) VALUES (:KOD, :ADI, :TUTAR)"_s);
    // Bindings gather on the query until exec(), so they may be spread over several statements.
    insert.bind(u"KOD"_s, u"A"_s).bind(u"ADI"_s, u"bir"_s);
    insert.bind(u"TUTAR"_s, 1).exec();
    // The same names again: in another order, one of them twice, and with a
    // colon.
    insert.bind(u"TUTAR"_s, 2).bind(u"KOD"_s, u"B"_s);
    // The later bind of a name replaces the earlier one: TUTAR was 2 and goes in as 3. The run
    // after this one does not bind TUTAR and so writes 3 again.
    insert.bind(u":ADI"_s, u"iki"_s).bind(u"TUTAR"_s, 3).exec();
    insert.bind(u"ADI"_s, u"üç"_s).bind(u"KOD"_s, u"C"_s).exec();
    Query q(db(), u"SELECT KOD, ADI, TUTAR FROM T ORDER BY KOD"_s);
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.text(u"KOD"_s) + u' ' + q.text(u"ADI"_s) + u' '
                    + QString::number(q.number(u"TUTAR"_s));
    EXPECT_EQ(rows, (QStringList{u"A bir 1"_s, u"B iki 3"_s, u"C üç 3"_s}));
}

TEST_P(DatabaseTest, OutermostScopeCommitsAndFailureLeavesNothing)
{
    {
        // The inner block ends the scope object before the count, so what is counted is what the
        // commit left.
        Transaction tx(db());
        insert(QStringLiteral("A"));
        tx.commit();
    }
    EXPECT_EQ(rows(), 1);
    // The duplicate key throws before commit() is reached. Leaving the block destroys tx, which
    // rolls back, so B disappears together with the failed insert.
    try {
        Transaction tx(db());
        insert(QStringLiteral("B"));
        insert(QStringLiteral("A")); // duplicate key
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(rows(), 1);
    // A depth other than zero would make the next Transaction a nested one, whose commit does not
    // reach the server as a COMMIT.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(DatabaseTest, InnerFailureRollsBackToItsSavepointAndOuterWorkCommits)
{
    // Trace: A goes in, the inner scope adds B and then fails on A, and its rollback removes B
    // alone. PostgreSQL refuses further statements after an error until it is rolled back, so C
    // can go in only because the inner scope returned to its savepoint.
    Transaction outer(db());
    insert(QStringLiteral("A"));
    try {
        Transaction inner(db());
        EXPECT_TRUE(inner.isNested());
        insert(QStringLiteral("B"));
        insert(QStringLiteral("A"));
        inner.commit();
    } catch (const DbError &) {
    }
    insert(QStringLiteral("C"));
    outer.commit();
    Query q(db(), QStringLiteral("SELECT KOD FROM T ORDER BY KOD"));
    q.exec();
    QStringList codes;
    while (q.next())
        codes << q.text(QStringLiteral("KOD"));
    EXPECT_EQ(codes, QStringList({QStringLiteral("A"), QStringLiteral("C")}));
}

TEST_P(DatabaseTest, NestedCommitDoesNotEndTheCallersTransaction)
{
    {
        // The inner commit keeps its work only as part of the outer scope. The depth goes from 2
        // to 1, and when outer ends uncommitted, A goes with it.
        Transaction outer(db());
        {
            Transaction inner(db());
            insert(QStringLiteral("A"));
            inner.commit();
        }
        EXPECT_EQ(db().transactionDepth(), 1);
        // outer leaves without commit
    }
    EXPECT_EQ(rows(), 0);
}

TEST_P(DatabaseTest, TryExecSurvivesAFailingStatementInsideATransaction)
{
    Transaction tx(db());
    insert(QStringLiteral("A"));
    QString error;
    // On PostgreSQL a failed statement makes the whole transaction unusable. tryExec() has to
    // contain the failure, or the insert of B and the commit below would fail too.
    EXPECT_FALSE(db().tryExec(QStringLiteral("INSERT INTO YOK_TABLO (A) VALUES (1)"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    insert(QStringLiteral("B"));
    tx.commit();
    EXPECT_EQ(rows(), 2);
}

TEST_P(DatabaseTest, AStatementPreparedBeforeATableWasRebuiltSeesTheNewTable)
{
    const QString sql = QStringLiteral("SELECT * FROM R WHERE A = :A");
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A) VALUES (1)"));
    // Two rounds with the same text leave a statement that has been prepared and used again, which
    // the query after the rebuild could pick up.
    for (int round = 0; round < 2; ++round) {
        Query q(db(), sql);
        q.bind(QStringLiteral("A"), 1).exec();
        EXPECT_EQ(q.fieldCount(), 1);
    }
    db().exec(QStringLiteral("DROP TABLE R"));
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER, B INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A, B) VALUES (1, 2)"));
    Query q(db(), sql);
    q.bind(QStringLiteral("A"), 1).exec();
    ASSERT_TRUE(q.next());
    // SELECT * must follow the new table; a statement kept from the old one would still report a
    // single field.
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.value(QStringLiteral("B")).toInt(), 2);
}

TEST_P(DatabaseTest, AStatementKeptByAnotherWorkstationFollowsATableRebuild)
{
    const QString sql = QStringLiteral("SELECT * FROM R WHERE A = :A");
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER, B INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A, B) VALUES (1, 2)"));
    // The rebuilds below go through db(), so this second connection learns of them only when it
    // runs its own statement again.
    Database other;
    other.open(firm().settings());
    // Each call makes a new Query over the same text and so meets whatever statement the
    // connection kept. The names are put in upper case because PostgreSQL folds unquoted names to
    // lower case.
    const auto read = [&other, &sql] {
        Query q(other, sql);
        q.bind(QStringLiteral("A"), 1).exec();
        QStringList row;
        while (q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.fieldName(i).toUpper() + QLatin1Char('=') + q.value(i).toString();
        return row.join(QLatin1Char(' '));
    };
    EXPECT_EQ(read(), QStringLiteral("A=1 B=2"));
    EXPECT_EQ(read(), QStringLiteral("A=1 B=2")) << "the second run uses the kept statement";

    db().exec(QStringLiteral("DROP TABLE R"));
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER, B INTEGER, C INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A, B, C) VALUES (1, 2, 3)"));
    EXPECT_EQ(read(), QStringLiteral("A=1 B=2 C=3"));

    db().exec(QStringLiteral("DROP TABLE R"));
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A) VALUES (1)"));
    // Inside a transaction SQLite prepares the statement again in place;
    // on PostgreSQL the failure ended the transaction, so the operation runs
    // again from its start.
    int runs = 0;
    QString seen;
    // The counter rises before the transaction begins, so it counts the attempts, also one that
    // fails at its first read.
    other.retrying([&] {
        ++runs;
        Transaction tx(other);
        seen = read();
        tx.commit();
    });
    EXPECT_EQ(seen, QStringLiteral("A=1"));
    // On PostgreSQL the first run fails on the stale statement inside the transaction and the
    // second succeeds; SQLite gets through in one.
    EXPECT_EQ(runs, isPostgres() ? 2 : 1);
    EXPECT_EQ(read(), QStringLiteral("A=1")) << "the stale statement was not kept";
}

TEST_P(DatabaseTest, AStatementInUseStaysPreparedWhileOneOffStatementsPassThrough)
{
    if (!isPostgres())
        GTEST_SKIP() << "only PostgreSQL lists its prepared statements";
    // The statement in use sorts before every one-off statement.
    const QString inUse = QStringLiteral("SELECT 0 AS KEPT, :P AS P");
    // Each round runs the shared statement and then a text that occurs once. After 300 rounds far
    // more texts have passed than may be kept, yet the shared one was used in every round and must
    // have stayed.
    for (int i = 1; i <= 300; ++i) {
        db().scalar(inUse, {{QStringLiteral("P"), i}});
        db().scalar(QStringLiteral("SELECT %1 AS ONCE, :P AS P").arg(i), {{QStringLiteral("P"), i}});
    }
    // pg_prepared_statements lists the statements of the asking connection only, so the question
    // has to go through db() itself.
    const auto prepared = [this](const QString &condition) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE ") + condition).toInt();
    };
    EXPECT_EQ(prepared(QStringLiteral("statement LIKE '%SELECT 0 AS KEPT%'")), 1);
    EXPECT_LE(prepared(QStringLiteral("statement LIKE '%AS ONCE%'")), 128) << "the store is bounded";
}

TEST_P(DatabaseTest, ALiveQueryRunAgainAfterASchemaChangeIsPreparedAgain)
{
    db().exec(QStringLiteral("CREATE TABLE R (A INTEGER)"));
    db().exec(QStringLiteral("INSERT INTO R (A) VALUES (1)"));
    // Unlike in the tests above, the same Query object lives across the change of the table.
    Query q(db(), QStringLiteral("SELECT * FROM R WHERE A = :A"));
    q.bind(QStringLiteral("A"), 1).exec();
    EXPECT_EQ(q.fieldCount(), 1);
    db().exec(QStringLiteral("ALTER TABLE R ADD COLUMN B INTEGER"));
    db().exec(QStringLiteral("UPDATE R SET B = 7"));
    // Nothing is bound again: the value of A from the first run still applies, while the list of
    // fields has to be read afresh.
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.value(QStringLiteral("B")).toInt(), 7);
}

TEST_P(DatabaseTest, AWalkMayRunOtherStatementsAndUpdateWhatItWalks)
{
    for (const char *kod : {"A", "B", "C", "D", "E"})
        insert(QString::fromLatin1(kod));
    Transaction tx(db());
    // The walk is sorted by KOD while the updates touch TUTAR only, so they do not move a row
    // within the order being walked.
    Query walk(db(), QStringLiteral("SELECT KOD FROM T ORDER BY KOD"));
    walk.exec();
    QStringList walked;
    while (walk.next()) {
        walked << walk.text(QStringLiteral("KOD"));
        // The number bound is the count of rows walked so far, 1 for A up to 5 for E, which makes
        // the sum 15. A row visited twice or left out would change it.
        db().exec(QStringLiteral("UPDATE T SET TUTAR = :N WHERE KOD = :KOD"),
                  {{QStringLiteral("N"), walked.size()}, {QStringLiteral("KOD"), walked.last()}});
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
    tx.commit();
    EXPECT_EQ(walked, QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(TUTAR) FROM T")).toInt(), 15);
}

TEST_P(DatabaseTest, ARefusedCommitEndsTheTransaction)
{
    if (!isPostgres())
        db().exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    db().exec(QStringLiteral("CREATE TABLE P (ID INTEGER PRIMARY KEY)"));
    // The deferred check moves the refusal from the INSERT to the COMMIT: the row pointing at 99
    // goes in although P is empty.
    db().exec(QStringLiteral("CREATE TABLE C (ID INTEGER, P INTEGER REFERENCES P (ID) DEFERRABLE INITIALLY DEFERRED)"));
    {
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO C (ID, P) VALUES (1, 99)"));
        EXPECT_THROW(tx.commit(), DbError) << "the deferred check refuses the COMMIT";
    }
    // SQLite keeps a transaction open when a deferred key refuses its COMMIT, so the scope has to
    // roll it back for the depth and the server to agree.
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM C")).toInt(), 0);
    // Another workstation can write at once: no transaction was left open.
    Database other;
    other.open(firm().settings());
    other.exec(QStringLiteral("INSERT INTO T (KOD) VALUES ('X')"));
    // The connection whose commit was refused must be able to begin again; X from the other
    // workstation and Y from here make two rows.
    Transaction next(db());
    insert(QStringLiteral("Y"));
    next.commit();
    EXPECT_EQ(rows(), 2);
}

TEST_P(DatabaseTest, AFailedStatementInsideATransactionFailsItsCommit)
{
    Transaction tx(db());
    insert(QStringLiteral("A"));
    // The error is caught here and the scope carries on, like a caller who ignores a failure, so
    // commit() meets a transaction with a failed statement in it.
    EXPECT_THROW(insert(QStringLiteral("A")), DbError);
    // PostgreSQL has aborted the transaction and would answer COMMIT with a
    // silent ROLLBACK; SQLite keeps the first row.
    if (isPostgres())
        EXPECT_THROW(tx.commit(), DbError);
    else
        tx.commit();
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(rows(), isPostgres() ? 0 : 1);
    // A connection still held in the aborted transaction would refuse this insert.
    insert(QStringLiteral("B"));
}

TEST_P(DatabaseTest, TrailingBlanksMakeNoOtherValueOrKey)
{
    // The blanks at the end are not kept: the value reads back as "ABC" further down.
    insert(QStringLiteral("ABC  "));
    // The second spelling differs in case as well, so comparing also ignores case.
    for (const char *typed : {"ABC", "abc ", "ABC     "})
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE KOD = :K"), {{QStringLiteral("K"), QString::fromLatin1(typed)}})
                      .toInt(),
                  1)
            << typed;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT KOD FROM T")).toString(), QStringLiteral("ABC"));
    EXPECT_THROW(insert(QStringLiteral("ABC")), DbError) << "one key";
    // ADI holds the same text as KOD, so this compares " ABC" with "ABC": blanks at the front do
    // make another value.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE ADI = :A"), {{QStringLiteral("A"), QStringLiteral(" ABC")}})
                  .toInt(),
              0)
        << "leading blanks count";
}

TEST_P(DatabaseTest, NullsSortFirstAscendingAndLastDescending)
{
    // A and B get no TUTAR and are the nulls; C has 1 and D has 2.
    insert(QStringLiteral("A"));
    insert(QStringLiteral("B"));
    db().exec(QStringLiteral("INSERT INTO T (KOD, ADI, TUTAR) VALUES ('C', 'x', 1), ('D', 'y', 2)"));
    // PostgreSQL by itself puts nulls last when ascending, so the wanted order has to be added to
    // the statement. Descending by TUTAR gives D (2), C (1), then the nulls A and B: "DCAB". A
    // NULLS LAST written by the caller must stand, and the words ORDER BY inside a quoted text
    // must not be taken for a clause. Subqueries and window functions follow the same rule.
    const struct { const char *sql; const char *order; } cases[] = {
        {"SELECT KOD FROM T ORDER BY TUTAR, KOD", "ABCD"},
        {"SELECT KOD FROM T ORDER BY TUTAR ASC, KOD DESC", "BACD"},
        {"SELECT KOD FROM T ORDER BY TUTAR DESC, KOD", "DCAB"},
        {"SELECT KOD FROM (SELECT KOD, TUTAR FROM T ORDER BY TUTAR DESC LIMIT 3) X ORDER BY TUTAR, KOD", "ACD"},
        {"SELECT KOD FROM T ORDER BY COALESCE(TUTAR, NULL) DESC, KOD", "DCAB"},
        {"SELECT KOD FROM T ORDER BY TUTAR NULLS LAST, KOD", "CDAB"},
        {"SELECT KOD FROM T WHERE ADI <> 'ORDER BY' ORDER BY TUTAR DESC, KOD", "DCAB"},
        {"SELECT KOD FROM (SELECT KOD, ROW_NUMBER() OVER (ORDER BY TUTAR DESC, KOD) AS N FROM T) X ORDER BY N", "DCAB"},
    };
    for (const auto &c : cases) {
        Query q(db(), QString::fromLatin1(c.sql));
        q.exec();
        QString order;
        while (q.next())
            order += q.text(QStringLiteral("KOD"));
        EXPECT_EQ(order, QString::fromLatin1(c.order)) << c.sql;
    }
}

TEST_P(DatabaseTest, GetDateIsTheTimeOfEachStatementInsideATransaction)
{
    Transaction tx(db());
    const QDateTime first = db().serverNow();
    // PostgreSQL's now() stands still for a whole transaction and would give a difference of 0.
    // The pause is 30 ms and only 20 are asked for, which leaves room for coarse clocks.
    QThread::msleep(30);
    const QDateTime second = db().serverNow();
    tx.commit();
    EXPECT_GE(first.msecsTo(second), 20);
}

TEST_P(DatabaseTest, AReadOnlyScopeRefusesWritesAndStopsAStatementAtItsTimeLimit)
{
    {
        Transaction read(db(), TransactionAccess::ReadOnly);
        // The refusal must come from the statement itself, not later from a commit.
        EXPECT_THROW(insert(QStringLiteral("A")), DbError);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    insert(QStringLiteral("B")) /* a read-only scope leaves nothing behind */;
    {
        // The statement counts up to a thousand million by recursion, far more than fits in 300
        // ms, so only the limit can end it.
        Transaction read(db(), TransactionAccess::ReadOnly, std::chrono::milliseconds(300));
        QElapsedTimer timer;
        timer.start();
        try {
            db().scalar(QStringLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 1000000000) "
                                       "SELECT COUNT(*) FROM N"));
            ADD_FAILURE() << "the statement ran to its end";
        } catch (const DbError &e) {
            // The time limit has a kind of its own, which lets a caller tell it from a faulty
            // statement and show the user its plain message.
            EXPECT_EQ(e.kind(), DbError::Kind::TimeLimit) << e.details().toStdString();
            EXPECT_EQ(e.text(), QStringLiteral("Sorgu süre sınırını aştı ve durduruldu"));
        }
        // The bound is far above the 300 ms, to allow for a slow machine, and still far below a
        // full run.
        EXPECT_LT(timer.elapsed(), 5000);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 200000) "
                                         "SELECT COUNT(*) FROM N"))
                  .toInt(),
              200000)
        << "the limit went with its scope";
}

TEST_P(DatabaseTest, AReaderDoesNotWaitForAnotherWorkstationsWriteLock)
{
    insert(QStringLiteral("A"));
    Database writer;
    writer.open(firm().settings());
    // This write stays open while the other connection reads. Both run on this thread, so a reader
    // that waited for the writer could not be released by the commit further down; it could only
    // run out of time.
    Transaction writing(writer);
    writer.exec(QStringLiteral("INSERT INTO T (KOD) VALUES ('B')"));
    QElapsedTimer timer;
    timer.start();
    {
        // The read scope sees the last committed state: A alone, without the row still being
        // written.
        Transaction read(db(), TransactionAccess::ReadOnly);
        EXPECT_EQ(rows(), 1) << "the other workstation's row is not yet committed";
    }
    EXPECT_LT(timer.elapsed(), 2000);
    writing.commit();
    EXPECT_EQ(rows(), 2);
}

TEST_P(DatabaseTest, AReadScopeSeesOneSnapshotForAllItsStatements)
{
    insert(QStringLiteral("A"));
    Database writer;
    writer.open(firm().settings());
    {
        Transaction read(db(), TransactionAccess::ReadOnly);
        // The first read fixes the snapshot of the scope. At PostgreSQL's default isolation each
        // statement would take a new one, and the second count would be 2.
        EXPECT_EQ(rows(), 1);
        writer.exec(QStringLiteral("INSERT INTO T (KOD) VALUES ('B')"));
        EXPECT_EQ(rows(), 1) << "a row committed after the first read stays out of the scope";
    }
    EXPECT_EQ(rows(), 2);
}

TEST_P(DatabaseTest, ATransactionLockMakesAnotherWorkstationWaitUntilTheTransactionEnds)
{
    // The lock is released by the end of a transaction, so asking for it outside of one is an
    // error of the program.
    EXPECT_THROW(db().lockUntilTransactionEnds(QStringLiteral("STOK:A")), vexa::platform::LogicError);
    const auto settings = firm().settings();
    // Another workstation on a thread of its own (a connection belongs to the thread that opened it).
    const auto waitedFor = [&settings](const QString &name) {
        // std::launch::async forces a thread of its own; a deferred call would run only inside
        // get(), on the thread that holds the lock, and would wait for itself. The settings and
        // the name are copied because the task outlives this call.
        return std::async(std::launch::async, [settings, name] {
            Database other;
            other.open(settings);
            QElapsedTimer timer;
            // The clock starts once the connection is open, so the result is the wait for the lock
            // and not the time to connect.
            timer.start();
            Transaction tx(other);
            other.lockUntilTransactionEnds(name);
            const qint64 waited = timer.elapsed();
            tx.commit();
            return waited;
        });
    };
    {
        Transaction tx(db());
        db().lockUntilTransactionEnds(QStringLiteral("STOK:A"));
        auto same = waitedFor(QStringLiteral("STOK:A"));
        if (isPostgres()) {
            // get() returns only when the other thread is done, so the second lock has to be
            // granted while STOK:A is still held here.
            EXPECT_LT(waitedFor(QStringLiteral("STOK:B")).get(), 2000) << "another name is another lock";
        }
        QThread::msleep(400);
        // The commit has to come before same.get(); the other way round this thread would wait for
        // one that waits for its lock. The lock is held for about 400 ms after the task starts,
        // and 350 are asked for, as opening the other connection uses up part of that time.
        tx.commit();
        EXPECT_GE(same.get(), 350);
    }
    if (isPostgres()) {
        // The count is limited to the current database, since pg_locks lists the locks of the
        // whole server.
        const QString held = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
                                            "(SELECT oid FROM pg_database WHERE datname = current_database())");
        EXPECT_EQ(db().scalar(held).toInt(), 0) << "nothing is left once the transaction ended";
    }
    // A rollback lets it go as well.
    {
        Transaction tx(db());
        db().lockUntilTransactionEnds(QStringLiteral("STOK:A"));
    }
    EXPECT_LT(waitedFor(QStringLiteral("STOK:A")).get(), 2000);
}

TEST_P(DatabaseTest, CatalogueKnowsTablesAndColumns)
{
    // The table was created as T and is found as t, so the lookup ignores case.
    EXPECT_TRUE(db().dialect().tableExists(db(), QStringLiteral("t")));
    EXPECT_FALSE(db().dialect().tableExists(db(), QStringLiteral("YOK")));
    // The columns come in the order of the CREATE TABLE and in upper case on both servers.
    EXPECT_EQ(db().dialect().columns(db(), QStringLiteral("T")),
              QStringList({QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")}));
}

TEST_P(DatabaseTest, IndexesBuiltUnderOtherTurkishRulesAreRebuiltOnOpen)
{
    // An index on a text column depends on the sorting rules, so there is something to rebuild.
    db().exec(QStringLiteral("CREATE INDEX IX_T_ADI ON T (ADI)"));
    // Only the recorded version is falsified; the rules themselves stay as they are. That is
    // enough to make the next opening take the indexes for outdated.
    const QString outdated = isPostgres() ? QStringLiteral("UPDATE pg_database SET datcollversion = '0.0' WHERE datname = current_database()")
                                          : QStringLiteral("PRAGMA user_version = 0");
    const QString version = isPostgres() ? QStringLiteral("SELECT datcollversion = pg_database_collation_actual_version(oid) "
                                                          "FROM pg_database WHERE datname = current_database()")
                                         : QStringLiteral("SELECT user_version = %1 FROM pragma_user_version")
                                               .arg(SqliteDialect::TextCollationVersion);
    // The state is checked before and after the change, so the last check cannot succeed merely
    // because the version was right all along.
    EXPECT_TRUE(db().scalar(version).toBool());
    db().exec(outdated);
    EXPECT_FALSE(db().scalar(version).toBool());
    // The versions are compared while opening, and reconnect() goes through that again with the
    // same settings.
    db().reconnect();
    EXPECT_TRUE(db().scalar(version).toBool()) << "the indexes were rebuilt and the rules' version recorded";
}

// The tests of this fixture run through this line; the PostgreSQL-only fixture below has its own.
VEXA_INSTANTIATE_BACKENDS(DatabaseTest);

/// The server ends a workstation's connection (a restart, an administrator,
/// a network drop) between two operations.
class PostgresLostConnection : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // KOD is wider here than in the fixture above, because a test below stores "terminating
        // connection", which has 22 characters and would not fit in 20.
        db().exec(QStringLiteral("CREATE TABLE T (KOD %1 PRIMARY KEY)").arg(db().dialect().columnType(QLatin1Char('V'), 40)));
    }
    void insert(const QString &kod)
    {
        db().exec(QStringLiteral("INSERT INTO T (KOD) VALUES (:KOD)"), {{QStringLiteral("KOD"), kod}});
    }
    // The process number is asked over the connection to be dropped, and a second, administrative
    // connection then ends that process. Nothing tells db() about it: it finds out when it next
    // talks to the server, which is the moment the tests are about.
    void dropConnection()
    {
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        Database admin;
        admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
        admin.exec(QStringLiteral("SELECT pg_terminate_backend(:PID)"), {{QStringLiteral("PID"), pid}});
    }
};

TEST_P(PostgresLostConnection, StatementOutsideATransactionRunsAgainOnAFreshConnection)
{
    // The query is prepared on the first connection and run again after two losses. A prepared
    // statement ends with its connection, so it has to be prepared anew, with the 3 bound last.
    Query kept(db(), QStringLiteral("SELECT :X AS X"));
    kept.bind(QStringLiteral("X"), 1).exec();
    dropConnection();
    // Outside a transaction nothing else is lost with the connection, so the statement can be
    // repeated without the caller noticing.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 2")).toInt(), 2);
    dropConnection();
    kept.bind(QStringLiteral("X"), 3).exec();
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toInt(), 3);
}

TEST_P(PostgresLostConnection, TransactionCutOffIsReportedAndTheOperationCanBeRepeated)
{
    db().exec(QStringLiteral("CREATE TABLE L (A INTEGER)"));
    int runs = 0;
    // In the first run row 1 goes in, the connection is cut, and the second insert throws. The
    // server drops the unfinished transaction, and the whole operation runs again from its start.
    // Two rows are left; repeating only the failed statement would have left one.
    db().retrying([&] {
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (1)"));
        // Only the first run is cut off, otherwise the repetition would meet the same loss.
        if (++runs == 1)
            dropConnection();
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (2)"));
        tx.commit();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 2) << "the cut-off run left nothing";
}

TEST_P(PostgresLostConnection, ControlStatementsFindTheLossAndLeaveAUsableConnection)
{
    db().exec(QStringLiteral("CREATE TABLE L (A INTEGER)"));
    dropConnection();
    {
        // BEGIN finds the idle connection gone: nothing had begun, so it
        // begins on a new one.
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (1)"));
        tx.commit();
    }
    {
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (2)"));
        dropConnection();
        try {
            // A lost COMMIT must be reported and not quietly sent again: a new connection knows
            // nothing of row 2, and a COMMIT there would succeed without having written it.
            tx.commit();
            ADD_FAILURE() << "COMMIT on a dropped connection reported success";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.connectionLost()) << e.details().toStdString();
        }
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    // Only row 1 from the first scope is there; row 2 went with its connection.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 1);
    {
        Transaction outer(db());
        dropConnection();
        try {
            // The savepoint is set in the constructor, so the loss throws there and no inner scope
            // comes into being.
            Transaction inner(db());
            ADD_FAILURE() << "SAVEPOINT on a dropped connection reported success";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.connectionLost());
        }
        // A reconnect in the meantime must not hide that the outer transaction is gone, so its
        // commit has to fail as well.
        EXPECT_THROW(outer.commit(), DbError) << "the outer scope went with the connection";
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 1);
}

TEST_P(PostgresLostConnection, ACommitCutOffIsRunAgainByRetrying)
{
    db().exec(QStringLiteral("CREATE TABLE L (A INTEGER)"));
    int runs = 0;
    db().retrying([&] {
        // The connection is cut before COMMIT is sent, so the first run has written nothing, and
        // the second leaves exactly one row.
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (1)"));
        if (++runs == 1)
            dropConnection();
        tx.commit();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 1);
}

TEST_P(PostgresLostConnection, RetryingInsideAScopeLeavesTheLossToItsCaller)
{
    db().exec(QStringLiteral("CREATE TABLE L (A INTEGER)"));
    int runs = 0;
    // With a transaction already open, the loss also takes the work done before retrying() was
    // called. Running only the inner part again would save half of the operation, so the error
    // goes on to the owner of the outer scope.
    Transaction outer(db());
    EXPECT_THROW(db().retrying([&] {
        ++runs;
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (1)"));
        dropConnection();
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (2)"));
    }),
                 DbError);
    EXPECT_EQ(runs, 1) << "the work must not run again outside the caller's transaction";
    EXPECT_THROW(outer.commit(), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 0);
}

TEST_P(PostgresLostConnection, AnErrorWhoseTextReadsLikeALossIsAStatementError)
{
    Transaction tx(db());
    // PostgreSQL quotes the offending key in its message for a duplicate, so the error text will
    // contain the words of a lost connection. Judging by the text would lead to a reconnect and
    // throw the open transaction away.
    insert(QStringLiteral("terminating connection"));
    try {
        insert(QStringLiteral("terminating connection"));
        ADD_FAILURE() << "the duplicate key went in";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Statement) << e.details().toStdString();
    }
    EXPECT_EQ(db().transactionDepth(), 1) << "the transaction is still open on the server";
    // The transaction is still open but aborted, so it has to be rolled back before the connection
    // accepts the next insert. The first row goes with it, and the final count is 1.
    tx.rollback();
    insert(QStringLiteral("A"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

// An SQLite file has no connection to lose.
INSTANTIATE_TEST_SUITE_P(Backends, PostgresLostConnection, ::testing::Values(Backend::Postgres), vexa::testing::backendName);

TEST(QueryDateTime, ReadsTheTextFormsDriversReturn)
{
    const QDateTime full = vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59, 58, 120));
    // Accepted are a blank or a T between date and time, and a time without seconds or no time at
    // all. Refused are dates that do not exist (2026 is no leap year), the hour 24, a fraction of
    // one digit, anything after the end and the Turkish day order. A refused text gives an invalid
    // date-time, not an error.
    const struct { const char *text; QDateTime expected; } cases[] = {
        {"2026-12-15 23:59:58.120", full},
        {"2026-12-15T23:59:58.120", full},
        {"2026-12-15 23:59:58", vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59, 58))},
        {"2026-12-15 23:59", vexa::platform::civilDateTime(QDate(2026, 12, 15), QTime(23, 59))},
        {"2026-12-15", vexa::platform::civilDateTime(QDate(2026, 12, 15))},
        {"2024-02-29 00:00:00.000", vexa::platform::civilDateTime(QDate(2024, 2, 29))},
        {"2026-02-29", QDateTime()},
        {"2026-12-15 24:00", QDateTime()},
        {"2026-12-15 23:59:58.1", QDateTime()},
        {"2026-12-15 23:59:58.120x", QDateTime()},
        {"15.12.2026", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Query::toDateTime(QString::fromLatin1(c.text)), c.expected) << c.text;
    // A value the driver already returns as a date-time passes through unchanged.
    EXPECT_EQ(Query::toDateTime(QVariant(full)), full);
    EXPECT_FALSE(Query::toDateTime(QVariant()).isValid());
}

/// Opening a second connection to a firm file in the same program must not
/// drop the locks the first one holds on it: with them gone, another
/// program closing the file takes itself for its last user, checkpoints and
/// deletes the write-ahead log under the first connection, whose later
/// writes then reach nobody.
TEST(SqliteFile, ASecondConnectionInTheProgramKeepsTheFirstOnesLocks)
{
    vexa::testing::FirmDatabase firm(Backend::Sqlite, vexa::testing::FirmDatabase::Content::Empty);
    Database &first = firm.db();
    first.exec(QStringLiteral("CREATE TABLE T (KOD TEXT)"));
    first.exec(QStringLiteral("INSERT INTO T (KOD) VALUES ('A')"));
    {
        // The block closes the second connection before the other program looks. On POSIX systems
        // closing any handle of a file drops all locks the process holds on it, also those taken
        // through another handle.
        Database second;
        second.open(firm.settings());
        EXPECT_EQ(second.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    }
    // The other user has to be a separate process, as locks of this kind do not act between
    // handles of one process. The sqlite3 command opens the file, counts and closes it again, and
    // it is on closing that a last user would remove the log.
    const auto otherProgramCounts = [&firm] {
        QProcess other;
        other.start(QStringLiteral("sqlite3"), {firm.settings().database, QStringLiteral("SELECT COUNT(*) FROM T;")});
        EXPECT_TRUE(other.waitForFinished(10000));
        return QString::fromUtf8(other.readAllStandardOutput()).trimmed();
    };
    // This first count also gives the other program its chance to remove the log; the write after
    // it shows whether the first connection still reaches the file.
    EXPECT_EQ(otherProgramCounts(), QStringLiteral("1"));
    first.exec(QStringLiteral("INSERT INTO T (KOD) VALUES ('B')"));
    EXPECT_EQ(otherProgramCounts(), QStringLiteral("2")) << "the first connection's write reached the file";
    EXPECT_TRUE(QFile::exists(firm.settings().database + QStringLiteral("-wal")));
}

TEST(DatabaseOpen, MissingSqliteFileIsAnErrorAndStaysClosed)
{
    Database db;
    ConnectionSettings s;
    s.database = QStringLiteral("/nonexistent/folder/firma.db");
    EXPECT_THROW(db.open(s), DbError);
    // A failed open must not leave an object that calls itself open.
    EXPECT_FALSE(db.isOpen());
}

/// A file this program did not make is refused before SQLite touches it.
TEST(DatabaseOpen, AFileThatIsNoFirmOfThisProgramIsRefusedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString foreign = dir.filePath(QStringLiteral("baska.db"));
    {
        // The connection object lives in its own block because QSqlDatabase::removeDatabase() may
        // be called only when no object uses that connection any longer.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        other.setDatabaseName(foreign);
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE NOTLAR (A TEXT)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    // The file is closed, and so written out, when the local QFile goes at the end of the call;
    // only the path is handed back.
    const auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The three cases are a valid database made elsewhere, an empty file, which SQLite would
    // accept as a new database, and text that is no database at all.
    const QString files[] = {foreign, write("bos.db", {}), write("metin.db", QByteArray(4096, 'x'))};
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The hash is taken before opening and compared at the end, so a single changed byte would
        // show.
        const QByteArray hash = QCryptographicHash::hash(before.readAll(), QCryptographicHash::Sha256);
        before.close();
        Database db;
        ConnectionSettings s;
        s.database = path;
        try {
            db.open(s);
            ADD_FAILURE() << "opened";
        } catch (const DbError &e) {
            // The refusal is reported with connectionLost() set, and its text must tell the user
            // that the file was not touched.
            EXPECT_TRUE(e.connectionLost());
            EXPECT_TRUE(e.text().contains(QStringLiteral("dokunulmadı"))) << e.text().toStdString();
        }
        EXPECT_FALSE(db.isOpen());
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(after.readAll(), QCryptographicHash::Sha256), hash);
        // A log file next to it would mean that SQLite had already begun to work on the file.
        EXPECT_FALSE(QFile::exists(path + QLatin1String("-wal")));
    }
}

TEST(DatabaseOpen, ANewFirmFileIsMarkedAndOpensAgainAsOurs)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.database = dir.filePath(QStringLiteral("yeni.db"));
    s.createFile = true;
    {
        // The block closes the new file before it is opened again.
        Database db;
        db.open(s);
        db.exec(QStringLiteral("CREATE TABLE A (X INTEGER)"));
    }
    Database again;
    // createFile is still true here: with the file present, the request to create it is refused,
    // so existing data cannot be replaced by an empty firm.
    EXPECT_THROW(again.open(s), DbError) << "a new file is never made over an existing one";
    s.createFile = false;
    // Without createFile the same file opens, which it does only because it was marked when it was
    // made; compare the foreign files refused above.
    again.open(s);
    EXPECT_TRUE(again.isOpen());
    // reconnect() takes no settings and has to use those of the last successful open().
    again.reconnect();
    EXPECT_TRUE(again.isOpen());
}

TEST(SqlIdentifier, TakesPlainNamesOnly)
{
    EXPECT_TRUE(SqlDialect::isIdentifier(QStringLiteral("KODU")));
    EXPECT_TRUE(SqlDialect::isIdentifier(QStringLiteral("_A1")));
    // The line breaks at the end matter: in many pattern languages $ also matches before a final
    // newline, and "KODU\n" would then pass as a plain name. A leading digit, a blank, punctuation
    // and the empty name are refused as well.
    for (const char *bad : {"KODU\n", "KODU\r\n", "1A", "A B", "A;", "", "A-B"})
        EXPECT_FALSE(SqlDialect::isIdentifier(QString::fromLatin1(bad))) << bad;
}

} // namespace
