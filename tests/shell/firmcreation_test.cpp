/*
 * Creates firms end to end on SQLite and PostgreSQL and checks what is left behind: messages
 * shown, lines in the alias file, database files, and roles and databases in the server's
 * catalogs. The fixture gives each test a private installation and a request that is valid as it
 * stands; a test changes one thing in it, runs the creator or its window, and then enters the firm
 * by the login or a direct connection. Messages are scripted, so an answer has to be queued before
 * the call that asks. Roles and databases belong to the whole cluster and outlive a connection, so
 * their names carry the process id and TearDown drops them.
 */
#include "core/connection/connection.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/postgresroles.h"
#include "platform/usererror.h"
#include "schema/firmschema.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "shell/firm/firmcards.h"
#include "shell/firm/firmcreator.h"
#include "shell/firm/firmowner.h"
#include "shell/firm/tffirmaac.h"
#include "shell/login/firmcreation.h"
#include "shell/login/firmlogin.h"
#include "shell/login/textlines.h"
#include "shell/schema/tfsurumdegis.h"
#include "shell/shellmessages.h"
#include "tests/support/backendtest.h"
#include "tests/support/screenshot.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <future>
#include <gtest/gtest.h>

using namespace vexa;
using platform::Backend;
using shell::FirmAlias;
using shell::FirmRequest;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;
// Holds a space and a letter outside ASCII, so a login with it also shows that the text comes
// through storing and comparing unchanged.
const QString FirstPassword = QStringLiteral("ilk şifre");
/// The program's password, quoted for the server through the driver.
const QString ProgramPassword = QStringLiteral("gizli'şifre\\");

/// A port of 127.0.0.1 nothing listens on.
int unusedPort()
{
    // Listening without naming a port lets the system pick a free one. The number is read while
    // the probe is still open; the destructor then closes it, which leaves the port without a
    // listener.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    return probe.serverPort();
}

/// Another program on a port of 127.0.0.1, on a thread of its own: it greets
/// each connection as a mail server does and hangs up.
class OtherProgram final : public QThread
{
public:
    // Blocks until run() has bound its port, so `port` is valid as soon as the object exists. The
    // thread starts in the constructor's body, when the promise it fulfils is already built, and
    // the future is the hand-over between the two threads.
    OtherProgram()
    {
        start();
        port = m_port.get_future().get();
    }
    // A QThread must not be destroyed while it runs, so the loop is told to stop and then waited
    // for. It looks at the request after each wait of 50 ms or after serving one connection.
    ~OtherProgram() override
    {
        requestInterruption();
        wait();
    }

    int port = 0;

protected:
    void run() override
    {
        // Made inside run(), so the server belongs to this thread. No event loop runs here, which
        // is why the loop below uses the blocking waitFor calls.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port.set_value(server.serverPort());
        while (!isInterruptionRequested()) {
            // One wait may take in several connections: they queue in the server.
            if (!server.hasPendingConnections() && !server.waitForNewConnection(50))
                continue;
            // The socket is a child of the server; the unique_ptr deletes it at the end of each
            // round instead of letting sockets pile up until the server goes.
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            socket->write("220 posta.example.com hazır\r\n");
            // Without an event loop nothing else would push the greeting out before the connection
            // is closed.
            socket->waitForBytesWritten(1000);
            socket->disconnectFromHost();
        }
    }

private:
    std::promise<int> m_port;
};

/// An installation whose firms are made from scratch: its own work and data
/// folders, and on PostgreSQL a login role of its own (named after the
/// process, dropped afterwards with the firm's database and any other role
/// the test made). The cluster's superuser is the server's administrator.
class FirmCreation : public ::testing::TestWithParam<Backend>
{
protected:
    // The skip comes before anything is changed, so the environment and the session are touched
    // only when the test will run. For PostgreSQL the installation gets the test cluster's host
    // and port, but a login role of its own that is named here and not created.
    void SetUp() override
    {
        if (postgres() && !vexa::testing::FirmDatabase::postgresConfigured())
            GTEST_SKIP() << "no PostgreSQL test cluster (VEXA_TEST_PGHOST unset)";
        // The old value is kept for TearDown. The variable is pointed into the temporary folder
        // before the session exists, so whatever looks up the data home from then on finds the
        // test's folder.
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        m_session = std::make_unique<core::Session>(m_dir.filePath(QStringLiteral("vexa.ini")));
        session().GenelYol = m_dir.filePath(QStringLiteral("work"));
        QDir().mkpath(session().GenelYol);
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        // With process 4711 the firm is Firma_4711, while its database is looked for as
        // firma_4711. The mixed case lets the tests see where the typed name is kept and where the
        // lower-case one is used.
        m_name = QStringLiteral("Firma_") + suffix;
        m_role = QStringLiteral("Vexa_") + suffix;
        platform::ConnectionSettings installed;
        installed.backend = GetParam();
        if (postgres()) {
            const platform::ConnectionSettings admin = vexa::testing::FirmDatabase::postgresAdminSettings();
            installed.host = admin.host;
            installed.port = admin.port;
            installed.user = m_role;
            installed.password = ProgramPassword;
        }
        session().installation().setConnection(installed);
    }

