/*
 * Checks the start-up version check on two levels. The decision function surumKarari is first run
 * over a table of plain states, with no database. The fixture then puts the firm's SERVIS row into
 * a given state, calls surum_kontrol with a callback in place of the upgrade window, and compares
 * its answer, the messages shown and the number of upgrade requests. The last two tests start a
 * real upgrade in a child process, so that the check meets a lock that is held and a marker left
 * by a killed run. A user's answers have to be queued before the check runs, because it asks while
 * it is running.
 */
#include "platform/db/sqldialect.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgraderun.h"
#include "shell/shellmessages.h"
#include "shell/startup/versioncheck.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"
#include "tests/support/workerconnection.h"

#include <QProcess>
#include <memory>

using namespace vexa;
using shell::FirmVersionState;
using shell::VersionVerdict;

namespace {

// Expected in SERVIS after a finished upgrade. The decision table spells 8.1951.02 out as the
// version that goes on, so when the schema version moves, those literals have to move with it.
const QString Ours = QLatin1String(schema::SchemaVersion);
const QString Product = QLatin1String(schema::ProductCode);

// Turns a verdict into text so that a failed comparison prints names instead of numbers. A new
// verdict needs its case here: two unlisted ones would both read "?" and compare as equal.
const char *verdictName(VersionVerdict verdict)
{
    switch (verdict) {
    case VersionVerdict::GoOn: return "GoOn";
    case VersionVerdict::Upgrade: return "Upgrade";
    case VersionVerdict::AskRestart: return "AskRestart";
    case VersionVerdict::WrongProduct: return "WrongProduct";
    case VersionVerdict::Newer: return "Newer";
    case VersionVerdict::TooOld: return "TooOld";
    case VersionVerdict::UpgradeRunning: return "UpgradeRunning";
    case VersionVerdict::Unfinished: return "Unfinished";
    }
    return "?";
}

// The table fixes the order of the rules: another product or a newer version is refused, the same
// version goes on even while a run is at work, and an older one is refused while a run holds the
// lock, then judged by its marker. Numbers matter in the comparison: as text "8.999.99" would sort
// after "8.1951.02" and "10.0000.00" before it, yet 999 is less than 1951 and 10 is more than 8,
// so the first is upgraded and the second is newer.
TEST(VersionDecision, ComparesVersionsAsNumbersAndTellsARunAtWorkFromOneThatBrokeOff)
{
    const struct
    {
        // Blanks around the version are ignored. A version with a part missing or a letter in it
        // counts as too old, and 7.1526.01 is the lowest one in the table that is still upgraded.
        const char *VERSNO;
        // A null pointer stands for the product's own code, which the loop fills in.
        const char *URUNKODU;
        // "E" is the marker of a run that began and did not end. It counts for an older version
        // alone: 8.1951.02 with "E" still goes on.
        const char *SURUMDEG;
        // A run at work outranks the marker, so even user 99 gets UpgradeRunning and not the
        // question whether to restart.
        bool running;
        // Matters just for a broken-off run: 99, the administrator, is asked to restart it, while
        // 7 is turned away.
        const char *user;
        VersionVerdict verdict;
    } cases[] = {
        {"8.1951.02", nullptr, "", false, "7", VersionVerdict::GoOn},
        {" 8.1951.02 ", nullptr, "", false, "7", VersionVerdict::GoOn},
        {"8.1951.03", nullptr, "", false, "7", VersionVerdict::Newer},
        {"10.0000.00", nullptr, "", false, "7", VersionVerdict::Newer},
        {"9.0000.00", nullptr, "", false, "7", VersionVerdict::Newer},
        {"8.1950.99", nullptr, "", false, "7", VersionVerdict::Upgrade},
        {"8.999.99", nullptr, "", false, "7", VersionVerdict::Upgrade},
        {"7.1526.01", nullptr, "", false, "7", VersionVerdict::Upgrade},
        {"7.1526.00", nullptr, "", false, "7", VersionVerdict::TooOld},
        {"", nullptr, "", false, "7", VersionVerdict::TooOld},
        {"8.1951", nullptr, "", false, "7", VersionVerdict::TooOld},
        {"8.1951.02a", nullptr, "", false, "7", VersionVerdict::TooOld},
        {"8.1951.02", "ZPN00000001", "", false, "7", VersionVerdict::WrongProduct},
        {"8.1951.02", "", "", false, "7", VersionVerdict::WrongProduct},
        {"8.1950.99", nullptr, "", true, "7", VersionVerdict::UpgradeRunning},
        {"8.1950.99", nullptr, "E", true, "99", VersionVerdict::UpgradeRunning},
        {"8.1950.99", nullptr, "E", false, "99", VersionVerdict::AskRestart},
        {"8.1950.99", nullptr, "E", false, "7", VersionVerdict::Unfinished},
        {"8.1951.02", nullptr, "E", false, "7", VersionVerdict::GoOn},
        {"8.1951.02", nullptr, "", true, "7", VersionVerdict::GoOn},
        {"8.1951.03", nullptr, "E", true, "99", VersionVerdict::Newer},
    };
    for (const auto &c : cases) {
        // The members are filled by position, so this list has to keep the order in which
        // FirmVersionState declares them.
        const FirmVersionState state{true, QString::fromLatin1(c.VERSNO), c.URUNKODU ? QLatin1String(c.URUNKODU) : Product,
                                     QLatin1String(c.SURUMDEG), c.running};
        EXPECT_STREQ(verdictName(shell::surumKarari(state, QLatin1String(c.user))), verdictName(c.verdict))
            << "VERSNO '" << c.VERSNO << "', SURUMDEG '" << c.SURUMDEG << "', running " << c.running << ", user "
            << c.user;
    }
    // A default-made state stands for a firm without version data. It is upgraded at once instead
    // of going through the version and product rules of the table.
    EXPECT_STREQ(verdictName(shell::surumKarari(FirmVersionState{}, QStringLiteral("7"))), "Upgrade")
        << "a new firm is upgraded, whatever its product code";
    // The lock is looked at even for a new firm: two programs must not both start the first
    // upgrade, so the administrator is refused here too.
    FirmVersionState busy;
    busy.upgradeRunning = true;
    EXPECT_STREQ(verdictName(shell::surumKarari(busy, QStringLiteral("99"))), "UpgradeRunning");
}

/// The version check on the fixture's firm, with an upgrade window that
/// notes it was opened and answers as told.
class VersionCheck : public vexa::testing::SessionTest
{
protected:
    // Runs the check with a callback that counts its calls and returns upgradeAnswer without
    // touching the database. The count starts again at zero, so it belongs to this call alone.
    bool check()
    {
        upgrades = 0;
        return shell::surum_kontrol(session(), [this](core::Session &) {
            ++upgrades;
            return upgradeAnswer;
        });
    }

