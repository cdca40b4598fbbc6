/*
 * Checks that seed rows get from a system-definition file into a firm's database without touching
 * what its users have entered. The first fixture compiles a small table with rows of its own and
 * tries the seeding rules on it one at a time. The second takes a firm with the full schema,
 * empties the seeded tables and runs the complete seeding from the build's definition file. In
 * both, a second run must add nothing, and a row that cannot be written must be reported while the
 * others go in. Reports are read from the log as well as from the answer of the call.
 */
#include "core/security/passwordhash.h"
#include "platform/usererror.h"
#include "schema/seeds.h"
#include "schema/seedsfile.h"
#include "tests/schema/refusedrows.h"
#include "tests/schema/schematest.h"

#include <array>
#include <vector>

using namespace vexa;
using vexa::testing::BackendTest;
using vexa::testing::FirmDatabase;
using vexa::testing::SchemaTest;

namespace {

/// A table of the firms and of the file, the file's rows in the order
/// "C", "A", "B" within two groups.
const QString SeededTable = QStringLiteral(R"(table TSEED "Tohum" file
  GRUP   V10  notnull
  KOD    V10  notnull
  ADI    V50
  pk PK_TSEED (GRUP, KOD)
end

rows TSEED
  GRUP | KOD | ADI
  G1   | C   | Üç
  G1   | A   | Bir
  G1   | B   | İki
  G2   | X   | Ex
end
)");

// A firm database that has the table TSEED but none of its rows: the upgrade creates the table and
// leaves the file's rows to the seeding.
class SeedRules : public SchemaTest
{
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped())
            return;
        file = compile(SeededTable);
        ASSERT_TRUE(upgrade(file)) << qPrintable(messages.lastText());
    }

    // Needs an upgrade() before it, since that creates the log written to here. The last argument
    // is the text that opens the log line of a refused row.
    schema::SeedOutcome seed(const schema::SeedSet &set)
    {
        schema::SystemDefinition definition(file);
        return schema::insertMissingSeeds(db(), definition, set, *log, QStringLiteral("Deneme"));
    }

    // Puts in a row as if the firm already had it, without going through the seeding.
    void add(const char *grup, const char *kod, const char *adi)
    {
        db().exec(QStringLiteral("INSERT INTO TSEED (GRUP, KOD, ADI) VALUES (:G, :K, :A)"),
                  {{QStringLiteral("G"), QString::fromUtf8(grup)},
                   {QStringLiteral("K"), QString::fromUtf8(kod)},
                   {QStringLiteral("A"), QString::fromUtf8(adi)}});
    }

    // The file set-up upgraded from; seed() reads its rows from the same one.
    QString file;
};

