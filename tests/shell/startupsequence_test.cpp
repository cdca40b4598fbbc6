#include "core/registry/registry.h"
#include "platform/usererror.h"
#include "schema/schemaversion.h"
#include "shell/login/textlines.h"
#include "shell/startup/batchswitches.h"
#include "shell/startup/startupjobs.h"
#include "shell/startup/startupsequence.h"
#include "shell/startup/versioncheck.h"
#include "tests/core/sessiontest.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace vexa;
using shell::StartupServices;

namespace {

/// A work folder whose firma.txt names a firm, so that no demo is made.
void writeAliasFile(const QString &dataFolder)
{
    // mkpath creates missing parent folders too, which BatchStart needs: its "data" folder does
    // not exist yet.
    QDir().mkpath(QDir(dataFolder).filePath(QStringLiteral("S_GENEL")));
    shell::TextLines aliases;
    aliases.lines << QStringLiteral("TEST;firma.vexa;;sqlite");
    aliases.writeFile(QDir(dataFolder).filePath(QStringLiteral("S_GENEL/firma.txt")));
}

/// Services that write down every call, as "name" or "name argument".
struct RecordingServices
{
    // Shared by all the service lambdas, so the list shows their order relative to one another.
    QStringList calls;
    // Stays empty until showInformation is called, so a test can tell a missing call from empty
    // texts.
    std::optional<shell::InformationTexts> texts;
    // What the login does to the session. Left empty, it behaves like a dialog closed without a
    // change.
    std::function<void()> login;
    bool versionFits = true;

    // The lambdas hold a pointer to this object, so it has to stay alive and in place while the
    // returned services are in use.
    StartupServices services()
    {
        StartupServices s;
        s.stopTimers = [this] { calls << QStringLiteral("stopTimers"); };
        s.login = [this] {
            calls << QStringLiteral("login");
            if (login)
                login();
        };
        s.startClock = [this] { calls << QStringLiteral("startClock"); };
        s.selectSkin = [this](int n) { calls << QStringLiteral("selectSkin %1").arg(n); };
        s.versionCheck = [this] {
            calls << QStringLiteral("versionCheck");
            return versionFits;
        };
        s.yanmenurefresh = [this](const QString &search) { calls << QStringLiteral("yanmenurefresh '%1'").arg(search); };
        s.ppYeniDoldur = [this] { calls << QStringLiteral("ppYeniDoldur"); };
        s.setCaption = [this](const QString &caption) { calls << QStringLiteral("setCaption ") + caption; };
        s.setMessagePoll = [this](bool on, int interval) {
            // The interval is recorded in milliseconds when the poll is on, and as "off" whatever
            // the interval when it is not.
            calls << QStringLiteral("setMessagePoll %1").arg(on ? QString::number(interval) : QStringLiteral("off"));
        };
        s.startKeepAlive = [this](int interval) { calls << QStringLiteral("startKeepAlive %1").arg(interval); };
        s.showInformation = [this](const shell::InformationTexts &t) {
            calls << QStringLiteral("showInformation");
            texts = t;
        };
        return s;
    }
};

/// A repeated start-up on the fixture's firm: user "7" works there already,
/// the login dialog is what the test makes of it.
class StartupSequenceTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        writeAliasFile(m_data.path());
        db().exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, KULTIP, KULTIPD, AKTIF) VALUES ('7', 'Ayşe', 'K', 'E', 'E')"));
    }

    // Runs one start without command line arguments. Calls and messages are cleared first, so that
    // a test which starts several times judges each start by itself.
    std::optional<int> start()
    {
        recorder.calls.clear();
        messages.clear();
        return shell::runStartup(session(), recorder.services(), {m_data.path(), QString()}, {});
    }
    QString dataFolder() const { return m_data.path(); }

    RecordingServices recorder;

private:
    QTemporaryDir m_data;
};