    // Updates whatever rows SERVIS has. It cannot create the row or the table, and it leaves
    // URUNKODU as it was.
    void setServis(const QString &versno, const QString &surumdeg)
    {
        db().exec(QStringLiteral("UPDATE SERVIS SET VERSNO = :V, SURUMDEG = :S"),
                  {{QStringLiteral("V"), versno}, {QStringLiteral("S"), surumdeg}});
    }

    /// The upgrade as the window runs it, without the window.
    bool upgradeHeadless(core::Session &s)
    {
        schema::SystemDefinition definition(vexa::testing::FirmDatabase::systemDefinitionFile());
        schema::UpgradeLog log;
        // An outcome other than Finished becomes false, which the version check takes like an
        // upgrade window closed without success.
        return schema::UpgradeRun(s.DBConn, definition, log).run() == schema::UpgradeRun::Outcome::Finished;
    }

    // Joins version and marker as "version|marker" so that one comparison covers both:
    // "8.1950.99|E" is a broken-off run, and nothing after the bar means that the marker is gone.
    std::string servis()
    {
        const QString row = core::ServisAlanOku(session(), QStringLiteral("VERSNO")) + QLatin1Char('|')
                          + core::ServisAlanOku(session(), QStringLiteral("SURUMDEG"));
        return row.toStdString();
    }