    // Undoes the test in the order the server needs: the session goes first and takes its
    // connection along, then each firm's roles and database, then the single roles. IF EXISTS is
    // needed because many tests make only some of them.
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_session.reset();
        if (postgres()) {
            platform::Database admin;
            admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
            for (const QString &firm : QStringList{m_name} + m_otherFirms) {
                platform::PostgresRoles::dropFirm(admin, platform::FirmRoles::of(firm.toLower()));
                // FORCE ends connections still open on the database; without it one leftover
                // connection would make the server refuse the drop.
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(firm.toLower()));
            }
            // The quotes matter here: unquoted, PostgreSQL would fold Vexa_4711 to vexa_4711 and
            // miss the role. The firms' databases need none, since their names are already
            // lowered.
            for (const QString &role : QStringList{m_role} + m_otherRoles)
                admin.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        }
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    bool postgres() const { return GetParam() == Backend::Postgres; }
    core::Session &session() { return *m_session; }

    // A request that succeeds as it stands. The values go in by position: name, backend, server,
    // administrator, the administrator's password, then the first password twice. The cluster's
    // port is not passed on; the installation's settings already hold it. On SQLite the server
    // fields come from default settings.
    FirmRequest request() const
    {
        const platform::ConnectionSettings admin =
            postgres() ? vexa::testing::FirmDatabase::postgresAdminSettings() : platform::ConnectionSettings();
        return {m_name, GetParam(), admin.host, admin.user, admin.password, FirstPassword, FirstPassword};
    }

    // Each call builds a new creator, so two attempts in one test share the session, the files and
    // the server, but no creator.
    shell::FirmCreator creator() { return shell::FirmCreator(session(), vexa::testing::FirmDatabase::systemDefinitionFile()); }

    // Clears old messages first, so that what a test reads afterwards speaks of this attempt
    // alone, and queues one Yes for the confirmation question. An empty result means the creation
    // was refused or failed; the reason is then among the messages.
    std::optional<FirmAlias> createFirm(const FirmRequest &what)
    {
        messages.clear();
        messages.answer(Evet);
        schema::UpgradeLog log;
        return creator().createFirm(what, log);
    }

    // Read from disk at each call, so the tests see what was really written to the work folder and
    // not a copy held in memory.
    QStringList aliasLines()
    {
        return shell::TextLines::readFile(QDir(session().GenelYol).filePath(QLatin1String(shell::FirmLogin::AliasFile))).lines;
    }

    /// A connection to the firm made, as the program's everyday connection.
    std::unique_ptr<platform::Database> openFirm(const FirmAlias &alias)
    {
        // A connection apart from the session's own. Settings are put together from the alias and
        // what the installation keeps for that firm, so opening it also proves that the stored
        // login works. The caller owns it and decides when it closes.
        auto firm = std::make_unique<platform::Database>();
        firm->open(core::firmConnection(session(), alias.server, alias.database, alias.backend()));
        return firm;
    }

    /// The cluster's maintenance database as its superuser.
    static std::unique_ptr<platform::Database> openAdmin()
    {
        auto admin = std::make_unique<platform::Database>();
        admin->open(vexa::testing::FirmDatabase::postgresAdminSettings());
        return admin;
    }

    /// The firm's roles and database on the server as "<roles>|<database>":
    /// "0|0" when a failed creation dropped them.
    QString onTheServer()
    {
        // Counts the owner and the working role plus the database, so a complete firm gives "2|1".
        // The installation's login role is not counted. The names are derived from the lowered
        // firm name in the same way as in the tests that make such roles by hand.
        const platform::FirmRoles roles = platform::FirmRoles::of(m_name.toLower());
        auto admin = openAdmin();
        return admin->scalar(QStringLiteral("SELECT CAST((SELECT COUNT(*) FROM pg_roles WHERE rolname IN (:O, :W)) AS TEXT) "
                                            "|| '|' || CAST((SELECT COUNT(*) FROM pg_database WHERE datname = :D) AS TEXT)"),
                             {{QStringLiteral("O"), roles.owner}, {QStringLiteral("W"), roles.worker},
                              {QStringLiteral("D"), roles.database}})
            .toString();
    }

    QString settingsText() const
    {
        // The raw text of the file, not values read through the settings class, so a test can tell
        // whether a password stands there in clear.
        QFile file(m_dir.filePath(QStringLiteral("vexa.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    QStringList shownTexts() const
    {
        // Copies the texts of all messages shown since the last clearing and leaves the list
        // itself as it is, so it can be called repeatedly, even from within a running creation.
        QStringList texts;
        for (const auto &message : messages.shown())
            texts << message.text;
        return texts;
    }

    core::ScriptedMessages messages;
    QString m_name;
    QString m_role;
    QStringList m_otherRoles;
    QStringList m_otherFirms;

private:
    // Declared ahead of the session: members are destroyed in reverse order, so the folder is
    // removed after the session that keeps its files there.
    QTemporaryDir m_dir;
    // The environment's value from before SetUp, put back by TearDown.
    QByteArray m_dataHome;
    std::unique_ptr<core::Session> m_session;
};

// The whole path of a good creation: the alias returned, the alias written, the schema and its
// first rows in the database, and at last a login by firm name, user 99 and the first password.
TEST_P(FirmCreation, ANewFirmHoldsTheWholeSchemaAndTheLoginEntersIt)
{
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(messages.lastText());
    EXPECT_EQ(alias->name(), m_name);
    EXPECT_TRUE(messages.takeTexts().contains(shell::messages::FirmCreated));
    ASSERT_FALSE(aliasLines().isEmpty());
    EXPECT_EQ(aliasLines().first(), alias->line());
    if (!postgres()) {
        EXPECT_TRUE(QFileInfo(alias->database).isAbsolute()) << qPrintable(alias->database);
    }

    {
        // The direct connection lives in a block of its own, so it is closed again before the
        // login opens the firm.
        auto firm = openFirm(*alias);
        // Joined with '|' so that one query checks the version and the product code together
        // against the constants the program was built with.
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT VERSNO || '|' || URUNKODU FROM SERVIS")).toString(),
                  QStringLiteral("%1|%2").arg(QLatin1String(schema::SchemaVersion), QLatin1String(schema::ProductCode)));
        EXPECT_GT(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM YDOSYAL")).toInt(), 0);
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '99'")).toInt(), 1);
    }

    // The login reads the alias file anew, as each login dialog does.
    shell::FirmLogin login(session(), [](std::chrono::milliseconds) {});
    // A login that finds the firm by its name has no need to ask for an alias. Being called at all
    // is the failure; the empty result merely ends the login.
    login.setAliasQuestion([](const FirmAlias &) -> std::optional<FirmAlias> {
        ADD_FAILURE() << "the new firm's alias was asked for";
        return std::nullopt;
    });
    const shell::LoginAttempt attempt = login.logIn(m_name, QStringLiteral("99"), FirstPassword);
    ASSERT_TRUE(attempt.loggedIn) << qPrintable(messages.lastText());
    EXPECT_EQ(session().AktifFirma, m_name);
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("99"));
    // Asked over the session's connection, which shows that the login left the session connected
    // to the new firm.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt(), 1);
}

// A second creation under the same name must change nothing and say why. PostgreSQL finds the name
// among the server's databases, SQLite finds the file. The second half, for PostgreSQL alone,
// follows another installation from the same refusal to a login of its own.
TEST_P(FirmCreation, AFirmCreatedTwiceIsRefusedWithTheReason)
{
    const std::optional<FirmAlias> first = createFirm(request());
    ASSERT_TRUE(first) << qPrintable(messages.lastText());

    EXPECT_FALSE(createFirm(request()));
    const QString refusal = messages.lastText();
    const QString exists = QStringLiteral("Bu sunucuda \"%1\" adında bir veritabanı zaten var.").arg(m_name.toLower());
    if (postgres())
        EXPECT_EQ(refusal, exists) << "asked nothing, and this installation has its login";
    else
        EXPECT_EQ(refusal, shell::messages::CreateFailed + QDir::toNativeSeparators(first->database) + QStringLiteral(" dosyası zaten var"));
    // Still the one line of the first creation: a refused attempt adds no second alias and does
    // not rewrite the first.
    EXPECT_EQ(aliasLines(), QStringList{first->line()});
    auto firm = openFirm(*first);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt(), 1);
    if (!postgres())
        return;

    // Another installation is shown the way in: "SQL Kullanıcısı Aç", which
    // gives it its login and the firm's alias.
    core::Session workstation(tempPath(QStringLiteral("baska.ini")));
    // A second session with its own settings file and work folder stands for another computer. It
    // takes over the server settings below, but has neither the firm's alias nor a login for it.
    workstation.GenelYol = tempPath(QStringLiteral("baska"));
    QDir().mkpath(workstation.GenelYol);
    workstation.installation().setConnection(session().installation().connection());
    shell::FirmCreator theirs(workstation, vexa::testing::FirmDatabase::systemDefinitionFile());
    messages.clear();
    schema::UpgradeLog log;
    // Same request, same server, yet the text is one sentence longer: this installation has no
    // login for the firm, so it is told how to get one.
    EXPECT_FALSE(theirs.createFirm(request(), log));
    EXPECT_EQ(messages.takeTexts(),
              QStringList{exists + QStringLiteral("\r\nFirmaya bu bilgisayardan \"SQL Kullanıcısı Aç\" ile giriniz.")});
    {
        shell::Tffirmaac window(workstation, vexa::testing::FirmDatabase::systemDefinitionFile());
        window.show();
        // Only the firm and the administrator are filled in. The first password is left empty,
        // since this button adds a login to a firm that exists and makes no firm.
        window.edtFirma->setText(m_name);
        window.edtYonetici->setText(request().administrator);
        window.btnKullanici->click();
        EXPECT_EQ(window.result(), QDialog::Accepted) << "the login is handed the firm";
        EXPECT_EQ(window.createdAlias(), m_name);
    }
    EXPECT_EQ(messages.takeTexts(), QStringList{shell::messages::UserCreated});
    // The alias line equals the first installation's although the two have different logins. It
    // names the firm, its database, server and kind; the login is kept in each installation's
    // settings.
    EXPECT_EQ(shell::TextLines::readFile(QDir(workstation.GenelYol).filePath(QLatin1String(shell::FirmLogin::AliasFile)))
                  .lines,
              QStringList{first->line()});
    shell::FirmLogin login(workstation, [](std::chrono::milliseconds) {});
    EXPECT_TRUE(login.logIn(m_name, QStringLiteral("99"), FirstPassword).loggedIn) << qPrintable(messages.lastText());

    FirmRequest missing = request();
    // For process 4711 the typed name is Firma_4711_yok and the message names firma_4711_yok, the
    // database that was looked for.
    missing.name = m_name + QStringLiteral("_yok");
    EXPECT_FALSE(theirs.createInstallationLogin(missing));
    EXPECT_EQ(messages.takeTexts(),
              QStringList{shell::messages::NoSuchFirm.arg(missing.name.toLower())});
}

// Refusals that must come before anything is made. Each case spoils a single thing in a valid
// request, so the message can be laid to that one change. The last part sends a valid request and
// answers No.
TEST_P(FirmCreation, NothingIsMadeWithoutWhatTheFirmNeedsOrWithoutTheUsersYes)
{
    const QString missing = shell::messages::FirmInformationMissing;
    struct Case
    {
        const char *what;
        std::function<void(FirmRequest &)> change;
        QString refusal;
        // Set for cases about the server or its administrator, which an SQLite firm does not have;
        // there the same change would not be refused.
        bool postgresOnly;
    };
    const Case cases[] = {
        {"no name", [](FirmRequest &r) { r.name = QStringLiteral("  "); }, missing, false},
        {"no server", [](FirmRequest &r) { r.server.clear(); }, missing, true},
        {"a name that is no database name", [](FirmRequest &r) { r.name = QStringLiteral("1_firma"); },
         QStringLiteral("Firma adı bir harfle başlamalı ve yalnız İngilizce harf, rakam ve _ içermelidir (en çok 63 karakter)"),
         false},
        {"no first password", [](FirmRequest &r) { r.firstPassword.clear(); r.firstPasswordAgain.clear(); },
         shell::messages::AdministratorPasswordMissing, false},
        {"a first password typed differently", [](FirmRequest &r) { r.firstPasswordAgain += QLatin1Char('x'); },
         shell::messages::AdministratorPasswordsDiffer, false},
        {"an administrator the server refuses", [](FirmRequest &r) { r.administrator = QStringLiteral("kimse_degil"); },
         QStringLiteral("Sunucu \"kimse_degil\" kullanıcısını kabul etmedi"), true},
    };
    for (const Case &c : cases) {
        if (c.postgresOnly && !postgres())
            continue;
        SCOPED_TRACE(c.what);
        FirmRequest r = request();
        c.change(r);
        messages.clear();
        schema::UpgradeLog log;
        EXPECT_FALSE(creator().createFirm(r, log));
        // Exactly one message means that the refusal came in place of the confirmation question
        // and not after it. No answer is queued here either.
        ASSERT_EQ(messages.shown().size(), 1);
        // Compared by its beginning, because a refusal may go on with further text, such as a
        // reason given by the server.
        EXPECT_TRUE(messages.lastText().startsWith(c.refusal)) << qPrintable(messages.lastText());
    }

    messages.clear();
    // With a valid request and a No, the single message shown is the question itself. Its end is
    // compared, as the beginning names a server or a file depending on the backend.
    messages.answer(Hayir);
    schema::UpgradeLog log;
    EXPECT_FALSE(creator().createFirm(request(), log));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("\r\n\r\nDevam etmek istediğinize emin misiniz?")));
    EXPECT_TRUE(aliasLines().isEmpty());
    if (!postgres()) {
        // The path is worked out by the function that also resolves a firm's connection, from the
        // firm's name and the .vexa ending, so it is the very file a Yes would have made.
        EXPECT_FALSE(QFileInfo::exists(core::firmConnection(session(), QString(), m_name + QStringLiteral(".vexa")).database));
    }
}

