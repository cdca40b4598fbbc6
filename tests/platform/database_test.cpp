#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/db/sqlitedialect.h"
#include "platform/db/transaction.h"
#include "tests/support/backendtest.h"

using namespace vexa::platform;
using vexa::testing::BackendTest;

namespace {

class DatabaseTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        const QString text = db().dialect().columnType(QLatin1Char('V'), 20);
        db().exec(QStringLiteral("CREATE TABLE T (KOD %1 NOT NULL PRIMARY KEY, ADI %1, TUTAR %2, TARIH %3)")
                      .arg(text, db().dialect().columnType(QLatin1Char('F'), 0),
                           db().dialect().columnType(QLatin1Char('D'), 0)));
    }

    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }
    void insert(const QString &kod)
    {
        db().exec(QStringLiteral("INSERT INTO T (KOD, ADI) VALUES (:KOD, :KOD)"), {{QStringLiteral("KOD"), kod}});
    }
};

TEST_P(DatabaseTest, BindsTypedValuesAndReadsFieldsIgnoringCase)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(23, 59, 58, 120));
    db().exec(QStringLiteral("INSERT INTO T (KOD, ADI, TUTAR, TARIH) VALUES (:KOD, :ADI, :TUTAR, :TARIH)"),
              {{QStringLiteral("KOD"), QStringLiteral("A'1")},
               {QStringLiteral("ADI"), QStringLiteral("Şeker; DROP TABLE T")},
               {QStringLiteral("TUTAR"), 1234.5},
               {QStringLiteral("TARIH"), when}});
    Query q(db(), QStringLiteral("SELECT KOD, ADI, TUTAR, TARIH FROM T WHERE KOD = :KOD"));
    q.bind(QStringLiteral(":KOD"), QStringLiteral("A'1")).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("adi")), QStringLiteral("Şeker; DROP TABLE T"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("Tutar")), 1234.5);
    EXPECT_EQ(q.dateTime(QStringLiteral("TARIH")), when);
    EXPECT_THROW(q.value(QStringLiteral("YOK")), DbError);
}

TEST_P(DatabaseTest, InvalidDatesAreBoundAsNull)
{
    db().exec(QStringLiteral("INSERT INTO T (KOD, TARIH) VALUES ('A', :D)"), {{QStringLiteral("D"), QDate()}});
    db().exec(QStringLiteral("INSERT INTO T (KOD, TARIH) VALUES ('B', :D)"), {{QStringLiteral("D"), QDateTime()}});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE TARIH IS NULL")).toInt(), 2);
}

TEST_P(DatabaseTest, OutermostScopeCommitsAndFailureLeavesNothing)
{
    {
        Transaction tx(db());
        insert(QStringLiteral("A"));
        tx.commit();
    }
    EXPECT_EQ(rows(), 1);
    try {
        Transaction tx(db());
        insert(QStringLiteral("B"));
        insert(QStringLiteral("A")); // duplicate key
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(DatabaseTest, InnerFailureRollsBackToItsSavepointAndOuterWorkCommits)
{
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
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.value(QStringLiteral("B")).toInt(), 2);
}

TEST_P(DatabaseTest, CatalogueKnowsTablesAndColumns)
{
    EXPECT_TRUE(db().dialect().tableExists(db(), QStringLiteral("t")));
    EXPECT_FALSE(db().dialect().tableExists(db(), QStringLiteral("YOK")));
    EXPECT_EQ(db().dialect().columns(db(), QStringLiteral("T")),
              QStringList({QStringLiteral("KOD"), QStringLiteral("ADI"), QStringLiteral("TUTAR"), QStringLiteral("TARIH")}));
}

TEST_P(DatabaseTest, IndexesBuiltUnderOtherTurkishRulesAreRebuiltOnOpen)
{
    db().exec(QStringLiteral("CREATE INDEX IX_T_ADI ON T (ADI)"));
    const QString outdated = isPostgres() ? QStringLiteral("UPDATE pg_database SET datcollversion = '0.0' WHERE datname = current_database()")
                                          : QStringLiteral("PRAGMA user_version = 0");
    const QString version = isPostgres() ? QStringLiteral("SELECT datcollversion = pg_database_collation_actual_version(oid) "
                                                          "FROM pg_database WHERE datname = current_database()")
                                         : QStringLiteral("SELECT user_version = %1 FROM pragma_user_version")
                                               .arg(SqliteDialect::TextCollationVersion);
    EXPECT_TRUE(db().scalar(version).toBool());
    db().exec(outdated);
    EXPECT_FALSE(db().scalar(version).toBool());
    db().reconnect();
    EXPECT_TRUE(db().scalar(version).toBool()) << "the indexes were rebuilt and the rules' version recorded";
}

VEXA_INSTANTIATE_BACKENDS(DatabaseTest);

/// The server ends a workstation's connection (a restart, an administrator,
/// a network drop) between two operations.
class PostgresLostConnection : public BackendTest
{
protected:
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
    Query kept(db(), QStringLiteral("SELECT :X AS X"));
    kept.bind(QStringLiteral("X"), 1).exec();
    dropConnection();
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
    db().retrying([&] {
        Transaction tx(db());
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (1)"));
        if (++runs == 1)
            dropConnection();
        db().exec(QStringLiteral("INSERT INTO L (A) VALUES (2)"));
        tx.commit();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM L")).toInt(), 2) << "the cut-off run left nothing";
}

// An SQLite file has no connection to lose.
INSTANTIATE_TEST_SUITE_P(Backends, PostgresLostConnection, ::testing::Values(Backend::Postgres), vexa::testing::backendName);

TEST(QueryDateTime, ReadsTheTextFormsDriversReturn)
{
    const QDateTime full(QDate(2026, 12, 15), QTime(23, 59, 58, 120));
    const struct { const char *text; QDateTime expected; } cases[] = {
        {"2026-12-15 23:59:58.120", full},
        {"2026-12-15T23:59:58.120", full},
        {"2026-12-15 23:59:58", QDateTime(QDate(2026, 12, 15), QTime(23, 59, 58))},
        {"2026-12-15 23:59", QDateTime(QDate(2026, 12, 15), QTime(23, 59))},
        {"2026-12-15", QDate(2026, 12, 15).startOfDay()},
        {"2024-02-29 00:00:00.000", QDate(2024, 2, 29).startOfDay()},
        {"2026-02-29", QDateTime()},
        {"2026-12-15 24:00", QDateTime()},
        {"2026-12-15 23:59:58.1", QDateTime()},
        {"2026-12-15 23:59:58.120x", QDateTime()},
        {"15.12.2026", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Query::toDateTime(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Query::toDateTime(QVariant(full)), full);
    EXPECT_FALSE(Query::toDateTime(QVariant()).isValid());
}

TEST(DatabaseOpen, MissingSqliteFileIsAnErrorAndStaysClosed)
{
    Database db;
    ConnectionSettings s;
    s.database = QStringLiteral("/nonexistent/folder/firma.db");
    EXPECT_THROW(db.open(s), DbError);
    EXPECT_FALSE(db.isOpen());
}

} // namespace
