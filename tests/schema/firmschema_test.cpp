/*
 * Builds firms with FirmSchema::build and compares them with the project's system-definition file.
 * The starting points are the fixture's default firm, a complete one, and complete ones cut back
 * by SQL to the state of an older firm. FirmCheck supplies the comparison: the tables the file
 * declares, the tables an upgrade would still rebuild, and the version row. A build counts as good
 * when nothing is left to rebuild and no message was shown on the way.
 */
#include "core/messages/scriptedmessages.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "schema/dictionarycopy.h"
#include "schema/firmschema.h"
#include "schema/schemaupgrade.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "tests/support/backendtest.h"

using namespace vexa;
using vexa::testing::BackendTest;
using vexa::testing::FirmDatabase;

namespace {

/// Checks a firm database against the project's system-definition file.
class FirmCheck
{
public:
    // Keeps a reference to the firm's database, which must outlive the check, and opens the
    // definition file itself. The tests pass that same definition on to the build, so both sides
    // use one source.
    explicit FirmCheck(platform::Database &db)
        : m_db(db)
        , m_definition(FirmDatabase::systemDefinitionFile())
    {
    }

    /// The tables the upgrade would rebuild.
    QStringList outOfDate()
    {
        // A new log and phase on each call keep the result of an earlier call out of this one. The
        // names are read after SemaGuncelle has run, and its failure fails the calling test.
        schema::UpgradeLog log;
        schema::SchemaUpgrade phase(m_db, m_definition, log);
        EXPECT_TRUE(phase.SemaGuncelle());
        return phase.tblnames();
    }

    QStringList fileTables()
    {
        // The list comes from the file's own database and not from the firm's. A table that the
        // build left out is therefore still asked for, and a table added to the file is covered
        // without a change here.
        QStringList tables;
        platform::Query q(m_definition.db(), QStringLiteral("SELECT DOSYA FROM YDOSYAL ORDER BY DOSYA"));
        q.exec();
        while (q.next())
            tables << q.text(QStringLiteral("DOSYA"));
        return tables;
    }