TEST_P(SeedRules, EachRuleAddsOnlyWhatItFindsMissing)
{
    using schema::SeedRule;
    // Limits a set to the three rows of G1, so the G2 row of the file must not appear where this
    // is used.
    const platform::SqlCondition g1 = platform::SqlCondition::equals(QStringLiteral("GRUP"), QStringLiteral("G1"));
    // The columns by which a row of the file is looked up in the firm. ADI is not among them, so a
    // row with another text still counts as present.
    const QStringList key{QStringLiteral("GRUP"), QStringLiteral("KOD")};
    const QString read = QStringLiteral("SELECT GRUP, KOD, ADI FROM TSEED ORDER BY GRUP, KOD");
    using FirmRow = std::array<const char *, 3>;
    // In the first case the firm's "a" matches the file's "A" without regard to case, so only B
    // and C are missing: 2 rows are added and "Benim" stays. EmptyGroup and EmptyTable differ in
    // what has to be empty: with nothing but a G2 row in the firm, the first adds the three G1
    // rows and the second adds none.
    const struct
    {
        const char *what;
        std::vector<FirmRow> firmRows;
        schema::SeedSet set;
        int added;
        std::string after;
    } cases[] = {
        {"each missing row: a changed row keeps its text, the group's others come", {{"G1", "a", "Benim"}},
         {QStringLiteral("TSEED"), SeedRule::EachMissingRow, key, g1}, 2, "G1|a|Benim\nG1|B|İki\nG1|C|Üç"},
        {"each missing row of the whole table", {}, {QStringLiteral("TSEED"), SeedRule::EachMissingRow, key, {}}, 4,
         "G1|A|Bir\nG1|B|İki\nG1|C|Üç\nG2|X|Ex"},
        {"a group with one row of its own gets none", {{"G1", "Z", "Tek"}}, {QStringLiteral("TSEED"), SeedRule::EmptyGroup, {}, g1},
         0, "G1|Z|Tek"},
        {"an empty group gets all its rows, not those of another group", {{"G2", "Y", "Başka"}},
         {QStringLiteral("TSEED"), SeedRule::EmptyGroup, {}, g1}, 3, "G1|A|Bir\nG1|B|İki\nG1|C|Üç\nG2|Y|Başka"},
        {"a table with a row of another group gets none", {{"G2", "Y", "Başka"}},
         {QStringLiteral("TSEED"), SeedRule::EmptyTable, {}, g1}, 0, "G2|Y|Başka"},
        {"an empty table gets the set's rows", {}, {QStringLiteral("TSEED"), SeedRule::EmptyTable, {}, g1}, 3,
         "G1|A|Bir\nG1|B|İki\nG1|C|Üç"},
    };
    for (const auto &c : cases) {
        db().exec(QStringLiteral("DELETE FROM TSEED"));
        for (const FirmRow &row : c.firmRows)
            add(row[0], row[1], row[2]);
        EXPECT_EQ(seed(c.set).added, c.added) << c.what;
        EXPECT_EQ(rows(read), c.after) << c.what;
        // The rows of the first run now stand in the table, so whichever rule applies must find
        // nothing left to do.
        EXPECT_EQ(seed(c.set).added, 0) << c.what << ": a second run adds nothing";
        EXPECT_EQ(rows(read), c.after) << c.what;
    }

    // ROWID belongs to SQLite and follows the order of insertion in a table filled from empty.
    // Reading C, A, B therefore shows that rows go in as the file lists them and not sorted by
    // their key.
    if (!isPostgres()) {
        db().exec(QStringLiteral("DELETE FROM TSEED"));
        seed({QStringLiteral("TSEED"), SeedRule::EmptyTable, {}, g1});
        EXPECT_EQ(rows(QStringLiteral("SELECT KOD FROM TSEED ORDER BY ROWID")), "C\nA\nB") << "in the file's order";
    }
}