    int upgrades = 0;
    bool upgradeAnswer = true;
};

// The cases share one firm and run in the order written. The ones that delete the SERVIS row and
// drop the table stand last, because setServis could not bring either back for a case after them.
TEST_P(VersionCheck, ShowsOneMessagePerRefusalAndUpgradesThroughTheWindow)
{
    const QString restart = shell::messages::RestartUpgrade;
    const struct
    {
        const char *firm;
        // Brings the firm into the state under test. It is called inside the loop, just before the
        // check, and not while the table is built.
        std::function<void()> make;
        const char *user;
        // The replies to the questions the check will ask, in the order of asking.
        QList<int> answers;
        bool upgradeAnswer;
        // The expected result of the check, true when the program may go on. In "older, upgraded"
        // the callback leaves VERSNO at 8.1950.99 and the result is still true, so the window's
        // answer decides.
        bool fits;
        int upgrades;
        // The complete list of texts, so an empty one also demands that nothing was shown.
        QStringList shown;
    } cases[] = {
        {"this version", [&] { setServis(Ours, QString()); }, "7", {}, true, true, 0, {}},
        {"newer", [&] { setServis(QStringLiteral("8.1951.03"), QString()); }, "7", {}, true, false, 0,
         {QStringLiteral("Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz")}},
        {"too old", [&] { setServis(QStringLiteral("7.1526.00"), QString()); }, "7", {}, true, false, 0,
         {QStringLiteral("Önce Sürüm 7 son sürümüne geçiniz")}},
        {"another product",
         [&] { db().exec(QStringLiteral("UPDATE SERVIS SET URUNKODU = 'ZPN00000001'")); }, "7", {}, true, false, 0,
         {QStringLiteral("Ürün kodu uyuşmazlığı\r\n\r\nDevam edemezsiniz")}},
        {"older, upgraded", [&] { setServis(QStringLiteral("8.1950.99"), QString()); }, "7", {}, true, true, 1, {}},
        {"older, the upgrade window closed", [&] { setServis(QStringLiteral("8.1950.99"), QString()); }, "7", {}, false,
         false, 1, {}},
        {"a broken-off run, another user", [&] { setServis(QStringLiteral("8.1950.99"), QStringLiteral("E")); }, "7", {},
         true, false, 0,
         {QStringLiteral("Yarım kalmış bir sürüm güncellemesi var, programa giremezsiniz. "
                         "Güncellemeyi yönetici (99) yeniden başlatabilir.")}},
        {"a broken-off run, the administrator says no",
         [&] { setServis(QStringLiteral("8.1950.99"), QStringLiteral("E")); }, "99", {core::mesajSonucu::Hayir}, true,
         false, 0, {restart}},
        {"a broken-off run, the administrator says yes",
         [&] { setServis(QStringLiteral("8.1950.99"), QStringLiteral("E")); }, "99", {core::mesajSonucu::Evet}, true,
         true, 1, {restart}},
        {"no SERVIS row", [&] { db().exec(QStringLiteral("DELETE FROM SERVIS")); }, "7", {}, true, true, 1, {}},
        {"no SERVIS", [&] { db().exec(QStringLiteral("DROP TABLE SERVIS")); }, "7", {}, true, true, 1, {}},
    };
    for (const auto &c : cases) {
        c.make();
        session().KullaniciKodu = QLatin1String(c.user);
        upgradeAnswer = c.upgradeAnswer;
        // Earlier messages go first and this case's answers are queued after that, both ahead of
        // the check.
        messages.clear();
        for (int answer : c.answers)
            messages.answer(answer);
        EXPECT_EQ(check(), c.fits) << c.firm;
        EXPECT_EQ(upgrades, c.upgrades) << c.firm;
        EXPECT_EQ(messages.takeTexts(), c.shown) << c.firm;
        // Puts the product code back after "another product"; otherwise the cases that follow
        // would be refused for their product before their version counted. The last case has
        // dropped the table, and an UPDATE would fail there.
        if (db().dialect().tableExists(db(), QStringLiteral("SERVIS")))
            db().exec(QStringLiteral("UPDATE SERVIS SET URUNKODU = :U"), {{QStringLiteral("U"), Product}});
    }
}

/// Another program's upgrade run on the fixture's firm, held at work by its
/// "/VERS" chooser (tests/schema/upgradeworker.cpp).
class UpgradingWorkstation
{
public:
    // Starts the worker on the same firm and returns without waiting. A worker that could not
    // start shows up later, when atWork() gets no line and returns false.
    explicit UpgradingWorkstation(const platform::ConnectionSettings &settings)
    {
        m_process.setProgram(vexa::testing::testPath("upgradeWorker"));
        m_process.setArguments(QStringList{vexa::testing::FirmDatabase::systemDefinitionFile()}
                               + vexa::testing::workerConnectionArguments(settings));
        m_process.start();
    }