// Two kinds of remains are tried under one name: a build that fails by itself and must clean up,
// and leftovers planted by hand as if the program had died. Both must leave the name free for the
// creation that follows.
TEST_P(FirmCreation, ABuildThatFailedOrBrokeOffIsDroppedSoTheNameCanBeUsedAgain)
{
    // A scripted failure once the database exists: a module's seed step,
    // which also sees whether the firm was said to be made before its
    // tables were.
    bool broken = true;
    // Once true it stays true, so a message shown too early in either of the two creations is
    // still known at the end.
    bool toldWhileBuilding = false;
    // The step captures this test's local variables by reference while the registry lives on in
    // the session. It may therefore run only during this test's own creations, not after the body
    // has returned.
    session().registry().part<schema::UpgradeSteps>().addSeed(QStringLiteral("bozuk"), [&](platform::Database &, schema::SystemDefinition &) {
        toldWhileBuilding = toldWhileBuilding || shownTexts().contains(shell::messages::FirmCreated);
        if (broken)
            throw platform::UserError(QStringLiteral("olmadı"));
    });
    // The SQLite kind is named outright, so the path can be worked out in the PostgreSQL run too;
    // it is used in the SQLite branches alone.
    const QString file = core::firmConnection(session(), QString(), m_name + QStringLiteral(".vexa"), Backend::Sqlite).database;
    EXPECT_FALSE(createFirm(request()));
    // The text is the general sentence, an empty line, then the step's name and its error: step
    // "bozuk" throwing "olmadı" gives "bozuk: olmadı".
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Bir hata oluştu. Lütfen satıcınızla görüşün\r\n\r\nbozuk: olmadı")))
        << qPrintable(shownTexts().join(QLatin1Char('\n')));
    EXPECT_FALSE(shownTexts().contains(shell::messages::FirmCreated)) << "a firm that was not made";
    EXPECT_TRUE(aliasLines().isEmpty());
    if (postgres()) {
        EXPECT_EQ(onTheServer(), QStringLiteral("0|0")) << "the database and the roles it made are dropped";
    } else {
        EXPECT_FALSE(QFileInfo::exists(file));
        // The ending .new marks the file while it is being built, so neither the finished name nor
        // the one under construction may be left.
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".new")));
    }

    // What a creation killed after making the database leaves behind.
    if (postgres()) {
        auto admin = openAdmin();
        const platform::FirmRoles roles = platform::FirmRoles::of(m_name.toLower());
        // Roles first, since the database is made to belong to one of them. Nothing is built
        // inside, so the server holds "2|1": both roles and an empty database.
        platform::PostgresRoles::createRoles(*admin, roles);
        platform::PostgresRoles::createDatabase(*admin, roles);
        EXPECT_EQ(onTheServer(), QStringLiteral("2|1"));
    } else {
        // Plants an unfinished building file with a table no firm has. The table is the mark by
        // which the end of the test can tell a new file from a continued one.
        platform::ConnectionSettings building;
        building.database = file + QStringLiteral(".new");
        building.createFile = true;
        platform::Database half;
        half.open(building);
        half.exec(QStringLiteral("CREATE TABLE YARIM (A INTEGER)"));
    }
    // The step stays registered and runs again in the next creation. It no longer throws, but
    // still looks for a message shown too early.
    broken = false;
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(shownTexts().join(QLatin1Char('\n')));
    EXPECT_EQ(shownTexts().count(shell::messages::FirmCreated), 1);
    EXPECT_FALSE(toldWhileBuilding) << "told once the firm's tables are built";
    auto firm = openFirm(*alias);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT VERSNO FROM SERVIS")).toString(), QLatin1String(schema::SchemaVersion));
    // The planted table must be gone: the leftover file was replaced, not built upon. On
    // PostgreSQL no such table was planted, so there the check holds by itself.
    EXPECT_FALSE(firm->dialect().tableExists(*firm, QStringLiteral("YARIM")));
}