TEST_P(SeedRules, ARowThatCannotBeWrittenIsLoggedAndTheOthersGoIn)
{
    // The rows the firm refuses: those with a longer text.
    vexa::testing::refuseRows(db(), QStringLiteral("TSEED"), QStringLiteral("ADI"), QStringLiteral("length(%1) > 2"));
    // "Üç" and "Ex" have two characters and pass; "Bir" and "İki" have three and are refused. That
    // leaves the codes C and X, with 2 added and 2 refused.
    const schema::SeedOutcome outcome =
        seed({QStringLiteral("TSEED"), schema::SeedRule::EachMissingRow, {QStringLiteral("GRUP"), QStringLiteral("KOD")}, {}});
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(outcome.refusals.size(), 2) << "the caller learns that rows are missing";
    EXPECT_EQ(rows(QStringLiteral("SELECT KOD FROM TSEED ORDER BY KOD")), "C\nX");
    int failures = 0;
    for (const QString &line : log->lines())
        failures += line.contains(QLatin1String(" : Deneme: ")) ? 1 : 0;
    EXPECT_EQ(failures, 2) << qPrintable(log->lines().join(QLatin1Char('\n')));
    // A refused row must not leave a transaction open, or later writes would become part of it.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(SeedRules, ATableTheFileDoesNotDescribeIsRefused)
{
    // A table unknown to the file is an error in the request and not a row the firm refuses, so it
    // is thrown and not counted among the refusals.
    EXPECT_THROW(seed({QStringLiteral("TYOK"), schema::SeedRule::EmptyTable, {}, {}}), platform::UserError);
}

TEST_P(SeedRules, TheVatExemptionCodesAreTheFilesRowsOfTheirGroup)
{
    const QString withCodes = compile(QStringLiteral(R"(rows OKOD
  FALAN    | OKOD | ACIKLAMA                | USTOKOD
  EFISTKOD | 301  | 11/1-a Mal ihracatı     |
  EFISTKOD | 302  | 11/1-b Hizmet ihracatı  |
end
)"),
                                      {QStringLiteral("02-framework.sysdef"), QStringLiteral("03-shell-seeds.sysdef")});
    ASSERT_TRUE(upgrade(withCodes)) << qPrintable(messages.lastText());
    // Code 301 is present with the firm's own text before the run and has to keep it; 302 is
    // missing and has to come from the file.
    db().exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA, USTOKOD) VALUES ('EFISTKOD', '301', 'Bizim metin', '')"));
    // Opened here because the fixture's seed() reads the TSEED file and applies a single set,
    // while this test needs the complete seeding from its own file.
    schema::SystemDefinition definition(withCodes);
    schema::seedFirm(db(), definition, *log, {QDate(2026, 5, 14), QStringLiteral("p")});
    EXPECT_EQ(rows(QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE FALAN = 'EFISTKOD' ORDER BY OKOD")),
              "301|Bizim metin\n302|11/1-b Hizmet ihracatı");
}

// Parameterised tests are instantiated per fixture class, so each fixture needs a line like this
// for its tests to run.
VEXA_INSTANTIATE_BACKENDS(SeedRules);

/// A firm of the full schema with none of the seeded rows, and the build's
/// system-definition file.
class FirmSeeds : public BackendTest
{
protected:
    // The firm comes with its tables already made, so no upgrade runs in this fixture.
    FirmDatabase::Content content() const override { return FirmDatabase::Content::Schema; }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        // Whatever seeded rows the prepared firm holds are removed, so that the rows found later
        // can only come from the test's own runs.
        for (const QString &table : SeededTables)
            db().exec(QLatin1String("DELETE FROM ") + table);
    }

    // Starts a new log for every run, so that failures() speaks of the last run alone.
    void seed()
    {
        schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
        log = schema::UpgradeLog();
        answered = schema::seedFirm(db(), definition, log, Context);
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }
    QString text(const QString &sql) { return db().scalar(sql).toString(); }

    /// Every row of the seeded tables, for comparing two runs.
    std::string snapshot()
    {
        QStringList out;
        for (const QString &table : SeededTables) {
            platform::Query q(db(), QLatin1String("SELECT * FROM ") + table);
            q.exec();
            QStringList lines;
            while (q.next()) {
                QStringList fields;
                for (int i = 0; i < q.fieldCount(); ++i)
                    fields << q.value(i).toString();
                lines << fields.join(QLatin1Char('|'));
            }
            // Without ORDER BY a server may return rows in any order; sorting the lines makes two
            // snapshots comparable.
            lines.sort();
            out << table + QLatin1Char(':') << lines;
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }

    /// The log lines of failed steps and rows.
    QStringList failures() const
    {
        // Recognises success by the text "(Eklenen " and takes every other line for a failure. A
        // step that logged a further line without that text would make the tests report it as
        // failed.
        QStringList failed;
        for (const QString &line : log.lines())
            if (!line.contains(QLatin1String("(Eklenen ")))
                failed << line;
        return failed;
    }

    // These tables are emptied by set-up and compared by snapshot(). A seeded table left out here
    // would keep its old rows, and changes to it would go unnoticed.
    const QStringList SeededTables{QStringLiteral("KULLAN"), QStringLiteral("DONEM"),  QStringLiteral("STKFISTIP"),
                                   QStringLiteral("DOVIZ"),  QStringLiteral("KASAM"),  QStringLiteral("OKOD"),
                                   QStringLiteral("STOKBIRIMEF"), QStringLiteral("ULKE")};
    // The year of the day decides the period that is created, 2026 from the first of January to
    // the last of December. The text becomes the administrator's first password.
    const schema::SeedContext Context{QDate(2026, 5, 14), QStringLiteral("ilk şifre")};
    schema::UpgradeLog log;
    /// What the last seedFirm answered: the failed steps.
    QStringList answered;
};

TEST_P(FirmSeeds, ANewFirmGetsEverySeedAndASecondRunChangesNoRow)
{
    seed();
    EXPECT_TRUE(failures().isEmpty()) << qPrintable(failures().join(QLatin1Char('\n')));

    // The numbers follow the seeds of the build. One more document kind changes this 43 and with
    // it the 44 and 42 expected by later tests.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFISTIP")), 43);
    EXPECT_EQ(text(QStringLiteral("SELECT FISKOD FROM STKFISTIP WHERE FISNO = '18'")), QStringLiteral("Montaj Fişi"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT FALAN) FROM OKOD")), 15);
    EXPECT_EQ(text(QStringLiteral("SELECT ACIKLAMA FROM OKOD WHERE FALAN = 'EFISTKOD' AND OKOD = '301'")),
              QStringLiteral("11/1-a Mal ihracatı"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE FALAN = 'ISLAH'")), 13);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE USTOKOD IS NULL OR USTOKOD <> ''")), 0)
        << "the parent code is blank, not null";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STOKBIRIMEF")), 13);
    EXPECT_EQ(text(QStringLiteral("SELECT BIRIMEF || '|' || ACIKLAMA FROM STOKBIRIMEF WHERE BIRIM = 'CM'")),
              QStringLiteral("CMT|SANTİMETRE"));
    EXPECT_EQ(text(QStringLiteral("SELECT KASAADI FROM KASAM WHERE KASAKOD = 'KASA'")), QStringLiteral("KASA HESABI"));
    EXPECT_EQ(text(QStringLiteral("SELECT AKTIF FROM ULKE WHERE ULKE = 'TÜRKİYE'")), QStringLiteral("E"));
    EXPECT_EQ(text(QStringLiteral("SELECT DOVADI FROM DOVIZ WHERE DOVKOD = 'TL'")), QStringLiteral("Türk Lirası"));

    // Exactly one user may exist after seeding: the first next() has to find a row and the last
    // one must not.
    platform::Query admin(db(), QStringLiteral("SELECT * FROM KULLAN"));
    admin.exec();
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.text(QStringLiteral("KNO")), QStringLiteral("99"));
    // The column does not hold the password as plain text to compare with, so the stored value is
    // verified against the one from the context.
    EXPECT_TRUE(core::verifyPassword(admin.text(QStringLiteral("SIFRE")), Context.administratorPassword));
    EXPECT_EQ(admin.text(QStringLiteral("SIFREYENILE")), QStringLiteral("E")) << "the first login asks a new password";
    for (const char *flag : {"AKTIF", "KULTIPD"})
        EXPECT_EQ(admin.text(QLatin1String(flag)), QStringLiteral("E")) << flag;
    EXPECT_EQ(admin.text(QStringLiteral("KULTIP")), QStringLiteral("K"));
    EXPECT_FALSE(admin.next());

    platform::Query period(db(), QStringLiteral("SELECT * FROM DONEM"));
    period.exec();
    ASSERT_TRUE(period.next());
    EXPECT_EQ(period.text(QStringLiteral("DONEMKOD")), QStringLiteral("2026"));
    for (const auto &[column, day] : {std::pair{"DBASTAR", QDate(2026, 1, 1)}, std::pair{"DBITTAR", QDate(2026, 12, 31)}}) {
        const QDateTime stored = period.dateTime(QLatin1String(column));
        EXPECT_EQ(stored.date(), day) << column;
        // Both ends of the period are stored as bare days, with the time at midnight.
        EXPECT_EQ(stored.time(), QTime(0, 0)) << column;
    }
    EXPECT_EQ(period.text(QStringLiteral("AKTIF")), QStringLiteral("E"));
    EXPECT_FALSE(period.next());

    // Covers every column of the seeded tables, so a second run that rewrote any value, the stored
    // password included, would show up as a difference.
    const std::string first = snapshot();
    seed();
    EXPECT_TRUE(failures().isEmpty()) << qPrintable(failures().join(QLatin1Char('\n')));
    EXPECT_EQ(snapshot(), first);
}

