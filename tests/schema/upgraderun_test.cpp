/*
 * Runs the schema upgrade on a test firm and checks what it leaves behind: the outcome, the SERVIS
 * row, the messages shown and the log. A test registers seeds, fixes or SQL functions on the
 * fixture and calls run(), which hands them to a new UpgradeRun together with a new log. Because
 * those registrations stay for the whole test, a faulty step reads a captured flag, so that the
 * same firm can first be stopped and then upgraded to the end. Most checks compare texts built by
 * servis(), logTexts(), savedLog() and snapshot(), and all of them look at the firm through the
 * same connection the run used.
 */
#include "core/connection/sqlfunctions.h"
#include "core/messages/scriptedmessages.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/logicerror.h"
#include "platform/usererror.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgraderun.h"
#include "schema/upgradesteps.h"
#include "tests/support/backendtest.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

using namespace vexa;
using schema::UpgradeRun;
using schema::UpgradeSteps;
using vexa::testing::BackendTest;
using vexa::testing::FirmDatabase;

namespace {

// What servis() gives once a run has finished. Nothing follows the last bar because SURUMDEG is
// empty then; a stopped run on an older firm leaves "E" in that place.
const std::string Current = std::string(schema::SchemaVersion) + "|" + schema::ProductCode + "|";
// Written into SERVIS by setVersion() to make a finished firm look like an older one. The limits
// of the fixes below are chosen around this value.
const QString Older = QStringLiteral("8.1950.01");

/// An empty firm brought up by the upgrade run from the project's
/// system-definition file.
class UpgradeRunTest : public BackendTest
{
protected:
    // Each call replaces the log, so logTexts() and savedLog() comparisons concern the latest run
    // only. The options hold the addresses of steps and functions, so whatever a test adds between
    // two calls takes part in the next one.
    UpgradeRun::Outcome run(schema::SystemDefinition &definition)
    {
        log = std::make_unique<schema::UpgradeLog>();
        schema::UpgradeOptions options;
        options.steps = &steps;
        options.functions = &functions;
        options.logFile = logFile();
        return UpgradeRun(db(), definition, *log, std::move(options)).run();
    }

    // Builds the definition anew for each run. Seed steps receive it by non-const reference, and a
    // change made by one of them must not carry over into the next run.
    UpgradeRun::Outcome run()
    {
        schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
        return run(definition);
    }

    QString logFile() const { return m_dir.filePath(QLatin1String(schema::UpgradeLogFileName)); }