// Looks at the permission bits of the firm's file, of the two files SQLite keeps beside it and of
// the folder: group and others may have none.
TEST_P(FirmCreation, TheSqliteFirmFileIsNamedInTheQuestionAndItAndItsFolderAreTheirOwnersAlone)
{
    if (postgres())
        GTEST_SKIP() << "a PostgreSQL firm has no file";
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(messages.lastText());
    // The question names the file the firm goes into, not a server it has not.
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().first().text,
              QStringLiteral("Veritabanı Dosyası = %1\r\n\r\nDevam etmek istediğinize emin misiniz?").arg(alias->database));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Used in the failure text only. Qt's flags put one class in each hexadecimal digit: owner,
    // current user, group, others. A file of mode 0600 prints as 6600; a group-readable one prints
    // as 6640, and its 40 is what the mask above catches.
    const auto mode = [](const QString &path) { return QString::number(QFileInfo(path).permissions(), 16); };
    auto firm = openFirm(*alias);
    // In write-ahead logging the -wal and -shm files come with use and are normally removed when
    // the last connection closes. So something is written first, and the connection stays open
    // through the loop.
    firm->exec(QStringLiteral("UPDATE SERVIS SET SURUMDEG = ''"));
    for (const QString &path : QStringList{alias->database, alias->database + QStringLiteral("-wal"),
                                           alias->database + QStringLiteral("-shm"), QFileInfo(alias->database).absolutePath()}) {
        ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
        EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions()) << qPrintable(path + u' ' + mode(path));
    }
}

using FirmCreationPostgres = FirmCreation;

