#include "core/connection/connection.h"
#include "core/messages/scriptedmessages.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "schema/schemaversion.h"
#include "schema/upgradelog.h"
#include "shell/firm/firmcards.h"
#include "shell/firm/firmcreator.h"
#include "shell/firm/tffirmaac.h"
#include "shell/login/firmcreation.h"
#include "shell/login/firmlogin.h"
#include "shell/login/textlines.h"
#include "tests/support/backendtest.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexa;
using platform::Backend;
using shell::FirmAlias;
using shell::FirmRequest;

namespace {

constexpr int Evet = core::mesajSonucu::Evet;
constexpr int Hayir = core::mesajSonucu::Hayir;
const QString CreateFailed = QStringLiteral("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n");
const QString FirstPassword = QStringLiteral("ilk şifre");
/// The program's password, quoted for the server through the driver.
const QString ProgramPassword = QStringLiteral("gizli'şifre\\");

/// An installation whose firms are made from scratch: its own work and data
/// folders, and on PostgreSQL a login role of its own (named after the
/// process, dropped afterwards with the firm's database and any other role
/// the test made). The cluster's superuser is the server's administrator.
class FirmCreation : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (postgres() && !vexa::testing::FirmDatabase::postgresConfigured())
            GTEST_SKIP() << "no PostgreSQL test cluster (VEXA_TEST_PGHOST unset)";
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        m_session = std::make_unique<core::Session>(m_dir.filePath(QStringLiteral("vexa.ini")));
        session().GenelYol = m_dir.filePath(QStringLiteral("work"));
        QDir().mkpath(session().GenelYol);
        const QString suffix = QString::number(QCoreApplication::applicationPid());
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

    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_session.reset();
        if (postgres()) {
            platform::Database admin;
            admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name.toLower()));
            for (const QString &role : QStringList{m_role} + m_otherRoles)
                admin.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        }
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    bool postgres() const { return GetParam() == Backend::Postgres; }
    core::Session &session() { return *m_session; }

    FirmRequest request() const
    {
        const platform::ConnectionSettings admin =
            postgres() ? vexa::testing::FirmDatabase::postgresAdminSettings() : platform::ConnectionSettings();
        return {m_name, GetParam(), admin.host, admin.user, admin.password, FirstPassword, FirstPassword};
    }

    shell::FirmCreator creator() { return shell::FirmCreator(session(), vexa::testing::FirmDatabase::systemDefinitionFile()); }

    /// The program's role, on PostgreSQL, as the installer makes it first.
    void createProgramLogin()
    {
        if (!postgres())
            return;
        messages.clear();
        ASSERT_TRUE(creator().createProgramLogin(request())) << qPrintable(messages.lastText());
        EXPECT_EQ(messages.lastText(), QStringLiteral("Kullanıcı oluşturuldu"));
    }

    std::optional<FirmAlias> createFirm(const FirmRequest &what)
    {
        messages.clear();
        messages.answer(Evet);
        schema::UpgradeLog log;
        return creator().createFirm(what, log);
    }

    QStringList aliasLines()
    {
        return shell::TextLines::readFile(QDir(session().GenelYol).filePath(QLatin1String(shell::FirmLogin::AliasFile))).lines;
    }

    /// A connection to the firm made, as the program's role.
    std::unique_ptr<platform::Database> openFirm(const FirmAlias &alias)
    {
        auto firm = std::make_unique<platform::Database>();
        firm->open(core::firmConnection(session(), alias.server, alias.database, alias.backend()));
        return firm;
    }

    core::ScriptedMessages messages;
    QString m_name;
    QString m_role;
    QStringList m_otherRoles;

private:
    QTemporaryDir m_dir;
    QByteArray m_dataHome;
    std::unique_ptr<core::Session> m_session;
};