    // A file that cannot be opened reads as an empty list, which then differs from the lines of a
    // run that logged something. Empty parts are skipped because a newline at the end of the file
    // would otherwise add one line more than log->lines() has.
    QStringList savedLog() const
    {
        QFile file(logFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    /// The texts of the log lines, without their times.
    QStringList logTexts() const
    {
        QStringList texts;
        // Cuts at the first " : ", which is three characters long: in a line such as "10:15:00 :
        // olmadı" it stands at 8 and the text starts at 11. A later " : " stays part of the text.
        // The separator has to be there, since indexOf() would otherwise give -1 and two
        // characters of the text would be lost.
        for (const QString &line : log->lines())
            texts << line.mid(line.indexOf(QLatin1String(" : ")) + 3);
        return texts;
    }

    /// SERVIS as "VERSNO|URUNKODU|SURUMDEG".
    std::string servis()
    {
        // A table without rows gives "", which is how the tests recognise a new firm that is still
        // unmarked. Several rows would be joined by newlines, so a second SERVIS row makes the
        // comparison with Current fail.
        platform::Query q(db(), QStringLiteral("SELECT VERSNO, URUNKODU, SURUMDEG FROM SERVIS"));
        q.exec();
        QStringList rows;
        while (q.next())
            rows << q.text(QStringLiteral("VERSNO")).trimmed() + QLatin1Char('|') + q.text(QStringLiteral("URUNKODU"))
                        + QLatin1Char('|') + q.text(QStringLiteral("SURUMDEG")).trimmed();
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    /// Every row of every table the firm's dictionary names, history
    /// tables included, sorted within each table.
    QStringList snapshot()
    {
        // The names are collected first, in a block of their own, so that the dictionary query is
        // gone before a query is opened for each table.
        QStringList tables;
        {
            platform::Query q(db(), QStringLiteral("SELECT DOSYA FROM YDOSYAL ORDER BY DOSYA"));
            q.exec();
            while (q.next())
                tables << q.text(QStringLiteral("DOSYA"));
        }
        QStringList all;
        for (const QString &table : std::as_const(tables))
            for (const QString &name : QStringList{table, table + QLatin1String("_LOG")}) {
                // Not every name leads to a table, for instance where no history table goes with
                // it. Selecting from such a name would fail, so it is passed over.
                if (!db().dialect().tableExists(db(), name))
                    continue;
                QStringList rows;
                platform::Query q(db(), QLatin1String("SELECT * FROM ") + name);
                q.exec();
                while (q.next()) {
                    QStringList fields;
                    // NULL gets a text of its own because toString() would turn it into an empty
                    // string, and a run that changed NULL to '' would go unnoticed.
                    for (int i = 0; i < q.fieldCount(); ++i)
                        fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                    rows << name + QLatin1Char(':') + fields.join(QLatin1Char('|'));
                }
                // The SELECT has no ORDER BY, so the database may return the same rows in another
                // order the second time. Sorting leaves only real changes as differences.
                std::sort(rows.begin(), rows.end());
                all << rows;
            }
        return all;
    }

    // Only updates, so SERVIS must already have its row: call it after a run has finished, as on a
    // new firm it would change nothing.
    void setVersion(const QString &version)
    {
        db().exec(QStringLiteral("UPDATE SERVIS SET VERSNO = :V"), {{QStringLiteral("V"), version}});
    }

    core::ScriptedMessages messages;
    UpgradeSteps steps;
    core::SqlFunctions functions;
    // Null until the first run(); logTexts() and the comparisons with savedLog() need a run before
    // them.
    std::unique_ptr<schema::UpgradeLog> log;

private:
    QTemporaryDir m_dir;
};

TEST_P(UpgradeRunTest, ANewFirmIsMadeCompleteAndASecondRunChangesNoRow)
{
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_EQ(servis(), Current);
    EXPECT_FALSE(UpgradeRun::runningElsewhere(db())) << "the lock ends with the run";

    const QStringList texts = logTexts();
    const QStringList milestones{QStringLiteral("Sürüm değişikliği öncesi işlemleri uygulanıyor..."),
                                 QStringLiteral("Sürüm farklılıkları inceleniyor..."),
                                 QStringLiteral("Sürüm değişikliği sonrası işlemleri uygulanıyor..."),
                                 QStringLiteral("Sürüm değişikliği işlemi tamamlandı.")};
    // Starting at -1 makes one comparison check both presence and order: a missing text is found
    // at -1, which is not greater than any earlier position. Positions 0, 4, 9, 12 pass, while 4,
    // 2 fails at the second text.
    qsizetype at = -1;
    for (const QString &milestone : milestones) {
        const qsizetype found = texts.indexOf(milestone);
        EXPECT_GT(found, at) << qPrintable(milestone) << " comes next in the log";
        at = found;
    }
    EXPECT_EQ(texts.last(), milestones.last());
    EXPECT_EQ(savedLog(), log->lines()) << "the log file holds the run's lines";

    const QStringList first = snapshot();
    // Two empty snapshots would be equal and prove nothing, so the test ends here if no rows were
    // read.
    ASSERT_FALSE(first.isEmpty());
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    const QStringList second = snapshot();
    EXPECT_EQ(second.size(), first.size());
    // The shorter length bounds the loop, as the sizes may differ after the check above. It stops
    // at the first difference because one added or lost row shifts all rows after it, and each of
    // those would be reported as well.
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        if (first.at(i) != second.at(i)) {
            ADD_FAILURE() << "changed: " << qPrintable(first.at(i)) << "\n     now: " << qPrintable(second.at(i));
            break;
        }
}

TEST_P(UpgradeRunTest, AFailedSeedStepIsRolledBackAloneAndLeavesTheVersionForTheNextRun)
{
    const auto insertParameter = [](platform::Database &firm, const char *key) {
        firm.exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES (:K, 'E')"),
                  {{QStringLiteral("K"), QLatin1String(key)}});
    };
    bool broken = true;
    steps.addSeed(QStringLiteral("ilk"), [&](platform::Database &firm, schema::SystemDefinition &) { insertParameter(firm, "TOHUM_A"); });
    // The row is inserted before the throw on purpose: only then does a count of 0 for TOHUM_B
    // show a rollback and not merely a step that did nothing.
    steps.addSeed(QStringLiteral("bozuk"), [&](platform::Database &firm, schema::SystemDefinition &) {
        insertParameter(firm, "TOHUM_B");
        if (broken)
            throw platform::UserError(QStringLiteral("olmadı"));
    });
    steps.addSeed(QStringLiteral("son"), [&](platform::Database &firm, schema::SystemDefinition &) { insertParameter(firm, "TOHUM_C"); });
    // Takes the keys as ready SQL text, quotes and commas included, since they are placed inside
    // IN (...). A result of 2 for two keys means that neither is missing.
    const auto parameters = [&](const char *keys) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM PARL WHERE PARKOD IN (%1)").arg(QLatin1String(keys))).toInt();
    };

    // The order of the cases matters. The first one ends with a finished run, which gives the
    // second the SERVIS row that setVersion() needs. TOHUM_B is deleted because the row from that
    // finished run would otherwise be counted after the next failure.
    struct
    {
        const char *firm;
        std::function<void()> make;
        std::string servisAfterStop;
    } const cases[] = {
        {"a new firm", [] {}, ""},
        {"an older firm", [&] {
             setVersion(Older);
             db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD = 'TOHUM_B'"));
         },
         Older.toStdString() + "|" + schema::ProductCode + "|E"},
    };
    for (const auto &c : cases) {
        c.make();
        // The previous case ended with the fault switched off, so it is switched on again before
        // each stopped run.
        broken = true;
        messages.clear();
        EXPECT_EQ(run(), UpgradeRun::Outcome::Stopped) << c.firm;
        // Comparing the whole list also shows that a single window appeared, although the seed
        // after the failed one still ran.
        EXPECT_EQ(messages.takeTexts(),
                  QStringList{QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\nbozuk: olmadı")})
            << c.firm << ": the window names the step and its error";
        EXPECT_FALSE(logTexts().contains(QStringLiteral("Sürüm değişikliği işlemi tamamlandı."))) << c.firm;
        EXPECT_EQ(servis(), c.servisAfterStop) << c.firm << ": the version stays unmarked";
        EXPECT_EQ(parameters("'TOHUM_A', 'TOHUM_C'"), 2) << c.firm << ": the other steps ran";
        EXPECT_EQ(parameters("'TOHUM_B'"), 0) << c.firm << ": the failed step is rolled back";
        EXPECT_TRUE(logTexts().contains(QStringLiteral("bozuk: olmadı"))) << qPrintable(log->lines().join(QLatin1Char('\n')));

        broken = false;
        messages.clear();
        EXPECT_EQ(run(), UpgradeRun::Outcome::Finished) << c.firm << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(servis(), Current) << c.firm;
        EXPECT_EQ(parameters("'TOHUM_B'"), 1) << c.firm << ": the next run does what the failed one could not";
    }
}

TEST_P(UpgradeRunTest, FixesOfLaterVersionsRunOnFirmsUpToTheirVersion)
{
    // The version has two parts where the fixes below have three. The error comes at registration,
    // before any run could meet the entry.
    EXPECT_THROW(steps.addFix(UpgradeSteps::Phase::AfterCopy, QStringLiteral("x"), QStringLiteral("8.1951"), {}),
                 platform::LogicError);
    QStringList ran;
    // Measured against a firm at 8.1950.01: the equal limit and 8.1951.02 run, 8.1950.00 does not.
    // 10.0000.00 shows that the parts are compared as numbers, because as text "10" would sort
    // before "8" and the fix would be left out.
    const struct
    {
        const char *name;
        const char *upTo;
    } fixes[] = {{"eşit", "8.1950.01"}, {"sonra", "8.1951.02"}, {"önce", "8.1950.00"}, {"uzak", "10.0000.00"}};
    for (const auto phase : {UpgradeSteps::Phase::BeforeSchema, UpgradeSteps::Phase::AfterCopy})
        for (const auto &fix : fixes) {
            const QString name = QStringLiteral("%1 %2").arg(phase == UpgradeSteps::Phase::BeforeSchema ? "öncesi" : "sonrası",
                                                             QString::fromUtf8(fix.name));
            // The name is captured by value since it ends with the loop body, while the run calls
            // the fix much later. The list is captured by reference so that the calls can be read
            // afterwards.
            steps.addFix(phase, name, QLatin1String(fix.upTo), [&ran, name](platform::Database &) { ran << name; });
        }

    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    EXPECT_EQ(ran, QStringList()) << "a new firm has no old data to convert";

    setVersion(Older);
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    // Six of the eight registered fixes ran: both phases without the one limited to 8.1950.00.
    // Every fix of the first phase comes before those of the second, and within a phase they keep
    // the order of registration.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("öncesi eşit"), QStringLiteral("öncesi sonra"), QStringLiteral("öncesi uzak"),
                                QStringLiteral("sonrası eşit"), QStringLiteral("sonrası sonra"),
                                QStringLiteral("sonrası uzak")}));
    EXPECT_EQ(servis(), Current);
}

TEST_P(UpgradeRunTest, AStoppedRunKeepsTheVersionAndTheMarkerUntilARunFinishes)
{
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    bool broken = true;
    // The limit 8.1951.01 lies above the version set in the loop, so the fix takes part in each
    // run there. It writes '9' before it may throw, which gives the rollback something to undo.
    steps.addFix(UpgradeSteps::Phase::AfterCopy, QStringLiteral("bozuk düzeltme"), QStringLiteral("8.1951.01"),
                 [&broken](platform::Database &firm) {
                     firm.exec(QStringLiteral("UPDATE PARL SET PARDATA = '9' WHERE PARKOD = 'CAR_DEC'"));
                     if (broken)
                         throw platform::UserError(QStringLiteral("bozuldu"));
                 });
    const QString warning = QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\n");
    // The window and the log differ for a failed step, where only the window puts the general
    // warning before the step's name. For the leftover table both carry the same sentence.
    const struct
    {
        const char *fault;
        std::function<void()> make;
        std::function<void()> remove;
        QString shown;
        QString logged;
    } cases[] = {
        {"a fix of a later version fails",
         [&] { broken = true; },
         [&] { broken = false; },
         warning + QStringLiteral("bozuk düzeltme: bozuldu"),
         QStringLiteral("bozuk düzeltme: bozuldu")},
        {"a rebuild of an older run was left behind",
         [&] { db().exec(QStringLiteral("CREATE TABLE TEMPTABLE (A INTEGER)")); },
         [&] { db().exec(QStringLiteral("DROP TABLE TEMPTABLE")); },
         QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz."),
         QStringLiteral("Önceki sürüm yenileme işleminde bir hata oluşmuş, işleme devam edemezsiniz.")},
    };
    for (const auto &c : cases) {
        // Undoes what the finished run before it left: the current version and the value '9'
        // written by the fix. The case's own fault is made last, as the flag is cleared here
        // first.
        broken = false;
        setVersion(Older);
        db().exec(QStringLiteral("UPDATE PARL SET PARDATA = '2' WHERE PARKOD = 'CAR_DEC'"));
        c.make();
        messages.clear();
        EXPECT_EQ(run(), UpgradeRun::Outcome::Stopped) << c.fault;
        EXPECT_EQ(messages.takeTexts(), QStringList{c.shown}) << c.fault;
        EXPECT_EQ(servis(), Older.toStdString() + "|" + schema::ProductCode + "|E") << c.fault;
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE PARKOD = 'CAR_DEC'")).toString(),
                  QStringLiteral("2"))
            << c.fault << ": the failed fix is rolled back";
        EXPECT_TRUE(logTexts().contains(c.logged)) << c.fault;
        EXPECT_EQ(savedLog(), log->lines()) << c.fault << ": the log of a stopped run is written too";
        EXPECT_FALSE(UpgradeRun::runningElsewhere(db())) << c.fault;

        c.remove();
        EXPECT_EQ(run(), UpgradeRun::Outcome::Finished) << c.fault << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(servis(), Current) << c.fault;
    }
}