// Compares the complete list of calls, so an added, missing or moved step fails here. The job
// registered in StartupJobs writes into the same list, which fixes its place between ppYeniDoldur
// and showInformation.
TEST_P(StartupSequenceTest, AWorkingStartRunsItsStepsInOrderAndShowsWhoWorksWhere)
{
    setParameter(QStringLiteral("MESAJ"), QStringLiteral("E"));
    // Seconds: 7 becomes the 7000 milliseconds of "setMessagePoll 7000".
    setParameter(QStringLiteral("MESAJ_SURE"), QStringLiteral("7"));
    QSettings(session().installation().filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("Support/PartnerUrl"), QStringLiteral("https://destek.example.com"));
    // A lock held by user '7' under another session's name. The start has to remove it, as the
    // count of zero further down checks.
    db().exec(QStringLiteral("INSERT INTO YKILIT (DOSYA, XWHERE, KNO, OTURUM) VALUES ('KART', '1', '7', 'bitmis-oturum')"));
    session().registry().part<shell::StartupJobs>().add(QStringLiteral("UyariOlustur"),
                                                         [&](core::Session &) { recorder.calls << QStringLiteral("job"); });
    // The user code is already '7' from the fixture, so only the name and the firm are filled in.
    // They return in the caption "(A) - ..." and in the user text "7 (Ayşe)".
    recorder.login = [&] {
        session().KullaniciAdi = QStringLiteral("Ayşe");
        session().AktifFirma = QStringLiteral("A");
    };

    EXPECT_EQ(start(), std::nullopt) << qPrintable(messages.lastText());
    EXPECT_EQ(recorder.calls, (QStringList{
                                  QStringLiteral("stopTimers"),
                                  QStringLiteral("login"),
                                  QStringLiteral("startClock"),
                                  QStringLiteral("selectSkin 1"),
                                  QStringLiteral("versionCheck"),
                                  QStringLiteral("yanmenurefresh ''"),
                                  QStringLiteral("setCaption (A) - Vexa Bilgi Yönetim Sistemleri"),
                                  QStringLiteral("setMessagePoll 7000"),
                                  QStringLiteral("startKeepAlive 300000"),
                                  QStringLiteral("ppYeniDoldur"),
                                  QStringLiteral("job"),
                                  QStringLiteral("showInformation"),
                              }));
    // Ends the test here if the panel was not filled, because the next lines read through the
    // optional.
    ASSERT_TRUE(recorder.texts);
    EXPECT_EQ(recorder.texts->lbl_prgadi, QStringLiteral("Vexa Bilgi Yönetim Sistemleri"));
    EXPECT_EQ(recorder.texts->lbl_surum, QLatin1String(schema::SchemaVersion));
    EXPECT_EQ(recorder.texts->lbl_kullanici, QStringLiteral("7 (Ayşe)"));
    EXPECT_EQ(recorder.texts->lbl_firma, QStringLiteral("A"));
    EXPECT_EQ(recorder.texts->cDestek, QStringLiteral("https://destek.example.com"));
    // The mail folder is created per user code, here "7", and the session keeps its path with a
    // closing slash.
    EXPECT_TRUE(QFileInfo(QDir(dataFolder()).filePath(QStringLiteral("S_GENEL/MailTemp/7"))).isDir());
    EXPECT_EQ(session().MailTempYolu, QDir(dataFolder()).filePath(QStringLiteral("S_GENEL/MailTemp/7/")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM YKILIT WHERE OTURUM = 'bitmis-oturum'")).toInt(), 0)
        << "the user's leftover locks are gone";
    // The firm was created with its first period, so nothing is to be said.
    EXPECT_EQ(messages.takeTexts(), QStringList{});
}

TEST_P(StartupSequenceTest, TheMessagePollRunsOnlyWhenMesajIsE)
{
    // The poll needs a capital "E" in MESAJ and a number above zero in MESAJ_SURE. "E" with "5"
    // gives 5 * 1000 = 5000; "0" and "abc" both leave it off.
    const struct
    {
        const char *MESAJ;
        const char *MESAJ_SURE;
        const char *poll;
    } cases[] = {
        {"H", "5", "off"}, {"H", "0", "off"}, {"H", "", "off"}, {"", "5", "off"}, {"e", "5", "off"},
        {"E", "5", "5000"}, {"E", "0", "off"}, {"E", "abc", "off"},
    };
    for (const auto &c : cases) {
        setParameter(QStringLiteral("MESAJ"), QLatin1String(c.MESAJ));
        setParameter(QStringLiteral("MESAJ_SURE"), QLatin1String(c.MESAJ_SURE));
        EXPECT_EQ(start(), std::nullopt) << c.MESAJ << ' ' << c.MESAJ_SURE;
        // contains compares whole entries, so "setMessagePoll off" or "setMessagePoll 5000" has to
        // match exactly.
        EXPECT_TRUE(recorder.calls.contains(QStringLiteral("setMessagePoll ") + QLatin1String(c.poll)))
            << c.MESAJ << ' ' << c.MESAJ_SURE << ": " << qPrintable(recorder.calls.join(QLatin1String(", ")));
    }
}

TEST_P(StartupSequenceTest, WithoutAUserAfterTheLoginTheProgramEnds)
{
    // An empty user code after the login means that nobody works here: the start returns 0 and no
    // service after the login is called.
    recorder.login = [&] { session().KullaniciKodu.clear(); };
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("stopTimers"), QStringLiteral("login")}));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());

    // A login dialog closed at a repeated start: the previous user goes on.
    session().KullaniciKodu = QStringLiteral("7");
    // With no login action the code "7" set above stays in the session, which is enough for the
    // start to run to its end.
    recorder.login = {};
    EXPECT_EQ(start(), std::nullopt);
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("showInformation")));
}

