/*
 * Exercises the start of the shell against real files in temporary folders: making the demo firm,
 * offering firms at login, and the exit code and message boxes a start ends with. The first three
 * tests call DemoFirm::ensure directly and then connect or log in by hand. The StartSession tests
 * lay out settings, alias and firm files first, then call start(), which runs the whole startup
 * sequence with a scripted login, and last compare exit code, messages and files. The fixture
 * keeps the session and the recorded lists between calls, so a test can start more than once in
 * the same folder.
 */
#include "core/connection/connection.h"
#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "core/settings/formats.h"
#include "core/settings/settingsload.h"
#include "platform/db/database.h"
#include "shell/login/firmlogin.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/demofirm.h"
#include "shell/startup/startupsequence.h"
#include "shell/startup/versioncheck.h"
#include "tests/support/firmdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using shell::FirmLogin;

namespace {

QString systemDefinition()
{
    return vexa::testing::FirmDatabase::systemDefinitionFile();
}

// The second ensure() on the same folder must return the same path. The connection comes before
// AyarlariYukle, because the formats checked afterwards are settings the demo firm carries.
TEST(Startup, DemoFirmIsCreatedOnceAndCarriesTheSessionSettings)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    const QString path = shell::DemoFirm::ensure(dir.path(), systemDefinition(), QStringLiteral("x"));
    EXPECT_TRUE(QFileInfo::exists(path));
    // No ".new" file may remain beside the finished demo once ensure() has returned.
    EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(".new")));
    EXPECT_EQ(shell::DemoFirm::ensure(dir.path(), systemDefinition(), QStringLiteral("x")), path);

    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    ASSERT_TRUE(core::VeritabaniBaglan(session, QStringLiteral("DEMO"), QString(), path)) << qPrintable(messages.lastText());
    core::AyarlariYukle(session);
    EXPECT_EQ(session.slot<vexa::core::Formats>().CarDec, 2);
    EXPECT_EQ(session.slot<vexa::core::Formats>().DovKod1, QStringLiteral("TL"));
    EXPECT_TRUE(shell::surum_kontrol(session)) << "a new demo fits this program";
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The scratch folder is empty, so "yok.db" does not exist and ensure() has to throw. Neither the
// firm file nor its ".new" companion may remain, since a half-made file would look like an
// existing demo to a later exists check.
TEST(Startup, DemoFirmWithoutTheSystemDefinitionLeavesNoFile)
{
    QTemporaryDir dir;
    core::ScriptedMessages messages;
    EXPECT_ANY_THROW(shell::DemoFirm::ensure(dir.path(), dir.filePath(QStringLiteral("yok.db")), QStringLiteral("x")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(shell::DemoFirm::FileName) + QLatin1String(".new"))));
}