    // Returns every row of SERVIS, one to a line, so a second row makes the comparison with Stamp
    // fail. VERSNO is trimmed, so blanks around the stored version do not count.
    std::string servis()
    {
        platform::Query q(m_db, QStringLiteral("SELECT VERSNO, URUNKODU FROM SERVIS"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << q.text(QStringLiteral("VERSNO")).trimmed() + QLatin1Char('|') + q.text(QStringLiteral("URUNKODU"));
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    schema::SystemDefinition &definition() { return m_definition; }

private:
    platform::Database &m_db;
    schema::SystemDefinition m_definition;
};

// Has the form that servis() returns, version and product joined by "|", and is put together from
// the schema's constants, so that a new version needs no edit here.
const std::string Stamp = std::string(schema::SchemaVersion) + "|" + schema::ProductCode;

class FirmSchemaTest : public BackendTest
{
protected:
    // Records the messages shown during a test. The tests require that there are none, because a
    // build should run through without telling or asking anything.
    core::ScriptedMessages messages;
};

TEST_P(FirmSchemaTest, BuildsACompleteFirmFromTheSystemDefinition)
{
    FirmCheck check(db());
    schema::UpgradeLog log;
    schema::FirmSchema::build(db(), check.definition(), log);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    for (const QString &table : check.fileTables())
        EXPECT_TRUE(db().dialect().tableExists(db(), table)) << qPrintable(table);
    EXPECT_EQ(check.servis(), Stamp);
    EXPECT_TRUE(check.outOfDate().isEmpty()) << "the copied dictionary matches the file";

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'CAR_DEC'")).toString(),
              QStringLiteral("2"))
        << "the session's settings come with the firm";

    // A value other than the shipped 2, so that keeping it and copying the file's can be told
    // apart.
    db().exec(QStringLiteral("UPDATE PARL SET PARDATA = '3' WHERE PARKOD = 'CAR_DEC'"));
    schema::DictionaryCopy(db(), check.definition(), log).copyParameters();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'CAR_DEC'")).toString(),
              QStringLiteral("3"))
        << "a firm's own value is kept";

    // Puts an older version into the existing row. If markVersion inserted instead of updating,
    // servis() would return two lines and differ from Stamp.
    db().exec(QStringLiteral("UPDATE SERVIS SET VERSNO = '8.1900.01', FIRMAADI = 'Deneme'"));
    schema::FirmSchema::markVersion(db());
    EXPECT_EQ(check.servis(), Stamp) << "the row is updated, not appended";
}

// PostgreSQL does not simply drop a table that a view depends on, so rebuilding YETKI has to deal
// with YETKI_FUNC.
TEST_P(FirmSchemaTest, RebuildingATableThatAViewReadsKeepsTheView)
{
    FirmCheck check(db());
    schema::UpgradeLog log;
    schema::FirmSchema::build(db(), check.definition(), log);
    ASSERT_TRUE(db().dialect().tableExists(db(), QStringLiteral("YETKI_FUNC")));

    schema::SchemaUpgrade phase(db(), check.definition(), log);
    // Rebuilds the table although nothing is out of date, as the build alone would leave it. The
    // view is looked for only after the build that follows, so it may be missing in between.
    // tableExists finds views too.
    EXPECT_TRUE(phase.TabloOlustur(QStringLiteral("YETKI"), QStringLiteral("YETKI"), schema::TableRole::Data));
    schema::FirmSchema::build(db(), check.definition(), log);
    EXPECT_TRUE(db().dialect().tableExists(db(), QStringLiteral("YETKI_FUNC")));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

VEXA_INSTANTIATE_BACKENDS(FirmSchemaTest);

/// The fixture's firm with the full schema, copied from its template.
class TemplateFirmTest : public BackendTest
{
protected:
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    core::ScriptedMessages messages;
};

TEST_P(TemplateFirmTest, HoldsTheFullSchemaAndItsOwnCopy)
{
    FirmCheck check(db());
    EXPECT_EQ(check.servis(), Stamp);
    EXPECT_TRUE(check.outOfDate().isEmpty());
    db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI) VALUES ('98', 'Deneme')"));

    // Made after the insert and while the first firm is still open. If the two shared a database,
    // or the insert had reached the template, the count would be 1.
    FirmDatabase other(GetParam(), FirmDatabase::Content::Schema);
    EXPECT_EQ(other.db().scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '98'")).toInt(), 0)
        << "each test gets its own copy";
}

TEST_P(TemplateFirmTest, AFirmFromBeforeTheViewDefinitionsGetsThemAndItsViewsOnTheUpgrade)
{
    FirmCheck check(db());
    // A firm of that age has neither the table of view definitions nor the views made from it, so
    // both are taken away.
    db().exec(QStringLiteral("DROP VIEW YETKIH_FUNC"));
    db().exec(QStringLiteral("DROP VIEW YETKI_FUNC"));
    db().exec(QStringLiteral("DROP TABLE YVIEW"));
    // The dictionary rows go with the table. Otherwise the firm would still describe a YVIEW it no
    // longer has.
    for (const char *dictionary : {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"})
        db().exec(QStringLiteral("DELETE FROM %1 WHERE DOSYA = 'YVIEW'").arg(QLatin1String(dictionary)));

    schema::UpgradeLog log;
    schema::FirmSchema::build(db(), check.definition(), log);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    // Compared with the file's own count, so a newly shipped view does not break the test.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM YVIEW")).toInt(),
              check.definition().db().scalar(QStringLiteral("SELECT COUNT(*) FROM YVIEW")).toInt());
    for (const char *view : {"YETKI_FUNC", "YETKIH_FUNC"})
        EXPECT_TRUE(db().dialect().tableExists(db(), QLatin1String(view))) << view;
}

// A firm whose slips still have the first copier's record (an order number
// stored as a number, a few columns, no history) gets the whole record on
// the upgrade: the rows keep their values in the new types, and the
// history table and the views over the movements are made.
TEST_P(TemplateFirmTest, AFirmOfTheFirstSlipRecordGetsTheWholeRecordOnTheUpgrade)
{
    FirmCheck check(db());
    const platform::SqlDialect &dialect = db().dialect();
    // Views go before tables, since PostgreSQL refuses to drop a table that a view still reads.
    for (const char *view : {"STOKHAR_M_VIEW", "STOKDURUM_VIEW", "DEPORAFVIEW"})
        db().exec(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view)));
    for (const char *table : {"STKFIS", "STKFIS_LOG"})
        db().exec(dialect.dropTableSql(QLatin1String(table)));
    // %1 is the type of four columns, among them SIPNO, the order number that the upgrade has to
    // turn into text.
    db().exec(QStringLiteral("CREATE TABLE STKFIS (FISNO %1 NOT NULL PRIMARY KEY, FISTURU %2, SIPNO %1, FKDV %1, GENTOP %1)")
                  .arg(dialect.columnType(u'F', 0), dialect.columnType(u'V', 20)));
    db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, SIPNO, FKDV, GENTOP) VALUES (7, 'Satış', 1234, 18, 118.5)"));
    // From here the dictionary is brought into step with the cut-down table: five columns are
    // left, SIPNO and FKDV get their old type, and the history is switched off and forgotten.
    db().exec(QStringLiteral("DELETE FROM YSAHA WHERE DOSYA = 'STKFIS' AND SADI NOT IN ('FISNO', 'FISTURU', 'SIPNO', 'FKDV', 'GENTOP')"));
    db().exec(QStringLiteral("UPDATE YSAHA SET TIP = 'F', BOY = 0 WHERE DOSYA = 'STKFIS' AND SADI IN ('SIPNO', 'FKDV')"));
    db().exec(QStringLiteral("UPDATE YDOSYAL SET LOGDOSYA = 'H' WHERE DOSYA = 'STKFIS'"));
    for (const char *dictionary : {"YDOSYAL", "YSAHA", "YIND", "YINDFIELD"})
        db().exec(QStringLiteral("DELETE FROM %1 WHERE DOSYA = 'STKFIS_LOG'").arg(QLatin1String(dictionary)));
    // Guards the setup: if the changes above did not make STKFIS out of date, the build would have
    // nothing to do and the checks below would prove little.
    ASSERT_TRUE(check.outOfDate().contains(QStringLiteral("STKFIS")));