TEST_P(StartupSequenceTest, ARefusedVersionCheckEndsTheProgramBeforeAnythingElse)
{
    // The check comes after the login, the clock and the skin. A refusal returns 1, unlike the 0
    // of a login without a user, and the steps behind it, such as the mail folder, do not happen.
    recorder.versionFits = false;
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("versionCheck"));
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder()).filePath(QStringLiteral("S_GENEL/MailTemp"))));
    EXPECT_TRUE(messages.shown().isEmpty()) << "no period is loaded after a refusal";
}

TEST_P(StartupSequenceTest, TheVersionCheckWantsThisProgramsSchemaVersion)
{
    const QString refusal = QStringLiteral("Sürüm uyuşmazlığı\r\n\r\nDevam edemezsiniz");
    const QString tooOld = QStringLiteral("Önce Sürüm 7 son sürümüne geçiniz");
    const QString ours = QLatin1String(schema::SchemaVersion);
    // The upgrade window, closed without an upgrade.
    int upgrades = 0;
    // Counts how often the upgrade window is asked for. The callback returns false, so a version
    // that needs the upgrade is still refused after it.
    const auto check = [&] {
        upgrades = 0;
        return shell::surum_kontrol(session(), [&upgrades](core::Session &) {
            ++upgrades;
            return false;
        });
    };
    // Three ways to fail: "8.1951.01" goes to the upgrade window without a message, "9.0000.00" is
    // refused with a message and no window, and an empty or null version gets the text about the
    // older product. Only the program's own version passes.
    const struct
    {
        QVariant VERSNO;
        bool fits;
        int upgrades;
        QStringList shown;
    } versions[] = {
        {ours, true, 0, {}},
        {QStringLiteral("8.1951.01"), false, 1, {}},
        {QStringLiteral("9.0000.00"), false, 0, {refusal}},
        {QString(), false, 0, {tooOld}},
        {QVariant(), false, 0, {tooOld}},
    };
    for (const auto &v : versions) {
        db().exec(QStringLiteral("UPDATE SERVIS SET VERSNO = :VERSNO"), {{QStringLiteral("VERSNO"), v.VERSNO}});
        messages.clear();
        EXPECT_EQ(check(), v.fits) << qPrintable(v.VERSNO.toString());
        EXPECT_EQ(upgrades, v.upgrades) << qPrintable(v.VERSNO.toString());
        EXPECT_EQ(messages.takeTexts(), v.shown) << qPrintable(v.VERSNO.toString());
    }
    // The order matters: the rows go first, then the table itself. Both count as a new firm,
    // unlike a row whose version is empty, and they come last because the loop above needs that
    // row.
    for (const char *statement : {"DELETE FROM SERVIS", "DROP TABLE SERVIS"}) {
        db().exec(QLatin1String(statement));
        EXPECT_FALSE(check()) << statement;
        EXPECT_EQ(upgrades, 1) << statement << ": a new firm goes to the upgrade window";
        EXPECT_EQ(messages.takeTexts(), QStringList()) << statement;
    }
}

VEXA_INSTANTIATE_BACKENDS(StartupSequenceTest);

/// The command line's batch switches, on a session of their own: no firm,
/// no login, no window.
class BatchStart : public ::testing::Test
{
protected:
    // The members are constructed before this body runs, so the temporary folder already exists.
    BatchStart() { writeAliasFile(m_dir.filePath(QStringLiteral("data"))); }

    std::optional<int> start(const QStringList &arguments)
    {
        recorder.calls.clear();
        // A start that gets as far as the login finds no user and ends with 0. That sets it apart
        // from a batch job's own exit code.
        recorder.login = [this] { m_session.KullaniciKodu.clear(); };
        return shell::runStartup(m_session, recorder.services(), {m_dir.filePath(QStringLiteral("data")), QString()},
                                 arguments);
    }

    // The order of the members counts: the session is built from this folder's path and keeps the
    // registry's address, so both stand before it and are destroyed after it.
    QTemporaryDir m_dir;
    core::Registry registry;
    core::Session m_session{m_dir.filePath(QStringLiteral("vexa.ini")), &registry};
    core::ScriptedMessages messages;
    RecordingServices recorder;
};