TEST_P(FirmSeeds, RowsTheUsersChangedOrAddedStayAndOnlyMissingOnesReturn)
{
    seed();
    // Plays the users' part between the two runs: the edits change, delete and add rows in tables
    // that the second run looks at again.
    const auto exec = [this](const char *sql) { db().exec(QString::fromUtf8(sql)); };
    exec("UPDATE STKFISTIP SET FISKOD = 'Satış Faturası' WHERE FISNO = '04'");
    // Two kinds are deleted and one is added, 43 - 2 + 1 = 42. The second run returns the two
    // deleted ones, which gives the 44 expected below.
    exec("DELETE FROM STKFISTIP WHERE FISNO IN ('18', '19')");
    exec("INSERT INTO STKFISTIP (FISNO, FISKOD) VALUES ('99', 'Bizim Fiş')");
    // One of the 13 rows goes, but the group is not empty and therefore gets nothing back: 12
    // remain. The ODEMETURU group follows another rule, and its deleted "Senet" does return.
    exec("DELETE FROM OKOD WHERE FALAN = 'ISLAH' AND OKOD = 'R'");
    exec("UPDATE OKOD SET ACIKLAMA = 'Peşin' WHERE FALAN = 'ODEMETURU' AND OKOD = 'Nakit'");
    exec("DELETE FROM OKOD WHERE FALAN = 'ODEMETURU' AND OKOD = 'Senet'");
    exec("UPDATE OKOD SET ACIKLAMA = 'fatura' WHERE FALAN = 'BELGETURU' AND OKOD = 'Fatura'");
    exec("UPDATE KASAM SET KASAADI = 'Merkez Kasa'");
    exec("UPDATE STOKBIRIMEF SET BIRIMEF = 'KG' WHERE BIRIM = 'KG'");
    exec("DELETE FROM STOKBIRIMEF WHERE BIRIM = 'KM'");
    exec("UPDATE KULLAN SET AKTIF = 'H', SIFREYENILE = 'H', SIFRE = 'x'");
    // A period that is switched off still counts as present, so the second run must neither switch
    // it on again nor add another.
    exec("UPDATE DONEM SET AKTIF = 'H'");
    seed();
    EXPECT_TRUE(failures().isEmpty()) << qPrintable(failures().join(QLatin1Char('\n')));

    const std::pair<const char *, const char *> expected[] = {
        {"SELECT FISKOD FROM STKFISTIP WHERE FISNO = '04'", "Satış Faturası"},
        {"SELECT FISKOD FROM STKFISTIP WHERE FISNO = '19'", "Demontaj Fişi"},
        {"SELECT FISKOD FROM STKFISTIP WHERE FISNO = '99'", "Bizim Fiş"},
        {"SELECT COUNT(*) FROM STKFISTIP", "44"},
        {"SELECT COUNT(*) FROM OKOD WHERE FALAN = 'ISLAH'", "12"},
        {"SELECT ACIKLAMA FROM OKOD WHERE FALAN = 'ODEMETURU' AND OKOD = 'Nakit'", "Peşin"},
        {"SELECT ACIKLAMA FROM OKOD WHERE FALAN = 'ODEMETURU' AND OKOD = 'Senet'", "Senet"},
        {"SELECT ACIKLAMA FROM OKOD WHERE FALAN = 'BELGETURU' AND OKOD = 'Fatura'", "fatura"},
        {"SELECT KASAADI FROM KASAM", "Merkez Kasa"},
        {"SELECT BIRIMEF FROM STOKBIRIMEF WHERE BIRIM = 'KG'", "KG"},
        {"SELECT BIRIMEF FROM STOKBIRIMEF WHERE BIRIM = 'KM'", "KTM"},
        {"SELECT AKTIF || SIFREYENILE || SIFRE FROM KULLAN", "HHx"},
        {"SELECT COUNT(*) FROM DONEM WHERE AKTIF = 'H'", "1"},
        {"SELECT COUNT(*) FROM DONEM", "1"},
    };
    for (const auto &[sql, value] : expected)
        EXPECT_EQ(text(QString::fromUtf8(sql)), QString::fromUtf8(value)) << sql;

    // Only with its last row gone does the group count as empty, and then all 13 rows return,
    // including the one deleted earlier.
    exec("DELETE FROM OKOD WHERE FALAN = 'ISLAH'");
    seed();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM OKOD WHERE FALAN = 'ISLAH'")), 13) << "an emptied group comes back whole";
}