TEST_P(UpgradeRunTest, TheModulesSqlFunctionsAreMadeInTheFirmAndAFailedOneStopsTheRun)
{
    // On SQLite a function lives in the connection: the run registers it on its own.
    QList<platform::Database *> registeredOn;
    bool broken = true;
    // Each function carries SQL for PostgreSQL and a callback for SQLite. ORNEK_BOZUK therefore
    // needs a fault for both: its SQL reads a table that does not exist, and its callback throws
    // while the flag is set.
    functions.add({QStringLiteral("ORNEK_IKIKAT"),
                   {QStringLiteral("CREATE OR REPLACE FUNCTION ORNEK_IKIKAT(p double precision) RETURNS double precision "
                                   "LANGUAGE sql IMMUTABLE AS 'SELECT p * 2'")},
                   [&registeredOn](platform::Database &firm) { registeredOn << &firm; },
                   {}});
    functions.add({QStringLiteral("ORNEK_BOZUK"),
                   {QStringLiteral("CREATE OR REPLACE FUNCTION ORNEK_BOZUK() RETURNS double precision "
                                   "LANGUAGE sql AS 'SELECT YOKSUTUN FROM YOKTABLO'")},
                   [&broken](platform::Database &) {
                       if (broken)
                           throw platform::UserError(QStringLiteral("olmadı"));
                   },
                   {}});

    EXPECT_EQ(run(), UpgradeRun::Outcome::Stopped);
    EXPECT_EQ(servis(), "") << "a new firm stays unmarked";
    const QStringList texts = logTexts();
    // Only the start is compared, because the error text after the name depends on the backend.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const QString &text) { return text.startsWith(QLatin1String("ORNEK_BOZUK: ")); }))
        << "the step is the function's name: " << qPrintable(texts.join(QLatin1Char('\n')));
    EXPECT_FALSE(texts.contains(QStringLiteral("Sürüm değişikliği işlemi tamamlandı.")));

    // The broken one repaired as a later program would ship it.
    broken = false;
    // Uses the same name as the broken function. The run can finish only if this definition takes
    // the place of the earlier one, whose SQL would still fail on PostgreSQL.
    functions.add({QStringLiteral("ORNEK_BOZUK"),
                   {QStringLiteral("CREATE OR REPLACE FUNCTION ORNEK_BOZUK() RETURNS double precision "
                                   "LANGUAGE sql AS 'SELECT 1::double precision'")},
                   [](platform::Database &) {},
                   {}});
    registeredOn.clear();
    messages.clear();
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    EXPECT_EQ(servis(), Current);
    // PostgreSQL keeps the function in the database, so it can be called: 21 * 2 = 42. For SQLite
    // the list, cleared before this run, must hold this connection exactly once.
    if (isPostgres())
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ORNEK_IKIKAT(21)")).toDouble(), 42);
    else
        EXPECT_EQ(registeredOn, QList<platform::Database *>{&db()});
}