TEST_F(BatchStart, TheFirstArgumentSelectsAJobThatRunsWithoutLoginOrDialog)
{
    QStringList ran;
    for (const char *name : {"/BACKUP", "/UYARI", "/IDEASOFTSK"})
        registry.part<shell::BatchSwitches>().add(QLatin1String(name), [&ran, name](core::Session &s, const QStringList &a) {
            // The job receives the arguments after the switch, with a leading slash removed:
            // "/UyArI /sunucu /firma" is recorded as "/UYARI sunucu,firma".
            ran << QLatin1String(name) + QLatin1Char(' ') + a.join(QLatin1Char(','));
            EXPECT_FALSE(s.GenelYol.isEmpty()) << "the folders stand";
            // In a batch run this text has to come out on standard error as "Uyarı: iş bitti" and
            // must not reach the message service, which the checks below look at.
            core::UyariGoster(QStringLiteral("iş bitti"));
            // An arbitrary number, expected back unchanged as the result of the start.
            return 5;
        });
    // The switch is found whatever its case, but only as the first argument: "firma /BACKUP" is an
    // ordinary start. A null job marks the rows that go on to the login.
    const struct
    {
        QStringList arguments;
        const char *job;
    } cases[] = {
        {{QStringLiteral("/backup"), QStringLiteral("sunucu"), QStringLiteral("firma"), QStringLiteral("yedek.bak")},
         "/BACKUP sunucu,firma,yedek.bak"},
        {{QStringLiteral("/UyArI"), QStringLiteral("/sunucu"), QStringLiteral("/firma")}, "/UYARI sunucu,firma"},
        {{QStringLiteral("/IDEASOFTSK"), QStringLiteral("/F01")}, "/IDEASOFTSK F01"},
        {{QStringLiteral("firma"), QStringLiteral("/BACKUP")}, nullptr},
        {{}, nullptr},
    };
    for (const auto &c : cases) {
        ran.clear();
        messages.clear();
        ::testing::internal::CaptureStderr();
        const std::optional<int> result = start(c.arguments);
        // Ends the capture begun before the start. Only one capture of standard error can be open
        // at a time, so it has to close before the next round.
        const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
        const QString label = c.arguments.join(QLatin1Char(' '));
        if (c.job) {
            EXPECT_EQ(result, 5) << qPrintable(label);
            EXPECT_EQ(ran, QStringList{QString::fromUtf8(c.job)}) << qPrintable(label);
            EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("stopTimers")}) << qPrintable(label) << ": no login";
            EXPECT_TRUE(errors.contains(QStringLiteral("Uyarı: iş bitti"))) << qPrintable(errors);
        } else {
            EXPECT_EQ(result, 0) << qPrintable(label) << ": the login found no user";
            EXPECT_TRUE(ran.isEmpty()) << qPrintable(label);
            EXPECT_TRUE(recorder.calls.contains(QStringLiteral("login"))) << qPrintable(label);
        }
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(label) << ": " << qPrintable(messages.lastText());
    }
}

TEST_F(BatchStart, ASwitchWhoseJobIsNotThereYetSaysSoOnStandardErrorAndEndsWithTwo)
{
    // No job is registered in this test, yet these names are still recognised as switches: the
    // start neither falls through to the login nor stays silent.
    for (const char *name : {"/BACKUP", "/UYARI", "/IDEASOFTSB", "/IDEASOFTSK", "/IDEASOFTSI"}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(start({QLatin1String(name), QStringLiteral("/F01")}), shell::BatchSwitches::NotYetAvailableExitCode)
            << name;
        const QString errors = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(errors.contains(QLatin1String(name))) << qPrintable(errors);
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("stopTimers")}) << name;
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_F(BatchStart, AFailingJobIsReportedOnStandardError)
{
    // The return type is written out because the body only throws; without it the lambda would be
    // deduced as returning nothing and would not fit a job that returns an exit code.
    registry.part<shell::BatchSwitches>().add(QStringLiteral("/BACKUP"), [](core::Session &, const QStringList &) -> int {
        throw platform::UserError(QStringLiteral("Yedek klasörü yok"));
    });
    ::testing::internal::CaptureStderr();
    // The exception is caught inside the start and turned into exit code 1, with its text on
    // standard error.
    EXPECT_EQ(start({QStringLiteral("/BACKUP")}), 1);
    EXPECT_TRUE(QString::fromStdString(::testing::internal::GetCapturedStderr()).contains(QStringLiteral("Yedek klasörü yok")));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

} // namespace