// Each case makes a demo with one password, damages its users table, and calls ensure() again with
// another. Logging in as 99 with the second password proves that the second call created the
// administrator; for the dropped table it must also have brought the table back.
TEST(Startup, AnOlderDemoFirmWithoutItsAdministratorGetsHim)
{
    const struct
    {
        const char *made;
        const char *statement;
    } cases[] = {
        {"users removed", "DELETE FROM KULLAN"},
        {"made before the users table", "DROP TABLE KULLAN"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        core::ScriptedMessages messages;
        const QString path = shell::DemoFirm::ensure(dir.path(), systemDefinition(), QStringLiteral("eski"));
        {
            // The inner block ends the life of this handle before ensure() works on the same file
            // again.
            platform::Database firm;
            platform::ConnectionSettings settings;
            settings.backend = platform::Backend::Sqlite;
            settings.database = path;
            firm.open(settings);
            firm.exec(QLatin1String(c.statement));
            // This row is the marker for the last check: a demo made anew would not contain it, so
            // finding DEMO_KALDI shows that the old file was kept and completed.
            firm.exec(QStringLiteral("INSERT INTO LOGBILGI (LOGID, DOSYA) VALUES (1, 'DEMO_KALDI')"));
        }
        shell::DemoFirm::ensure(dir.path(), systemDefinition(), QStringLiteral("yeni"));

        core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
        // The folders are prepared before the alias file is written, because its path is built
        // from session.GenelYol.
        core::prepareFolders(session, dir.path());
        shell::TextLines aliases;
        aliases.lines << QStringLiteral("DEMO;%1;;sqlite").arg(path);
        aliases.writeFile(QDir(session.GenelYol).filePath(QLatin1String(FirmLogin::AliasFile)));
        // The callback takes a duration and returns at once, so the test spends no time in it.
        FirmLogin login(session, [](std::chrono::milliseconds) {});
        // The administrator's first login asks for a password of his own.
        login.setNewPasswordQuestion(
            [] { return std::optional(std::pair{QStringLiteral("kendi şifrem"), QStringLiteral("kendi şifrem")}); });
        ASSERT_TRUE(login.logIn(QStringLiteral("DEMO"), QStringLiteral("99"), QStringLiteral("yeni")).loggedIn)
            << c.made << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(session.DBConn.scalar(QStringLiteral("SELECT DOSYA FROM LOGBILGI WHERE LOGID = 1")).toString(),
                  QStringLiteral("DEMO_KALDI"))
            << c.made << ": the demo is completed, not made anew";
    }
}

/// One start of the program in a scratch home, up to the login: its
/// settings file, its data folder, the message boxes it shows, and a login
/// that makes one attempt with what `attempt` holds (none: the dialog is
/// closed).
class StartSession : public ::testing::Test
{
protected:
    struct Attempt
    {
        QString alias;
        QString code;
        QString password;
    };

    QString settingsFile() const { return m_dir.filePath(QStringLiteral("config/vexa.ini")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
    // Gives for instance <scratch>/data/S_GENEL/<name>. It holds for the default data folder only,
    // not for one passed to start() explicitly.
    QString workFile(const char *name) const { return QDir(dataFolder()).filePath(QLatin1String("S_GENEL/") + QLatin1String(name)); }
    QString demoFile() const { return QDir(dataFolder()).filePath(QLatin1String(shell::DemoFirm::FileName)); }
    QString scratch(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    /// The exit code the start ends with, none when a user works.
    std::optional<int> start(const QString &dataFolder, const std::optional<Attempt> &attempt = std::nullopt)
    {
        // The new session is constructed before the previous one is destroyed. A test that needs
        // the old one gone first, for example to delete its firm file, must reset m_session
        // itself.
        m_session = std::make_unique<core::Session>(settingsFile());
        shell::StartupServices services;
        services.login = [&] {
            FirmLogin login(*m_session, [](std::chrono::milliseconds) {});
            login.setNewPasswordQuestion(
                [] { return std::optional(std::pair{QStringLiteral("kendi şifrem"), QStringLiteral("kendi şifrem")}); });
            // Both lists are taken before the attempt, so they are filled even when the dialog is
            // merely closed. If a start ends before it reaches the login, they keep the values of
            // the run before.
            offered = login.visibleAliases();
            offeredUsers = login.userCodes();
            // The result of logIn is dropped on purpose of the fixture's interface: tests judge an
            // attempt by the exit code, the messages and the session.
            if (attempt)
                login.logIn(attempt->alias, attempt->code, attempt->password);
        };
        services.versionCheck = [&] { return shell::surum_kontrol(*m_session); };
        return shell::runStartup(*m_session, services, {dataFolder, systemDefinition()}, {});
    }
    std::optional<int> start(const std::optional<Attempt> &attempt = std::nullopt) { return start(dataFolder(), attempt); }
    // Valid only after start() and until m_session is reset; before that the pointer is null.
    core::Session &session() { return *m_session; }

    void nameFirmInSettings(const QString &database) const
    {
        // QSettings writes pending values when it is destroyed, so the file is complete when this
        // method returns and the next start() can read it.
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("Database/Backend"), QStringLiteral("sqlite"));
        raw.setValue(QStringLiteral("Database/Name"), database);
    }
    void writeAliases(const QStringList &lines) const
    {
        // Tests call this before the first start, when the folder does not exist yet.
        QDir().mkpath(QFileInfo(workFile(FirmLogin::AliasFile)).absolutePath());
        shell::TextLines file;
        file.lines = lines;
        file.writeFile(workFile(FirmLogin::AliasFile));
    }
    QStringList fileLines(const char *name) const { return shell::TextLines::readFile(workFile(name)).lines; }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A missing file and an empty one both give an empty array, so a test that must tell them
    // apart also has to ask whether the file exists.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// The one box the start showed.
    QString shownText() const
    {
        // Counts the boxes since the messages were last cleared, so a test with several starts
        // clears them in between. EXPECT does not stop here: the last text is returned even when
        // the count is wrong.
        EXPECT_EQ(messages.shown().size(), 1);
        return messages.lastText();
    }

    // Declared first and therefore destroyed last: the session is gone before the folder with its
    // files is removed.
    QTemporaryDir m_dir;
    core::ScriptedMessages messages;
    QStringList offered;
    QStringList offeredUsers;
    std::unique_ptr<core::Session> m_session;
};

// The first run finds no alias file and has to write one; the second finds that file but no demo,
// and has to make the firm again. The same password must work both times.
TEST_F(StartSession, ANewInstallationOffersTheDemoFirmWhichIsMadeAnewWhenDeleted)
{
    const Attempt administrator{QStringLiteral("DEMO"), QStringLiteral("99"), QStringLiteral("vexa")};
    for (int run = 0; run < 2; ++run) {
        messages.clear();
        ASSERT_EQ(start(administrator), std::nullopt) << run << ": " << qPrintable(messages.lastText());
        EXPECT_EQ(offered, QStringList{QStringLiteral("DEMO")}) << run;
        EXPECT_EQ(offeredUsers, QStringList{QStringLiteral("99")}) << run;
        EXPECT_EQ(fileLines(FirmLogin::AliasFile), QStringList{QStringLiteral("DEMO;%1;;sqlite").arg(demoFile())}) << run;
        EXPECT_EQ(session().AktifFirma, QLatin1String(shell::DemoFirm::Alias));
        EXPECT_EQ(session().slot<vexa::core::Formats>().CarDec, 2) << "the session settings come from the demo firm";
        EXPECT_EQ(messages.takeTexts(), QStringList()) << run << ": the demo's first period is active";
        // Ends the session before the firm file is deleted, as an open database file cannot be
        // removed on every platform. The "-wal" and "-shm" files are SQLite's companions of the
        // database and must not survive next to a new file of the same name; removing one that
        // does not exist does no harm.
        m_session.reset();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(demoFile() + QLatin1String(suffix));
    }
}

// With a firm in the settings, the alias file gets two lines: VEXA with the database name exactly
// as set, then DEMO. The demo file is made as well, although no attempt to log in follows.
TEST_F(StartSession, TheFirstAliasFileNamesTheFirmOfTheSettingsBeforeTheDemo)
{
    nameFirmInSettings(QStringLiteral("ana.vexa"));
    EXPECT_EQ(start(), 0) << "no user logged in";
    EXPECT_EQ(fileLines(FirmLogin::AliasFile),
              (QStringList{QStringLiteral("VEXA;ana.vexa;;sqlite"), QStringLiteral("DEMO;%1;;sqlite").arg(demoFile())}));
    EXPECT_TRUE(QFileInfo::exists(demoFile()));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

// An alias file that already exists decides alone what is offered. The file a.vexa does not exist,
// yet A is listed and no message is needed, because nobody tries to open it.
TEST_F(StartSession, AnAliasFileWithoutTheDemoMakesNone)
{
    writeAliases({QStringLiteral("A;%1;;sqlite").arg(scratch("a.vexa"))});
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(offered, QStringList{QStringLiteral("A")});
    EXPECT_FALSE(QFileInfo::exists(demoFile()));
    EXPECT_FALSE(QFileInfo::exists(workFile(FirmLogin::UserFile)));
}

TEST_F(StartSession, AFirmFileThatIsMissingOrNoFirmOfThisProgramIsRefusedAndLeftAsItWas)
{
    const QString foreign = scratch("baska.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        // This constructor runs the statement at once, and the temporary query is gone at the end
        // of the line, before the connection is closed.
        QSqlQuery(QStringLiteral("CREATE TABLE NOTLAR (METIN TEXT)"), db);
        db.close();
    }
    // Qt wants no QSqlDatabase copy of a connection alive when it is removed, hence the block
    // around db.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    write(scratch("bos.vexa"), QByteArray());
    write(scratch("metin.vexa"), "Bu bir firma dosyası değil.\n");

    // Four kinds of file: missing, empty, plain text, and a proper SQLite database with a foreign
    // table.
    for (const QString &file : {scratch("yok.vexa"), scratch("bos.vexa"), scratch("metin.vexa"), foreign}) {
        const QByteArray before = contents(file);
        writeAliases({QStringLiteral("F;%1;;sqlite").arg(file)});
        messages.clear();
        // A refused login gives 0, the same as a closed dialog, so the message box is what tells
        // the two apart.
        EXPECT_EQ(start(Attempt{QStringLiteral("F"), QStringLiteral("99"), QStringLiteral("vexa")}), 0) << qPrintable(file);
        const QString text = shownText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Bağlantı yapılamadı"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << qPrintable(text);
        EXPECT_EQ(contents(file), before) << qPrintable(file);
        EXPECT_FALSE(QFileInfo::exists(file + QLatin1String("-wal"))) << qPrintable(file);
    }
    // Needed besides the comparison in the loop, where an empty file made in place of the missing
    // one would pass as unchanged.
    EXPECT_FALSE(QFileInfo::exists(scratch("yok.vexa"))) << "no firm is made in place of a missing one";
    EXPECT_FALSE(QFileInfo::exists(demoFile())) << "no demo in its place";
}

TEST_F(StartSession, ASettingsFileThatCannotBeReadStopsTheStartAndStaysAsWritten)
{
    // The Name line has no equals sign, which makes the text malformed as an INI file. The message
    // must name the file and not speak of a failed write, and the bytes must stay equal, so the
    // start may not save its settings over it.
    const QByteArray broken = "[Database]\nBackend=sqlite\nName firma.vexa\nPassword=gizli\n";
    write(settingsFile(), broken);
    EXPECT_EQ(start(), 1);
    const QString text = shownText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Program başlatılamadı"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(settingsFile()))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("yazılamadı"))) << qPrintable(text);
    EXPECT_EQ(contents(settingsFile()), broken);
    EXPECT_FALSE(QFileInfo::exists(demoFile())) << "no demo in its place";
}

TEST_F(StartSession, ADataFolderThatCannotBeMadeIsAMessage)
{
    // A regular file cannot hold a folder, so making "dosya/data" fails without any change of
    // permissions. The exit code is 1, unlike the 0 of a start that ends at the login.
    write(scratch("dosya"), "a file where the data folder's parent should be");
    EXPECT_EQ(start(scratch("dosya") + QLatin1String("/data")), 1);
    const QString text = shownText();
    EXPECT_TRUE(text.contains(QStringLiteral("Klasör oluşturulamadı"))) << qPrintable(text);
}

// The window is built on a bare session, with no firm connected and no startup sequence run.
TEST(Startup, MainWindowCarriesTheApplicationTitleAndTabbedChildren)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    shell::Tfmenu window(session);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vexa Bilgi Yönetim Sistemleri"));
    EXPECT_EQ(window.mdiArea()->viewMode(), QMdiArea::TabbedView);
}

} // namespace