// Checks the split of rights from both sides. The server's catalogs, read as superuser, tell who
// owns what and which attributes each role has; then the everyday login tries permitted and
// forbidden statements, and strangers try to get in. At the end a second installation gets its own
// login without disturbing the first.
TEST_P(FirmCreationPostgres, TheEverydayLoginWorksOnTheFirmButMayChangeNoTableNorEnterAnotherFirm_Postgres)
{
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(messages.lastText());
    const platform::FirmRoles roles = platform::FirmRoles::of(alias->database);
    auto admin = openAdmin();
    const platform::SqlParams database{{QStringLiteral("D"), alias->database}};
    // One line for three facts: 'i' is PostgreSQL's mark for the ICU locale provider, then the ICU
    // locale, then the database's owner. The owner must be the firm's owner role, not the
    // administrator who ran the creation.
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT CAST(datlocprovider AS TEXT) || '|' || daticulocale || '|' || pg_get_userbyid(datdba) "
                                           "FROM pg_database WHERE datname = :D"),
                            database)
                  .toString(),
              QStringLiteral("i|tr-TR|") + roles.owner);
    // Five attributes in one string, in the order login, superuser, create databases, create
    // roles, replication. "truefalsefalsefalsefalse" is thus a role that may log in and has no
    // other special right; owner and working role lack even the login.
    const auto flags = [&](const QString &role) {
        return admin
            ->scalar(QStringLiteral("SELECT CAST(rolcanlogin AS TEXT) || CAST(rolsuper AS TEXT) || CAST(rolcreatedb AS TEXT) "
                                    "|| CAST(rolcreaterole AS TEXT) || CAST(rolreplication AS TEXT) FROM pg_roles WHERE rolname = :R"),
                     {{QStringLiteral("R"), role}})
            .toString();
    };
    EXPECT_EQ(flags(roles.owner), QStringLiteral("falsefalsefalsefalsefalse"));
    EXPECT_EQ(flags(roles.worker), QStringLiteral("falsefalsefalsefalsefalse"));
    const core::DatabaseLogin login = session().installation().firmLogin(alias->server, alias->database);
    EXPECT_EQ(platform::PostgresRoles::logins(*admin, roles), QStringList{login.user});
    EXPECT_EQ(flags(login.user), QStringLiteral("truefalsefalsefalsefalse"));
    // Only a superuser may read pg_authid. The prefix shows that the server holds a SCRAM
    // verifier, not the password and not an MD5 hash.
    EXPECT_TRUE(admin->scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = :R"), {{QStringLiteral("R"), login.user}})
                    .toString()
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));
    ASSERT_GE(login.password.size(), 32);
    EXPECT_FALSE(settingsText().contains(login.password)) << "the password is kept sealed";

    auto firm = openFirm(*alias);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT current_user")).toString(), login.user);
    // Counts the relations in the public schema that belong to someone other than the owner role.
    // Ownership decides who may alter or drop them, so a single one left to another role would
    // open a gap in the split.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = 'public' AND pg_get_userbyid(c.relowner) <> :R"),
                           {{QStringLiteral("R"), roles.owner}})
                  .toInt(),
              0)
        << "every table, view and index is the owner's";
    EXPECT_TRUE(firm->scalar(QStringLiteral("SELECT lower('ISPARTA')")).toString() == QStringLiteral("ısparta"));

    // The everyday work: rows, the firm's functions and views, temporary tables.
    const QString view = firm->scalar(QStringLiteral("SELECT viewname FROM pg_views WHERE schemaname = 'public' ORDER BY 1 LIMIT 1")).toString();
    ASSERT_FALSE(view.isEmpty());
    // The order counts: the update and the delete work on the row inserted first, and the
    // temporary table exists only on this connection. Afterwards no row is left in PARL.
    for (const char *statement : {"INSERT INTO PARL (PARKOD, PARDATA) VALUES ('DENEME_ROL', 'E')",
                                  "UPDATE PARL SET PARDATA = 'H' WHERE PARKOD = 'DENEME_ROL'",
                                  "DELETE FROM PARL WHERE PARKOD = 'DENEME_ROL'", "SELECT GETDATE(), ISNULL(NULL, 1)",
                                  "CREATE TEMPORARY TABLE GECICI (A INTEGER)", "INSERT INTO GECICI (A) VALUES (1)"}) {
        QString error;
        EXPECT_TRUE(firm->tryExec(QString::fromUtf8(statement), {}, &error)) << statement << ": " << qPrintable(error);
    }
    EXPECT_TRUE(firm->tryExec(QLatin1String("SELECT * FROM ") + view + QLatin1String(" LIMIT 1")));
    // Each of these must fail for want of rights. PostgreSQL words that in two ways, "permission
    // denied" and "must be owner"; checking the text keeps a mistyped statement or a missing table
    // from passing as a refusal.
    for (const char *statement : {"CREATE TABLE YENI (A INTEGER)", "DROP TABLE PARL", "ALTER TABLE PARL ADD COLUMN YENI INTEGER",
                                  "CREATE INDEX PARL_YENI ON PARL (PARDATA)", "TRUNCATE PARL",
                                  "CREATE OR REPLACE FUNCTION GETDATE() RETURNS TIMESTAMP(3) LANGUAGE SQL AS 'SELECT NULL'",
                                  "CREATE VIEW YENI_VIEW AS SELECT 1 AS A", "CREATE SCHEMA YENI"}) {
        QString error;
        EXPECT_FALSE(firm->tryExec(QString::fromUtf8(statement), {}, &error)) << statement;
        EXPECT_TRUE(error.contains(QStringLiteral("permission denied")) || error.contains(QStringLiteral("must be owner")))
            << statement << ": " << qPrintable(error);
    }
    // After the refused statements the same connection still answers, and the firm's data is still
    // there.
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '99'")).toInt(), 1);

    // Another firm of the server is closed to this one's login, and this
    // firm to every other role.
    const QString otherFirm = m_name + QStringLiteral("_b");
    // Noted before the roles and the database are made, so TearDown drops them even if a step in
    // between throws. The stranger's role below is noted ahead of its creation for the same
    // reason.
    m_otherFirms << otherFirm;
    const platform::FirmRoles others = platform::FirmRoles::of(otherFirm.toLower());
    platform::PostgresRoles::createRoles(*admin, others);
    platform::PostgresRoles::createDatabase(*admin, others);
    const QString stranger = QStringLiteral("baska_") + QString::number(QCoreApplication::applicationPid());
    m_otherRoles << stranger;
    admin->exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(stranger));
    const struct
    {
        const char *what;
        QString user;
        QString database;
    } intruders[] = {{"this firm's login in another firm", login.user, others.database},
                     {"another role in this firm", stranger, alias->database}};
    for (const auto &intruder : intruders) {
        // Starts from the settings of a proper firm connection and swaps in another user, so host
        // and port are right and the attempt reaches the server's check of who may connect to
        // which database.
        platform::ConnectionSettings settings = core::firmConnection(session(), alias->server, intruder.database, Backend::Postgres);
        settings.user = intruder.user;
        platform::Database db;
        try {
            db.open(settings);
            ADD_FAILURE() << intruder.what << " connected";
        } catch (const platform::DbError &e) {
            // The server's refusal names the CONNECT right. Looking for that word tells it from a
            // wrong password or an unreachable server, which would also throw.
            EXPECT_TRUE(e.text().contains(QStringLiteral("CONNECT"))) << intruder.what << ": " << qPrintable(e.text());
        }
    }

    // Another workstation gets its own login ("&SQL Kullanıcısı Aç"); this
    // one's stays valid, and a second one replaces the other's first.
    core::Session workstation(tempPath(QStringLiteral("baska.ini")));
    workstation.GenelYol = tempPath(QStringLiteral("baska"));
    QDir().mkpath(workstation.GenelYol);
    workstation.installation().setConnection(session().installation().connection());
    shell::FirmCreator theirs(workstation, vexa::testing::FirmDatabase::systemDefinitionFile());
    // Two rounds with the same result: after the first, the firm has this installation's login and
    // the other's, two in all. The second replaces the other's, so the number stays two and does
    // not grow to three.
    for (int time = 0; time < 2; ++time) {
        messages.clear();
        EXPECT_TRUE(theirs.createInstallationLogin(request())) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.lastText(), shell::messages::UserCreated);
        const core::DatabaseLogin their = workstation.installation().firmLogin(alias->server, alias->database);
        EXPECT_EQ(platform::PostgresRoles::logins(*admin, roles).size(), 2) << time;
        platform::Database db;
        db.open(core::firmConnection(workstation, alias->server, alias->database, Backend::Postgres));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT current_user")).toString(), their.user);
    }
    // The first installation's stored login still opens the firm, so neither round touched it.
    EXPECT_EQ(openFirm(*alias)->scalar(QStringLiteral("SELECT current_user")).toString(), login.user);
}