    // Also runs when an ASSERT leaves the test early, so no worker stays behind holding the firm.
    // After kill() it finds the process already ended and has nothing left to do.
    ~UpgradingWorkstation()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    /// True once the run holds the lock and waits.
    bool atWork() { return readLine() == "ready"; }
    /// The outcome of the run, let go on.
    QByteArray finish()
    {
        // Call this after atWork(). Lines are read in the order they arrive, so without that call
        // the "ready" line would be returned as the outcome.
        m_process.write("go\n");
        m_process.closeWriteChannel();
        return readLine();
    }
    void kill()
    {
        // Ends the worker with no chance to tidy up, then waits until it is gone, so that the
        // caller sees the state it left behind.
        m_process.kill();
        m_process.waitForFinished();
    }
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QByteArray readLine()
    {
        // Data can arrive in pieces, so one signal need not mean a whole line and the loop waits
        // again. The limit of 60000 ms holds for each wait; a timeout or the end of the process
        // gives an empty result, which matches neither "ready" nor "Finished".
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60000))
                return QByteArray();
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
};

// While the worker waits in its chooser it holds the upgrade lock. Both an ordinary user and the
// administrator are refused, with no question and no window.
TEST_P(VersionCheck, ASecondProgramIsRefusedWhileTheFirstUpgrades)
{
    setServis(QStringLiteral("8.1950.99"), QString());
    UpgradingWorkstation first(firm().settings());
    // Everything below needs the lock to be held, so the test stops here if the worker did not get
    // that far.
    ASSERT_TRUE(first.atWork()) << first.errors().toStdString();
    for (const char *user : {"7", "99"}) {
        session().KullaniciKodu = QLatin1String(user);
        EXPECT_FALSE(check()) << user;
        EXPECT_EQ(upgrades, 0) << user;
        EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Şu an sürüm değişikliği yapılıyor programa giremezsiniz")})
            << user;
    }
    // Waits for the worker's outcome line, so the next check reads the row as the finished run
    // left it.
    EXPECT_EQ(first.finish(), "Finished") << first.errors().toStdString();
    EXPECT_TRUE(check()) << qPrintable(messages.lastText());
    EXPECT_EQ(servis(), Ours.toStdString() + "|");
}

// The worker is killed at its chooser, after the marker was set and before the new version was
// written. The lock goes with the process and the marker stays, which is how the check tells a
// broken-off run from one at work.
TEST_P(VersionCheck, AfterAKilledRunOnlyTheAdministratorMayRunItAgain)
{
    setServis(QStringLiteral("8.1950.99"), QString());
    {
        UpgradingWorkstation killed(firm().settings());
        ASSERT_TRUE(killed.atWork()) << killed.errors().toStdString();
        killed.kill();
    }
    EXPECT_EQ(servis(), "8.1950.99|E") << "the marker outlives the run";

    EXPECT_FALSE(check());
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Yarım kalmış bir sürüm güncellemesi var, programa giremezsiniz. "
                                                               "Güncellemeyi yönetici (99) yeniden başlatabilir.")});
    session().KullaniciKodu = QStringLiteral("99");
    messages.answer(core::mesajSonucu::Evet);
    // Calls surum_kontrol directly because the callback of check() would answer without upgrading,
    // and the row has to reach the new version for the expectations below.
    EXPECT_TRUE(shell::surum_kontrol(session(), [this](core::Session &s) { return upgradeHeadless(s); }))
        << qPrintable(messages.lastText());
    EXPECT_EQ(messages.takeTexts(),
              QStringList{shell::messages::RestartUpgrade});
    EXPECT_EQ(servis(), Ours.toStdString() + "|");
    EXPECT_TRUE(check()) << "the next start goes on";
}

// googletest runs a TEST_P body for instantiated parameters, so without this line the fixture's
// tests would have none to run with.
VEXA_INSTANTIATE_BACKENDS(VersionCheck);

} // namespace