TEST_P(FirmCreation, ANewFirmHoldsTheWholeSchemaAndTheLoginEntersIt)
{
    createProgramLogin();
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(messages.lastText());
    EXPECT_EQ(alias->name(), m_name);
    EXPECT_TRUE(messages.takeTexts().contains(QStringLiteral("Firma oluşturuldu")));
    ASSERT_FALSE(aliasLines().isEmpty());
    EXPECT_EQ(aliasLines().first(), alias->line());
    if (!postgres()) {
        EXPECT_TRUE(QFileInfo(alias->database).isAbsolute()) << qPrintable(alias->database);
    }

    {
        auto firm = openFirm(*alias);
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT VERSNO || '|' || URUNKODU FROM SERVIS")).toString(),
                  QStringLiteral("%1|%2").arg(QLatin1String(schema::SchemaVersion), QLatin1String(schema::ProductCode)));
        EXPECT_GT(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM YDOSYAL")).toInt(), 0);
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = '99'")).toInt(), 1);
    }

    // The login reads the alias file anew, as each login dialog does.
    shell::FirmLogin login(session(), [](std::chrono::milliseconds) {});
    login.setAliasQuestion([](const FirmAlias &) -> std::optional<FirmAlias> {
        ADD_FAILURE() << "the new firm's alias was asked for";
        return std::nullopt;
    });
    const shell::LoginAttempt attempt = login.logIn(m_name, QStringLiteral("99"), FirstPassword);
    ASSERT_TRUE(attempt.loggedIn) << qPrintable(messages.lastText());
    EXPECT_EQ(session().AktifFirma, m_name);
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("99"));
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt(), 1);
}

TEST_P(FirmCreation, AFirmCreatedTwiceIsRefusedWithTheReason)
{
    createProgramLogin();
    const std::optional<FirmAlias> first = createFirm(request());
    ASSERT_TRUE(first) << qPrintable(messages.lastText());

    EXPECT_FALSE(createFirm(request()));
    const QString refusal = messages.lastText();
    EXPECT_TRUE(refusal.startsWith(CreateFailed)) << qPrintable(refusal);
    EXPECT_TRUE(refusal.contains(postgres() ? QStringLiteral("already exists") : QFileInfo(first->database).fileName()))
        << qPrintable(refusal);
    EXPECT_EQ(aliasLines(), QStringList{first->line()});
    auto firm = openFirm(*first);
    EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM SERVIS")).toInt(), 1);
}

TEST_P(FirmCreation, NothingIsMadeWithoutWhatTheFirmNeedsOrWithoutTheUsersYes)
{
    createProgramLogin();
    const QString missing = QStringLiteral("Eksik bilgi girilmiş");
    struct Case
    {
        const char *what;
        std::function<void(FirmRequest &)> change;
        QString refusal;
        bool postgresOnly;
    };
    const Case cases[] = {
        {"no name", [](FirmRequest &r) { r.name = QStringLiteral("  "); }, missing, false},
        {"no server", [](FirmRequest &r) { r.server.clear(); }, missing, true},
        {"a name that is no database name", [](FirmRequest &r) { r.name = QStringLiteral("1_firma"); },
         QStringLiteral("Firma adı bir harfle başlamalı ve yalnız İngilizce harf, rakam ve _ içermelidir (en çok 63 karakter)"),
         false},
        {"no first password", [](FirmRequest &r) { r.firstPassword.clear(); r.firstPasswordAgain.clear(); },
         QStringLiteral("Yönetici şifresi girilmelidir"), false},
        {"a first password typed differently", [](FirmRequest &r) { r.firstPasswordAgain += QLatin1Char('x'); },
         QStringLiteral("Yönetici şifresi ile tekrarı aynı değil"), false},
        {"an administrator the server refuses", [](FirmRequest &r) { r.administrator = QStringLiteral("kimse_degil"); },
         QStringLiteral("Bağlantı kurulamadı\r\n"), true},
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
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.lastText().startsWith(c.refusal)) << qPrintable(messages.lastText());
    }

    messages.clear();
    messages.answer(Hayir);
    schema::UpgradeLog log;
    EXPECT_FALSE(creator().createFirm(request(), log));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().endsWith(QStringLiteral("\r\n\r\nDevam etmek istediğinize emin misiniz?")));
    EXPECT_TRUE(aliasLines().isEmpty());
    if (!postgres()) {
        EXPECT_FALSE(QFileInfo::exists(core::firmConnection(session(), QString(), m_name + QStringLiteral(".vexa")).database));
    }
}