// Unlike the test with planted leftovers, this one stops a real creation in a separate process, so
// the remains are what the program itself had made by then.
TEST_P(FirmCreationPostgres, ACreationWhoseProgramWasKilledMidwayCanBeRunAgain_Postgres)
{
    QProcess worker;
    worker.start(vexa::testing::testPath("firmCreationWorker"),
                 {vexa::testing::FirmDatabase::systemDefinitionFile(), session().installation().filePath(), m_name,
                  request().server, request().administrator});
    ASSERT_TRUE(worker.waitForStarted());
    QByteArray said;
    // Output may arrive in pieces, so it is gathered until the word is complete. A wait that
    // fails, by the time limit or by the program's end, leaves the loop, and the assertion below
    // then shows what was said.
    while (!said.contains("ready") && worker.waitForReadyRead(120000))
        said += worker.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready")) << said.constData() << worker.readAllStandardError().constData();
    EXPECT_EQ(onTheServer(), QStringLiteral("2|1")) << "killed with its roles and database made";
    // On Unix this is a kill signal a program cannot catch, so no destructor or clean-up of the
    // worker runs and the roles and the database stay.
    worker.kill();
    worker.waitForFinished();

    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(shownTexts().join(QLatin1Char('\n')));
    EXPECT_EQ(openFirm(*alias)->scalar(QStringLiteral("SELECT VERSNO FROM SERVIS")).toString(),
              QLatin1String(schema::SchemaVersion));
}

// Builds a firm by hand in which one login owns everything, lets the upgrade window move it to an
// owner role, a working role and a new login, and then upgrades once more to show that the move is
// not repeated.
TEST_P(FirmCreationPostgres, AFirmOfTheOlderProgramIsMovedToItsRolesByTheUpgrade_Postgres)
{
    // As the older program made it: owned by the installation's login and
    // filled over it.
    auto admin = openAdmin();
    const QString database = m_name.toLower();
    admin->exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE").arg(m_role));
    // The password contains a quote and a backslash, so it cannot simply be put between quotes;
    // the dialect makes the literal for this role and password.
    admin->exec(QStringLiteral("ALTER ROLE \"%1\" PASSWORD %2")
                    .arg(m_role, platform::PostgresDialect::passwordLiteral(*admin, m_role, ProgramPassword)));
    admin->exec(platform::PostgresDialect::createDatabaseSql(database) + QStringLiteral(" OWNER \"%1\"").arg(m_role));
    // PostgreSQL lets every role connect to a new database by way of PUBLIC. With that taken away,
    // the old login gets in as the owner, and so loses its access once the ownership moves. The
    // check near the end relies on this.
    admin->exec(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(database));
    const platform::ConnectionSettings firm = core::firmConnection(session(), request().server, database, Backend::Postgres);
    // No login is stored for this firm yet, so the connection falls back on the installation's own
    // user. The rest of the test starts from that state.
    ASSERT_EQ(firm.user, m_role);
    {
        platform::Database old;
        old.open(firm);
        platform::PostgresDialect::installServerObjects(old);
        schema::SystemDefinition definition(vexa::testing::FirmDatabase::systemDefinitionFile());
        schema::UpgradeLog log;
        schema::UpgradeOptions options;
        options.seeds.administratorPassword = FirstPassword;
        schema::FirmSchema::build(old, definition, log, std::move(options));
        // Sets the firm's version back to a value other than the current one, so that the upgrade
        // has a step to make; the later check of VERSNO would otherwise prove nothing.
        old.exec(QStringLiteral("UPDATE SERVIS SET VERSNO = '8.1950.01'"));
    }
    ASSERT_TRUE(core::VeritabaniBaglan(session(), firm)) << qPrintable(messages.lastText());
    // No login dialog has run in this test, so the user and the working day are put into the
    // session by hand.
    session().KullaniciKodu = QStringLiteral("99");
    session().Bugun = QDate(2026, 5, 14);

    // Used twice, before and after the firm has moved. Only the administrator's name is typed;
    // messages are cleared and a Yes queued each time, so the success text found is that of the
    // current run.
    const auto upgrade = [&] {
        shell::Tfsurumdegis window(session());
        window.systemDefinitionFile = vexa::testing::FirmDatabase::systemDefinitionFile();
        window.logFile = tempPath(QStringLiteral("SurumLog.txt"));
        window.edtYonetici->setText(vexa::testing::FirmDatabase::postgresAdminSettings().user);
        messages.clear();
        messages.answer(Evet);
        window.tbBaslatClick();
        EXPECT_TRUE(shownTexts().contains(shell::messages::UpgradeDone))
            << qPrintable(shownTexts().join(QLatin1Char('\n')));
    };
    upgrade();

    const platform::FirmRoles roles = platform::FirmRoles::of(database);
    const core::DatabaseLogin login = session().installation().firmLogin(firm.host, database);
    ASSERT_FALSE(login.user.isEmpty());
    // Asked over the session's connection, not a new one: the upgrade must have reconnected the
    // running program, since the old login loses its access.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT current_user")).toString(), login.user)
        << "the session works on as the new login";
    EXPECT_EQ(core::ServisAlanOku(session(), QStringLiteral("VERSNO")), QLatin1String(schema::SchemaVersion));
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()"))
                  .toString(),
              roles.owner);
    // The same role under two names, because the statement below has a separate placeholder in
    // each of its subqueries.
    const platform::SqlParams old{{QStringLiteral("R"), m_role}, {QStringLiteral("R2"), m_role}};
    // Adds up the tables, indexes and other relations the old login owns and its functions in the
    // public schema. Members of an extension, marked 'e' in pg_depend, are left out, as the move
    // does not change their owner.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_class WHERE pg_get_userbyid(relowner) = :R) "
                                                     "+ (SELECT COUNT(*) FROM pg_proc WHERE pg_get_userbyid(proowner) = :R2 "
                                                     "AND pronamespace = CAST('public' AS REGNAMESPACE) AND NOT EXISTS "
                                                     "(SELECT 1 FROM pg_depend d WHERE d.objid = pg_proc.oid AND d.deptype = 'e'))"),
                                      old)
                  .toInt(),
              0)
        << "the old login owns nothing of the firm but the extension's members";
    EXPECT_FALSE(session().DBConn.tryExec(QStringLiteral("DROP TABLE PARL")));
    try {
        platform::Database again;
        // The settings were taken before the upgrade, so this tries the old login with its right
        // password. It is turned away for the missing CONNECT right.
        again.open(firm);
        ADD_FAILURE() << "the old login still connects";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("CONNECT"))) << qPrintable(e.text());
    }

    // What the owner makes later is the working role's to use, and a later
    // upgrade works on the moved firm.
    {
        platform::Database owner;
        // Connects for the owner role by way of the administrator. A table made here comes after
        // the move, so it shows whether new tables reach the working role without a further grant.
        owner.open(shell::FirmOwner::ownerConnection(firm, {vexa::testing::FirmDatabase::postgresAdminSettings().user, {}}));
        owner.exec(QStringLiteral("CREATE TABLE YENI_TABLO (A INTEGER)"));
        // Makes the firm look old again, so that the second upgrade has work to do on a firm that
        // has already been moved.
        owner.exec(QStringLiteral("UPDATE SERVIS SET VERSNO = '8.1950.01'"));
    }
    EXPECT_TRUE(session().DBConn.tryExec(QStringLiteral("INSERT INTO YENI_TABLO (A) VALUES (1)")));
    EXPECT_FALSE(session().DBConn.tryExec(QStringLiteral("DROP TABLE YENI_TABLO")));
    upgrade();
    EXPECT_EQ(core::ServisAlanOku(session(), QStringLiteral("VERSNO")), QLatin1String(schema::SchemaVersion));
    // The name noted after the first upgrade is still the stored one; a second move would have
    // made a new login.
    EXPECT_EQ(session().installation().firmLogin(firm.host, database).user, login.user) << "moved once";
}