TEST_P(FirmSeeds, AFailingStepIsLoggedAndAnsweredAndTheStepsAfterItRun)
{
    // Takes away the table of a single step, so that this step fails as a whole while the others
    // still find theirs.
    db().exec(QStringLiteral("DROP TABLE STKFISTIP"));
    seed();
    const QStringList failed = failures();
    ASSERT_EQ(failed.size(), 1) << qPrintable(failed.join(QLatin1Char('\n')));
    EXPECT_TRUE(failed.first().contains(QLatin1String(" : StkFisTipDoldur: "))) << qPrintable(failed.first());
    ASSERT_EQ(answered.size(), 1);
    // The answer repeats the end of the log line, so the caller gets the same text without the
    // time in front.
    EXPECT_TRUE(failed.first().endsWith(answered.first())) << qPrintable(answered.first());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ULKE")), 1) << "the last step ran";
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_P(FirmSeeds, AStepThatCouldNotAddEveryRowFailsAndKeepsTheRowsItAdded)
{
    // One document kind the firm refuses.
    vexa::testing::refuseRows(db(), QStringLiteral("STKFISTIP"), QStringLiteral("FISNO"), QStringLiteral("%1 = '18'"));
    seed();
    ASSERT_EQ(answered.size(), 1) << qPrintable(answered.join(QLatin1Char('\n')));
    EXPECT_TRUE(answered.first().startsWith(QStringLiteral("StkFisTipDoldur: 1 kayıt eklenemedi: ")))
        << qPrintable(answered.first());
    // The refused kind is the only loss, 43 - 1 = 42: the step is answered as failed, yet the rows
    // it did add are not rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STKFISTIP")), 42);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ULKE")), 1) << "the steps after it ran";
}

VEXA_INSTANTIATE_BACKENDS(FirmSeeds);

} // namespace