    schema::UpgradeLog log;
    schema::FirmSchema::build(db(), check.definition(), log);
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_TRUE(check.outOfDate().isEmpty());
    // FISACIK and TAHKDVPAYDA were not in the old table, so the query itself fails if the build
    // did not add them.
    platform::Query q(db(), QStringLiteral("SELECT SIPNO, FKDV, GENTOP, FISACIK, TAHKDVPAYDA FROM STKFIS WHERE FISNO = 7"));
    q.exec();
    ASSERT_TRUE(q.next());
    // The type is checked besides the text, because a column left numeric could also read as 1234.
    // The text must be "1234", without decimals.
    EXPECT_EQ(q.value(QStringLiteral("SIPNO")).typeId(), QMetaType::QString);
    EXPECT_EQ(q.text(QStringLiteral("SIPNO")), QStringLiteral("1234"));
    EXPECT_EQ(q.integer(QStringLiteral("FKDV")), 18);
    // 118.5 has an exact binary form, so the doubles can be compared for equality.
    EXPECT_EQ(q.number(QStringLiteral("GENTOP")), 118.5);
    EXPECT_TRUE(q.value(QStringLiteral("FISACIK")).isNull());
    for (const char *table : {"STKFIS_LOG", "IRSM_LOG", "STOKHAR_LOG", "STOKHAR_SNO", "SAYIM_SNO", "STOKHAR_M_VIEW",
                              "STOKDURUM_VIEW", "DEPORAFVIEW"})
        EXPECT_TRUE(dialect.tableExists(db(), QLatin1String(table))) << table;
}

VEXA_INSTANTIATE_BACKENDS(TemplateFirmTest);

} // namespace