// Each case stops at another stage on the way to the server: finding the host, reaching the port,
// speaking the protocol, the password, and the right to create roles. The user must be told that
// stage in plain words, by the creation and by the login button alike.
TEST_P(FirmCreationPostgres, WhatStandsBetweenTheWindowAndTheServerIsToldInWords_Postgres)
{
    OtherProgram other;
    const int nothing = unusedPort();
    // This role may create databases but not roles. It gets past the login, so the refusal can
    // only come from the check for CREATEROLE.
    const QString withoutRights = QStringLiteral("yetkisiz_") + QString::number(QCoreApplication::applicationPid());
    m_otherRoles << withoutRights;
    openAdmin()->exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN CREATEDB").arg(withoutRights));
    const QString host = request().server;
    struct Case
    {
        const char *what;
        std::function<void(FirmRequest &)> change;
        QString told;
    };
    const Case cases[] = {
        {"a server name that names no server", [](FirmRequest &r) { r.server = QStringLiteral("sunucu-yok.invalid"); },
         QStringLiteral("\"sunucu-yok.invalid\" adında bir sunucu bulunamadı.")},
        {"a port nothing listens on", [&](FirmRequest &r) { r.port = nothing; },
         QStringLiteral("%1 sunucusunun %2 portunda çalışan bir veritabanı sunucusu yok.").arg(host).arg(nothing)},
        {"another program's port", [&](FirmRequest &r) { r.port = other.port; },
         QStringLiteral("%1 sunucusunun %2 portunda PostgreSQL değil, başka bir program var.")
             .arg(host)
             .arg(other.port)},
        {"a wrong password",
         [](FirmRequest &r) {
             // A role the test cluster must already have, with a password demanded for it; nothing
             // here creates it. This case gives a wrong password, the next gives none.
             r.administrator = QStringLiteral("vexa_sifreli");
             r.administratorPassword = QStringLiteral("yanlış");
         },
         QStringLiteral("Sunucu \"vexa_sifreli\" kullanıcısını kabul etmedi: kullanıcı adı ya da şifre yanlış")},
        {"no password", [](FirmRequest &r) { r.administrator = QStringLiteral("vexa_sifreli"); },
         QStringLiteral("Sunucu \"vexa_sifreli\" kullanıcısının şifresini istiyor.")},
        {"a login that may not create roles", [&](FirmRequest &r) { r.administrator = withoutRights; },
         QStringLiteral("\"%1\" kullanıcısının rol oluşturma (CREATEROLE) yetkisi yok.").arg(withoutRights)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FirmRequest r = request();
        // Cleared before the case makes its change, so a case has just the password it sets
        // itself. Otherwise the cluster's password would slip into the one meant to have none.
        r.administratorPassword.clear();
        c.change(r);
        messages.clear();
        schema::UpgradeLog log;
        EXPECT_FALSE(creator().createFirm(r, log));
        ASSERT_EQ(messages.shown().size(), 1) << "told before anything is asked";
        EXPECT_TRUE(messages.lastText().startsWith(c.told)) << qPrintable(messages.lastText());
        // Checked in each round, so a case that left roles or a database behind is named by the
        // trace.
        EXPECT_EQ(onTheServer(), QStringLiteral("0|0"));
        messages.clear();
        EXPECT_FALSE(creator().createInstallationLogin(r));
        EXPECT_TRUE(messages.lastText().startsWith(c.told)) << "the login's button: " << qPrintable(messages.lastText());
    }
    EXPECT_TRUE(aliasLines().isEmpty());
}

// The installation points at a dead port and the user corrects it in the window. The corrected
// port must then travel with the firm: into the question, the alias, the key of the stored login
// and the session's connection.
TEST_P(FirmCreationPostgres, TheWindowMakesAFirmOnAPortOfItsOwnWhichTheLoginEnters_Postgres)
{
    // The installation's port is another server's, where nothing listens.
    platform::ConnectionSettings installed = session().installation().connection();
    // The cluster's real port is kept before the settings are overwritten; it is typed into the
    // window later.
    const int port = installed.port;
    installed.port = unusedPort();
    session().installation().setConnection(installed);

    shell::Tffirmaac window(session(), vexa::testing::FirmDatabase::systemDefinitionFile());
    window.show();
    EXPECT_EQ(window.edtPort->value(), installed.port) << "preset to the installation's";
    const FirmRequest r = request();
    window.edtFirma->setText(r.name);
    window.edtYonetici->setText(r.administrator);
    window.edtSifre->setText(FirstPassword);
    window.edtSifreTekrar->setText(FirstPassword);
    messages.clear();
    // Return in the name field starts the creation. No answer is queued for this first try,
    // because the unreachable port has to be reported before the question.
    QTest::keyClick(window.edtFirma, Qt::Key_Return);
    EXPECT_EQ(messages.takeTexts(),
              QStringList{QStringLiteral("%1 sunucusunun %2 portunda çalışan bir veritabanı sunucusu yok.\r\nPortu "
                                         "denetleyiniz ya da sunucuyu başlatınız.")
                              .arg(r.server)
                              .arg(installed.port)});
    // A failed try leaves the window open with its fields, so the port can be put right and the
    // creation started again.
    EXPECT_TRUE(window.isVisible());

    window.edtPort->setValue(port);
    vexa::testing::saveScreenshot(window, QStringLiteral("tffirmaac-port"));
    messages.answer(Evet);
    QTest::keyClick(window.edtFirma, Qt::Key_Return);
    ASSERT_EQ(window.result(), QDialog::Accepted) << qPrintable(messages.lastText());
    // A port other than the installation's becomes part of the server's name. With port 5433 and
    // process 4711 the alias line reads "Firma_4711;firma_4711;host:5433;postgres", where host is
    // the server requested.
    const QString server = QStringLiteral("%1:%2").arg(r.server).arg(port);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Server Adı = %1\r\nDatabase Adı = %2\r\n\r\nDevam etmek "
                                                     "istediğinize emin misiniz?")
                                          .arg(server, r.name)));
    EXPECT_EQ(aliasLines(), QStringList{QStringLiteral("%1;%2;%3;postgres").arg(r.name, r.name.toLower(), server)});
    // The login is stored under the server's name with its port, the same text as in the alias;
    // looked up without the port, it would be another server's entry.
    EXPECT_FALSE(session().installation().firmLogin(server, r.name.toLower()).user.isEmpty());

    shell::FirmLogin login(session(), [](std::chrono::milliseconds) {});
    ASSERT_TRUE(login.logIn(r.name, QStringLiteral("99"), FirstPassword).loggedIn) << qPrintable(messages.lastText());
    // The installation's settings still hold the dead port, so reaching the firm at all means the
    // port came from the alias.
    EXPECT_EQ(session().DBConn.settings().port, port);
    EXPECT_EQ(session().DBConn.settings().user, session().installation().firmLogin(server, r.name.toLower()).user);
}