TEST_P(UpgradeRunTest, ASecondProgramIsKeptOutWhileARunHoldsTheLock)
{
    // A connection of its own plays the other program; the lock has to be visible from one
    // connection to another.
    platform::Database other;
    other.open(firm().settings());
    bool seenFromTheOther = false;
    // A seed runs in the middle of the upgrade, so it can ask from the other connection whether
    // the lock is held at that moment. The connection must stay open until that run is over.
    steps.addSeed(QStringLiteral("gözcü"),
                  [&](platform::Database &, schema::SystemDefinition &) { seenFromTheOther = UpgradeRun::runningElsewhere(other); });
    {
        // The lock lives as long as this pointer. The block ends it before the run that is
        // expected to finish.
        const std::unique_ptr<platform::FirmLock> held =
            other.dialect().tryFirmLock(other, QLatin1String(UpgradeRun::LockName));
        ASSERT_TRUE(held);
        EXPECT_TRUE(UpgradeRun::runningElsewhere(db()));
        EXPECT_EQ(run(), UpgradeRun::Outcome::Busy);
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Şu an sürüm değişikliği yapılıyor programa giremezsiniz")});
        EXPECT_FALSE(db().dialect().tableExists(db(), QStringLiteral("SERVIS"))) << "nothing is touched";
        EXPECT_FALSE(QFile::exists(logFile())) << "the log file is the other run's";
    }
    EXPECT_FALSE(UpgradeRun::runningElsewhere(db())) << "the lock ends with its holder";
    ASSERT_EQ(run(), UpgradeRun::Outcome::Finished) << qPrintable(messages.lastText());
    EXPECT_TRUE(seenFromTheOther) << "the run holds the lock while it works";
    EXPECT_FALSE(UpgradeRun::runningElsewhere(other));
    other.close();
}

VEXA_INSTANTIATE_BACKENDS(UpgradeRunTest);

} // namespace