using FirmCreationPostgres = FirmCreation;

TEST_P(FirmCreationPostgres, TheDatabaseIsTurkishOwnedByALoginRoleWithNoPowersAndClosedToOtherRoles_Postgres)
{
    createProgramLogin();
    const std::optional<FirmAlias> alias = createFirm(request());
    ASSERT_TRUE(alias) << qPrintable(messages.lastText());

    platform::Database admin;
    admin.open(vexa::testing::FirmDatabase::postgresAdminSettings());
    const platform::SqlParams database{{QStringLiteral("D"), alias->database}};
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT CAST(datlocprovider AS TEXT) || '|' || daticulocale || '|' || pg_get_userbyid(datdba) "
                                          "FROM pg_database WHERE datname = :D"),
                           database)
                  .toString(),
              QStringLiteral("i|tr-TR|") + m_role);
    const platform::SqlParams role{{QStringLiteral("R"), m_role}};
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT CAST(rolcanlogin AS TEXT) || CAST(rolsuper AS TEXT) || "
                                          "CAST(rolcreatedb AS TEXT) || CAST(rolcreaterole AS TEXT) || "
                                          "CAST(rolreplication AS TEXT) FROM pg_roles WHERE rolname = :R"),
                           role)
                  .toString(),
              QStringLiteral("truefalsefalsefalsefalse"));
    EXPECT_TRUE(admin.scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = :R"), role)
                    .toString()
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));

    {
        auto firm = openFirm(*alias);
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'citext'")).toInt(), 1);
        EXPECT_EQ(firm->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' "
                                              "AND tableowner <> :R"),
                               role)
                      .toInt(),
                  0);
        EXPECT_TRUE(firm->scalar(QStringLiteral("SELECT lower('ISPARTA')")).toString() == QStringLiteral("ısparta"));
    }

    // Another role of the server may not even connect.
    const QString other = QStringLiteral("baska_") + QString::number(QCoreApplication::applicationPid());
    m_otherRoles << other;
    admin.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(other));
    platform::ConnectionSettings stranger = core::firmConnection(session(), alias->server, alias->database, Backend::Postgres);
    stranger.user = other;
    platform::Database intruder;
    try {
        intruder.open(stranger);
        ADD_FAILURE() << "another role connected to the firm";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("CONNECT"))) << qPrintable(e.text());
    }

    // The program's role made a second time.
    messages.clear();
    EXPECT_FALSE(creator().createProgramLogin(request()));
    EXPECT_TRUE(messages.lastText().startsWith(
        QStringLiteral("Kullanıcı oluşturulurken bir hata oluştu.\r\nBu kullanıcı önceden tanımlanmış olabilir\r\n")))
        << qPrintable(messages.lastText());
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("already exists")));
}

TEST_P(FirmCreation, TheWindowMakesTheFirmAndHandsItsAliasToTheLogin)
{
    createProgramLogin();
    shell::Tffirmaac window(session(), vexa::testing::FirmDatabase::systemDefinitionFile());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Firma ve Kullanıcı Oluşturma Ekranı"));
    EXPECT_EQ(window.cbSurucu->currentText(), postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    EXPECT_EQ(window.edtServerName->isEnabled(), postgres());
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
    EXPECT_EQ(window.createdAlias(), m_name);
    EXPECT_EQ(aliasLines().size(), 1);
}

TEST_P(FirmCreation, CtrlF11ReachesTheRegisteredWindow)
{
    core::Registry registry;
    shell::FirmCards().registerInto(registry);
    QTimer::singleShot(0, [] {
        auto *window = dynamic_cast<shell::Tffirmaac *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window->edtFirma, Qt::Key_Escape);
    });
    EXPECT_FALSE(registry.part<shell::FirmCreation>().create(session(), nullptr));
}

VEXA_INSTANTIATE_BACKENDS(FirmCreation);
INSTANTIATE_TEST_SUITE_P(Backends, FirmCreationPostgres, ::testing::Values(Backend::Postgres),
                         ::vexa::testing::backendName);

} // namespace