// The same creation through the window on both backends. The fields for server and port and the
// button for a further login are enabled only for PostgreSQL, as an SQLite firm has no server.
TEST_P(FirmCreation, TheWindowMakesTheFirmAndHandsItsAliasToTheLogin)
{
    shell::Tffirmaac window(session(), vexa::testing::FirmDatabase::systemDefinitionFile());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Firma ve Kullanıcı Oluşturma Ekranı"));
    EXPECT_EQ(window.cbSurucu->currentText(), postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    EXPECT_EQ(window.edtServerName->isEnabled(), postgres());
    EXPECT_EQ(window.edtPort->isEnabled(), postgres());
    EXPECT_EQ(window.btnKullanici->isEnabled(), postgres());
    const FirmRequest r = request();
    window.edtFirma->setText(r.name);
    window.edtYonetici->setText(r.administrator);
    window.edtSifre->setText(FirstPassword);
    window.edtSifreTekrar->setText(FirstPassword);
    vexa::testing::saveScreenshot(window, QStringLiteral("tffirmaac-") + (postgres() ? "postgres" : "sqlite"));
    messages.clear();
    messages.answer(Evet);
    QTest::keyClick(window.edtFirma, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted) << qPrintable(messages.lastText());
    // What the caller gets once the window is closed: the alias's name, by which a login can find
    // the line just written to the alias file.
    EXPECT_EQ(window.createdAlias(), m_name);
    EXPECT_EQ(aliasLines().size(), 1);
}

// Tab walks the window's fields from top to bottom, the database kind
// among them, past those its kind disables, and then its buttons.
TEST_P(FirmCreation, TabWalksTheFieldsDownTheWindowTheKindAmongThem)
{
    shell::Tffirmaac window(session(), vexa::testing::FirmDatabase::systemDefinitionFile());
    window.show();
    // Key presses move the focus only within an active window, so it is made active before the
    // first field gets the focus.
    QApplication::setActiveWindow(&window);
    window.edtFirma->setFocus(Qt::TabFocusReason);
    QStringList order;
    // Tab goes round in a circle and would never end by itself. Twelve steps are enough for the
    // eight fields of the longer list, and the walk stops early if nothing has the focus.
    for (int step = 0; step < 12 && QApplication::focusWidget(); ++step) {
        QWidget *focus = QApplication::focusWidget();
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // On SQLite the server, its port, the administrator and his password are disabled and
    // therefore passed over, which leaves four of the eight names.
    const QStringList fields = postgres()
        ? QStringList{"edtFirma", "cbSurucu", "edtServerName", "edtPort", "edtYonetici", "edtYoneticiSifre", "edtSifre",
                      "edtSifreTekrar"}
        : QStringList{"edtFirma", "cbSurucu", "edtSifre", "edtSifreTekrar"};
    ASSERT_GE(order.size(), fields.size());
    // Only the first names are compared; what follows them are buttons, or the start of the next
    // round.
    EXPECT_EQ(order.mid(0, fields.size()), fields) << qPrintable(order.join(u' '));
}

// Takes the window from a registry filled by the firm cards, as the program's own callers get it,
// without naming its class to create it.
TEST_P(FirmCreation, CtrlF11ReachesTheRegisteredWindow)
{
    core::Registry registry;
    shell::FirmCards().registerInto(registry);
    // Queued before create() is called, since that call blocks in the modal window's own event
    // loop. The timer fires in there, finds the window and presses Escape; create() then returns
    // empty. The ASSERT leaves only this lambda, not the test.
    QTimer::singleShot(0, [] {
        auto *window = dynamic_cast<shell::Tffirmaac *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window->edtFirma, Qt::Key_Escape);
    });
    EXPECT_FALSE(registry.part<shell::FirmCreation>().create(session(), nullptr));
}

// The rule the table walks through: with no name typed, the stored administrator and password are
// used; with the stored name typed, an empty password is filled from the store and a typed one
// wins; another name never gets the stored password.
TEST(FirmOwner, TheServersAdministratorIsTheOneTypedOrTheInstallationsSealedOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vexa.ini"));
    {
        // As an administrator types it into the file.
        QSettings typed(file, QSettings::IniFormat);
        // Written in a block of its own, because QSettings saves at the latest when it is
        // destroyed. The session opened afterwards thus finds the entries in the file.
        typed.setValue(QStringLiteral("Database/AdminUser"), QStringLiteral("yonetici"));
        typed.setValue(QStringLiteral("Database/AdminPassword"), QStringLiteral("elle yazılan"));
    }
    core::Session session(file);
    const struct
    {
        const char *typedUser;
        const char *typedPassword;
        const char *user;
        const char *password;
    } cases[] = {
        {"", "", "yonetici", "elle yazılan"},
        {"yonetici", "", "yonetici", "elle yazılan"},
        {"yonetici", "başka", "yonetici", "başka"},
        {"postgres", "", "postgres", ""},
    };
    for (const auto &c : cases) {
        const core::DatabaseLogin login =
            shell::FirmOwner::administrator(session, QString::fromUtf8(c.typedUser), QString::fromUtf8(c.typedPassword));
        EXPECT_EQ(login.user, QString::fromUtf8(c.user)) << c.typedUser << "/" << c.typedPassword;
        EXPECT_EQ(login.password, QString::fromUtf8(c.password)) << c.typedUser << "/" << c.typedPassword;
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Reading the administrator has rewritten the file: the password typed in clear is no longer
    // found there, although the cases above still got it back.
    EXPECT_FALSE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("elle"))) << "sealed at the first read";
}

VEXA_INSTANTIATE_BACKENDS(FirmCreation);
// The second name for the same fixture forms a suite of its own, so these tests can be given
// PostgreSQL as their single backend, while the shared suite runs with the common list.
INSTANTIATE_TEST_SUITE_P(Backends, FirmCreationPostgres, ::testing::Values(Backend::Postgres),
                         ::vexa::testing::backendName);

} // namespace
