/*
 * Runs the firm login from start to finish against real databases, checking what it leaves in the
 * session, in the user tables and in the list files of the work folder. The fixture writes a
 * scratch alias list and a known set of users, then drives `FirmLogin` with callbacks that record
 * waits and answer its questions. An attempt passes through the alias list, the connection, the
 * user checks and, where asked for, a password renewal, and the tests stop it at each stage.
 * Failure counts live in the firm's database, while the growing waits belong to one `FirmLogin`
 * object, so tests of the waits keep that object alive.
 */
#include "core/security/passwordhash.h"
#include "core/session/workfolders.h"
#include "platform/db/database.h"
#include "schema/seeds.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "shell/login/firmlogin.h"
#include "shell/login/loginpolicy.h"
#include "shell/login/serverversion.h"
#include "shell/login/usercheck.h"
#include "shell/shellmessages.h"
#include "shell/startup/demofirm.h"
#include "tests/core/sessiontest.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace vexa;
using namespace std::chrono_literals;
using shell::FirmAlias;
using shell::FirmLogin;
using shell::LoginAttempt;
using shell::LoginField;

namespace {

/// A user row of KULLAN; a null value leaves the column null.
struct UserRow
{
    const char *KNO;
    // The login compares the typed password with a hash. Row "20" stores the typed text itself and
    // is still refused.
    QVariant SIFRE;
    // 'E' refuses the user as a web user; null lets the check pass.
    QVariant WEBKULL;
    // 'G' refuses the user as a group code, 'K' passes. The check applies only while YSAHA lists
    // the column.
    QVariant KULTIP;
    // Needs 'E' to pass: null is refused just as 'H' is. Like KULTIP, it counts only while YSAHA
    // lists it.
    QVariant KULTIPD;
    // Needs 'E' to pass; both 'H' and null count as not active.
    QVariant AKTIF;
};

// Hashes at the minimum cost, because nearly every test makes users and each login verifies a hash
// again.
QVariant hashOf(const char *password)
{
    return core::hashPassword(QString::fromUtf8(password), core::HashCost::Minimum);
}

const QVariant Null;
const QVariant E = QStringLiteral("E");
const QVariant H = QStringLiteral("H");
const QVariant K = QStringLiteral("K");
const QVariant G = QStringLiteral("G");

// Derives ADI from the code, so user "AB" is named "Kullanıcı AB", which a test later expects in
// the session. Columns the insert doesn't name, SIFREYENILE among them, keep the table's default.
void addUsers(platform::Database &db, std::initializer_list<UserRow> rows)
{
    for (const UserRow &row : rows)
        db.exec(QStringLiteral("INSERT INTO KULLAN (KNO, ADI, SIFRE, WEBKULL, KULTIP, KULTIPD, AKTIF) "
                               "VALUES (:KNO, :ADI, :SIFRE, :WEBKULL, :KULTIP, :KULTIPD, :AKTIF)"),
                {{QStringLiteral("KNO"), QString::fromUtf8(row.KNO)},
                 {QStringLiteral("ADI"), QString(QStringLiteral("Kullanıcı ") + QString::fromUtf8(row.KNO))},
                 {QStringLiteral("SIFRE"), row.SIFRE},
                 {QStringLiteral("WEBKULL"), row.WEBKULL},
                 {QStringLiteral("KULTIP"), row.KULTIP},
                 {QStringLiteral("KULTIPD"), row.KULTIPD},
                 {QStringLiteral("AKTIF"), row.AKTIF}});
}

// Gives the word firma.txt uses for a backend; whatever is not Postgres is written as sqlite.
QString kindField(platform::Backend backend)
{
    return backend == platform::Backend::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

/// The firma.txt line of a test firm, its kind in the fourth field.
QString aliasLine(const QString &alias, const platform::ConnectionSettings &firm)
{
    const bool postgres = firm.backend == platform::Backend::Postgres;
    return alias + QLatin1Char(';') + firm.database + QLatin1Char(';') + (postgres ? firm.host : QString())
         + QLatin1Char(';') + kindField(firm.backend);
}

/// A firm "A" (the fixture's database) in firma.txt of a scratch work
/// folder, with its users, and a session connected to it but not yet
/// logged in (user "7").
class FirmLoginTest : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip raised in the base `SetUp` returns only from that function, so it has to be
        // checked here before the session and database are touched.
        if (IsSkipped())
            return;
        // Must be the same folder `workFile` builds its paths from: the login finds its lists
        // through `GenelYol`, the tests read and write them through `m_work`.
        session().GenelYol = m_work.path();
        writeAliases({aliasLine(QStringLiteral("A"), firm().settings())});
        // The users of each test are its own, whatever the template holds.
        db().exec(QStringLiteral("DELETE FROM KULLAN"));
        // User "99" passes every check, so a test that only needs a successful login on firm A
        // uses it with this password.
        addUsers(db(), {{"99", hashOf("ana şifre"), Null, K, E, E}});
    }

    // Takes the complete list, not an addition: a test that still needs firm A has to name its
    // line again.
    void writeAliases(const QStringList &lines)
    {
        shell::TextLines file;
        file.lines = lines;
        file.writeFile(workFile(FirmLogin::AliasFile));
    }
    // Reads from disk at each call, so it shows what the last login wrote rather than what the
    // test set up.
    QStringList fileLines(const char *name) const { return shell::TextLines::readFile(workFile(name)).lines; }
    QString workFile(const char *name) const { return QDir(m_work.path()).filePath(QLatin1String(name)); }

    /// One login dialog's attempt, as the program makes it: the lists read
    /// anew, the alias dialog answered by `question`.
    LoginAttempt logIn(const QString &alias, const QString &code, const QString &password,
                       FirmLogin::AliasQuestion question = {}, FirmLogin::NewPasswordQuestion renewal = {})
    {
        // A new `FirmLogin` for each call means the waits start again from the first step. The
        // pause callback only records the duration, so refused logins do not slow the tests down.
        FirmLogin login(session(), [this](std::chrono::milliseconds d) { pauses << d; });
        login.setAliasQuestion(std::move(question));
        login.setNewPasswordQuestion(std::move(renewal));
        return login.logIn(alias, code, password);
    }

    /// The session's connection still reads and writes the database `firm` names.
    void expectWorkingOn(const platform::ConnectionSettings &firm, const char *context)
    {
        // Checks in both directions: the settings name the expected database, and a row written
        // through the connection can be read back from it.
        EXPECT_TRUE(session().DBConn.isOpen()) << context;
        EXPECT_EQ(session().DBConn.settings().database, firm.database) << context;
        // The counter makes a new key at each call ("LOGIN_1", "LOGIN_2"), so a count of 1 can
        // only come from this insert. The common prefix lets a test ask whether a database was
        // written to by this helper at all.
        const QString key = QStringLiteral("LOGIN_%1").arg(++m_writes);
        session().DBConn.exec(QStringLiteral("INSERT INTO PARL (PARKOD, PARDATA) VALUES (:K, 'x')"),
                              {{QStringLiteral("K"), key}});
        EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARL WHERE PARKOD = :K"),
                                          {{QStringLiteral("K"), key}}).toInt(), 1) << context;
    }

    // The waits asked for by `logIn`, in order. Tests that build their own `FirmLogin` on the
    // fixture's session append here too, and a test that loops over cases clears it between them.
    QList<std::chrono::milliseconds> pauses;

private:
    // Deleted with its files when the fixture goes, so no list carries over into the next test.
    QTemporaryDir m_work;
    int m_writes = 0;
};

// The order is web user, group code, desktop user, active. Each is proved by a row that would fail
// the later checks as well, so the message shown tells which check came first.
TEST_P(FirmLoginTest, TheUserChecksRefuseInTheirOrder)
{
    // Row "30" fails all four type checks and must get the web message. "31" drops the web mark
    // and gets the group message, "32" drops the group and gets the desktop one, and "34" fails on
    // AKTIF alone. "33" and "35" repeat the last two with null.
    addUsers(db(), {
                       {"10", hashOf("doğru"), Null, K, E, E},
                       {"20", QStringLiteral("gizli"), Null, K, E, E},
                       {"21", QString(), Null, K, E, E},
                       {"30", hashOf("p"), E, G, H, H},
                       {"31", hashOf("p"), Null, G, H, H},
                       {"32", hashOf("p"), Null, K, H, H},
                       {"33", hashOf("p"), Null, K, Null, E},
                       {"34", hashOf("p"), Null, K, E, H},
                       {"35", hashOf("p"), Null, K, E, Null},
                   });
    // One text serves an unknown code and a wrong password alike, so the answer does not tell
    // whether the user exists.
    const QString credentials = QStringLiteral("Kullanıcı kodu veya şifre hatalı");
    const struct
    {
        const char *code;
        const char *password;
        QString message;
        LoginField focus;
    } cases[] = {
        {"11", "doğru", credentials, LoginField::Password},  // no such user
        {"10", "Doğru", credentials, LoginField::Password},  // the password is case-sensitive
        {"10", "", credentials, LoginField::Password},
        {"20", "gizli", credentials, LoginField::Password},  // a stored text that is no hash
        {"21", "", credentials, LoginField::Password},
        {"30", "p", QStringLiteral("Web kullanıcı tipi kullanmayınız"), LoginField::User},
        {"31", "p", QStringLiteral("Grup kodu kullanmayınız"), LoginField::User},
        {"32", "p", QStringLiteral("Masaüstü kullanıcısıyla giriş yapınız"), LoginField::User},
        {"33", "p", QStringLiteral("Masaüstü kullanıcısıyla giriş yapınız"), LoginField::User},
        {"34", "p", QStringLiteral("Kullanıcı aktif değildir"), LoginField::User},
        {"35", "p", QStringLiteral("Kullanıcı aktif değildir"), LoginField::User},
    };
    for (const auto &c : cases) {
        // Messages and waits pile up over the fixture's life; without clearing them the exact
        // counts below would include the earlier cases.
        messages.clear();
        pauses.clear();
        const LoginAttempt attempt = logIn(QStringLiteral("A"), QString::fromUtf8(c.code), QString::fromUtf8(c.password));
        EXPECT_FALSE(attempt.loggedIn) << c.code;
        EXPECT_EQ(attempt.focus, c.focus) << c.code;
        EXPECT_TRUE(attempt.clearPassword) << c.code;
        // An assertion that stops the test, because the lines after it read the last message shown
        // and need one to be there.
        ASSERT_EQ(messages.shown().size(), 1) << c.code;
        EXPECT_EQ(messages.lastText(), c.message) << c.code;
        EXPECT_EQ(messages.shown().last().caption, QStringLiteral("Uyarı")) << c.code;
        if (c.message == credentials) {
            ASSERT_EQ(pauses.size(), 1) << c.code;
            // The wait is the delay less the time the check itself took, so it is tested as a
            // range: above zero and at most `CredentialsDelay`.
            EXPECT_GT(pauses.first(), 0ms) << c.code;
            EXPECT_LE(pauses.first(), FirmLogin::CredentialsDelay) << c.code;
        } else {
            EXPECT_TRUE(pauses.isEmpty()) << c.code << ": only a refused password waits";
        }
        // "7" is the user the fixture's session starts with. A refused attempt must leave it in
        // place and must not name an active firm.
        EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7")) << c.code;
        EXPECT_TRUE(session().AktifFirma.isEmpty()) << c.code;
    }
}

// Alias and code are matched without regard to case, and the code without its outer spaces: "a"
// finds firm "A" and " ab " finds user "AB". The session then takes the code from the row but the
// alias from the input.
TEST_P(FirmLoginTest, AUserWhoPassesIsTheSessionsUserAsStored)
{
    addUsers(db(), {{"AB", hashOf("şifre"), Null, K, E, E}});
    // A date far in the past, so the comparison with the server's date below holds only if the
    // login itself sets `Bugun`.
    session().Bugun = QDate(2001, 1, 1);
    const LoginAttempt attempt = logIn(QStringLiteral("a"), QStringLiteral(" ab "), QStringLiteral("şifre"));
    ASSERT_TRUE(attempt.loggedIn) << qPrintable(messages.lastText());
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("AB"));
    EXPECT_EQ(session().KullaniciAdi, QStringLiteral("Kullanıcı AB"));
    EXPECT_EQ(session().AktifFirma, QStringLiteral("a")) << "the alias as typed";
    EXPECT_EQ(session().Bugun, core::SunucuTarihi(session()));
    EXPECT_TRUE(pauses.isEmpty());
    expectWorkingOn(firm().settings(), "logged in");
}

// User "40" fails both the group and the desktop check. Removing one YSAHA row at a time switches
// off the first, then the second, while the columns and their values in KULLAN stay as they were.
TEST_P(FirmLoginTest, GroupAndDesktopColumnsCountOnlyWhereTheDictionaryListsThem)
{
    addUsers(db(), {{"40", hashOf("p"), Null, G, H, E}});
    EXPECT_FALSE(logIn(QStringLiteral("A"), QStringLiteral("40"), QStringLiteral("p")).loggedIn);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Grup kodu kullanmayınız"));

    // With KULTIP no longer listed its 'G' is passed over, and the same user now stops at the next
    // check, the desktop one.
    db().exec(QStringLiteral("DELETE FROM YSAHA WHERE DOSYA = 'KULLAN' AND SADI = 'KULTIP'"));
    messages.clear();
    EXPECT_FALSE(logIn(QStringLiteral("A"), QStringLiteral("40"), QStringLiteral("p")).loggedIn);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Masaüstü kullanıcısıyla giriş yapınız"));

    db().exec(QStringLiteral("DELETE FROM YSAHA WHERE DOSYA = 'KULLAN' AND SADI = 'KULTIPD'"));
    messages.clear();
    EXPECT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("40"), QStringLiteral("p")).loggedIn)
        << qPrintable(messages.lastText());
}

// The session must keep its old connection, firm and user until an attempt on another firm has
// passed entirely. The cases fail at different depths: at the password, at the active check, at
// connecting, and at an alias line without a database.
TEST_P(FirmLoginTest, AFailedAttemptOnAnotherFirmLeavesTheFirstOneWorking)
{
    vexa::testing::FirmDatabase firmB(GetParam(), vexa::testing::FirmDatabase::Content::Schema);
    firmB.db().exec(QStringLiteral("DELETE FROM KULLAN"));
    // B's "99" has a different password from A's, so giving A's password for firm B shows that the
    // check reads B's users.
    addUsers(firmB.db(), {{"99", hashOf("b şifresi"), Null, K, E, E}, {"98", hashOf("p"), Null, K, E, H}});
    platform::ConnectionSettings missing = firmB.settings();
    missing.database = isPostgres() ? QStringLiteral("vexa_yok_boyle_firma") : missing.database + QLatin1String(".yok");
    writeAliases({aliasLine(QStringLiteral("A"), firm().settings()), aliasLine(QStringLiteral("B"), firmB.settings()),
                  aliasLine(QStringLiteral("C"), missing), QStringLiteral("D;;10.0.0.9;postgres")});

    // Logs in on A first, so that there is a working state for the failed attempts to spoil.
    ASSERT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("ana şifre")).loggedIn)
        << qPrintable(messages.lastText());
    const struct
    {
        const char *alias;
        const char *code;
        const char *password;
        QString refusal;
    } attempts[] = {
        {"B", "99", "ana şifre", "Kullanıcı kodu veya şifre hatalı"},
        {"B", "98", "p", "Kullanıcı aktif değildir"},
        {"C", "99", "ana şifre", "Bağlantı yapılamadı"},
        {"D", "99", "ana şifre", shell::messages::FirmNotFound},
    };
    for (const auto &a : attempts) {
        messages.clear();
        EXPECT_FALSE(logIn(QString::fromUtf8(a.alias), QString::fromUtf8(a.code), QString::fromUtf8(a.password)).loggedIn)
            << a.alias;
        // Compared by its beginning only, because the connection refusal continues with further
        // text after its first line.
        EXPECT_TRUE(messages.lastText().startsWith(a.refusal)) << a.alias << ": "
                                                                                  << qPrintable(messages.lastText());
        EXPECT_EQ(session().AktifFirma, QStringLiteral("A")) << a.alias;
        EXPECT_EQ(session().KullaniciKodu, QStringLiteral("99")) << a.alias;
        // Writes to A after each refusal. Comparing names alone would not show a connection that
        // had been closed or moved to another firm.
        expectWorkingOn(firm().settings(), a.alias);
    }

    messages.clear();
    ASSERT_TRUE(logIn(QStringLiteral("B"), QStringLiteral("99"), QStringLiteral("b şifresi")).loggedIn)
        << qPrintable(messages.lastText());
    EXPECT_EQ(session().AktifFirma, QStringLiteral("B"));
    // Has to run before the `expectWorkingOn` below, which writes such a row into B. The LOGIN_
    // rows so far all went to A, so B must have none. The escape makes the underscore a literal
    // character instead of LIKE's one-character wildcard.
    EXPECT_EQ(session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM PARL WHERE PARKOD LIKE 'LOGIN!_%' ESCAPE '!'")).toInt(), 0)
        << "the session works on firm B now";
    expectWorkingOn(firmB.settings(), "firm B");
}

TEST_P(FirmLoginTest, TheFourthFieldChoosesTheServerKindOverTheInstallations)
{
    // The installation names the other kind; the alias's line decides.
    platform::ConnectionSettings installed = firm().settings();
    // Set to the opposite of the backend under test, so a login that followed the installation
    // instead of the line would end up on the wrong kind of server.
    installed.backend = isPostgres() ? platform::Backend::Sqlite : platform::Backend::Postgres;
    if (!isPostgres())
        installed.host = QStringLiteral("127.0.0.1");
    session().installation().setConnection(installed);

    ASSERT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("ana şifre")).loggedIn)
        << qPrintable(messages.lastText());
    EXPECT_EQ(session().DBConn.backend(), GetParam());
    expectWorkingOn(firm().settings(), "the line's kind");

    // Without a fourth field, the installation's kind: a line of this kind
    // needs one; a PostgreSQL firm needs its server.
    session().installation().setConnection(firm().settings());
    const platform::ConnectionSettings f = firm().settings();
    // Line E has three fields and line F leaves the server blank. Both take the installation's
    // kind, so F works for SQLite, where a file path is enough, and is refused for PostgreSQL.
    writeAliases({QStringLiteral("E;%1;%2").arg(f.database, isPostgres() ? f.host : QString()),
                  QStringLiteral("F;%1;").arg(f.database)});
    messages.clear();
    EXPECT_TRUE(logIn(QStringLiteral("E"), QStringLiteral("99"), QStringLiteral("ana şifre")).loggedIn)
        << qPrintable(messages.lastText());
    EXPECT_EQ(session().DBConn.backend(), GetParam());
    messages.clear();
    // The expected result depends on the backend: a login on SQLite, a refusal on PostgreSQL.
    EXPECT_EQ(logIn(QStringLiteral("F"), QStringLiteral("99"), QStringLiteral("ana şifre")).loggedIn, !isPostgres())
        << qPrintable(messages.lastText());
    if (isPostgres()) {
        EXPECT_EQ(messages.lastText(), shell::messages::FirmNotFound);
    }
}

// Each login puts its code at the top of the user list, so after U1 to U10 the file begins with
// U10.
TEST_P(FirmLoginTest, TenUsersLeaveTenLinesTheLastFirst)
{
    for (int i = 1; i <= 10; ++i) {
        const QByteArray code = "U" + QByteArray::number(i);
        addUsers(db(), {{code.constData(), hashOf("p"), Null, K, E, E}});
        ASSERT_TRUE(logIn(QStringLiteral("A"), QString::fromLatin1(code), QStringLiteral("p")).loggedIn)
            << code.constData() << ": " << qPrintable(messages.lastText());
    }
    QFile golden(vexa::testing::testPath("testSourceDir", u"golden/login/users-ten.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QFile written(workFile(FirmLogin::UserFile));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compares raw bytes, both files being opened without text translation, so line endings and
    // the end of the file count as well as the codes.
    EXPECT_EQ(written.readAll(), golden.readAll());

    // A code used again moves up in the letter case typed, and no line is added.
    ASSERT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("u3"), QStringLiteral("p")).loggedIn);
    // "u3" takes the place of "U3": the match ignores case, the list stays at ten lines, and the
    // old spelling is gone. `contains` is case-sensitive here, which is what makes the last check
    // meaningful.
    const QStringList lines = fileLines(FirmLogin::UserFile);
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.first(), QStringLiteral("u3"));
    EXPECT_FALSE(lines.contains(QStringLiteral("U3")));
}

// Goes through the three outcomes of the alias question: cancelled, answered without a database,
// and answered in full. Only the last one changes firma.txt.
TEST_P(FirmLoginTest, AnAliasNoLineNamesIsAskedForAndAddedAtTheTop)
{
    const platform::ConnectionSettings f = firm().settings();
    QList<FirmAlias> asked;
    // The lambda holds this by reference, so assigning it between attempts changes the next reply;
    // while it is empty the question counts as cancelled.
    std::optional<FirmAlias> answer;
    const auto question = [&](const FirmAlias &proposal) {
        asked << proposal;
        return answer;
    };
    const QStringList before = fileLines(FirmLogin::AliasFile);

    // Cancelled: nothing is said, nothing is written.
    EXPECT_EQ(logIn(QStringLiteral("Yeni"), QStringLiteral("99"), QStringLiteral("ana şifre"), question).focus, LoginField::Firm);
    ASSERT_EQ(asked.size(), 1);
    // The proposal carries the alias as typed, no database yet, the local address as server and
    // the kind under test.
    EXPECT_EQ(asked.first().line(), QStringLiteral("Yeni;;127.0.0.1;") + kindField(GetParam()));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
    EXPECT_FALSE(QFileInfo::exists(workFile(FirmLogin::UserFile)));

    // Answered without a database: not kept.
    answer = FirmAlias{QStringLiteral("Yeni"), QStringLiteral(" "), f.host, kindField(GetParam())};
    EXPECT_FALSE(logIn(QStringLiteral("Yeni"), QStringLiteral("99"), QStringLiteral("ana şifre"), question).loggedIn);
    EXPECT_EQ(messages.lastText(), shell::messages::FirmNotFound);
    // The refused answer must leave the list exactly as it was, not merely without a usable line.
    EXPECT_EQ(fileLines(FirmLogin::AliasFile), before);

    answer = FirmAlias{QStringLiteral("Yeni"), f.database, isPostgres() ? f.host : QString(), kindField(GetParam())};
    messages.clear();
    ASSERT_TRUE(logIn(QStringLiteral("Yeni"), QStringLiteral("99"), QStringLiteral("ana şifre"), question).loggedIn)
        << qPrintable(messages.lastText());
    EXPECT_EQ(session().AktifFirma, QStringLiteral("Yeni"));
    // The new line goes above the existing ones, which keep their order.
    EXPECT_EQ(fileLines(FirmLogin::AliasFile), QStringList{aliasLine(QStringLiteral("Yeni"), f)} + before);
}

// A failed connection still leaves its traces in both lists: the alias line moves to the top in
// the case typed ("Yok" becomes "yok"), and code "42" is kept although no user table was reached
// to check it.
TEST_P(FirmLoginTest, TheListsAreWrittenBeforeConnecting)
{
    platform::ConnectionSettings missing = firm().settings();
    missing.database = isPostgres() ? QStringLiteral("vexa_yok_boyle_firma") : missing.database + QLatin1String(".yok");
    writeAliases({aliasLine(QStringLiteral("A"), firm().settings()), aliasLine(QStringLiteral("Yok"), missing)});

    EXPECT_FALSE(logIn(QStringLiteral("yok"), QStringLiteral("42"), QStringLiteral("p")).loggedIn);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Bağlantı yapılamadı\n\n"))) << qPrintable(messages.lastText());
    EXPECT_EQ(messages.shown().last().caption, QStringLiteral("Hata"));
    EXPECT_EQ(fileLines(FirmLogin::AliasFile).first(), aliasLine(QStringLiteral("yok"), missing));
    EXPECT_EQ(fileLines(FirmLogin::UserFile), QStringList{QStringLiteral("42")});
    // SQLite by default creates a file that is missing when it is opened, so a mistyped path could
    // otherwise turn into a new empty database.
    if (!isPostgres()) {
        EXPECT_FALSE(QFileInfo::exists(missing.database)) << "no firm is made in its place";
    }
}

// These refusals come before anything is written, unlike a failed connection: the user list must
// not exist afterwards. The focus goes to the field at fault, and an unknown kind counts as a
// fault of the firm's line.
TEST_P(FirmLoginTest, BlankEntriesAndUnknownKindsAreRefusedBeforeConnecting)
{
    writeAliases({aliasLine(QStringLiteral("A"), firm().settings()), QStringLiteral("M;firma;10.0.0.1;mssql")});
    const struct
    {
        const char *alias;
        const char *code;
        QString message;
        LoginField focus;
    } cases[] = {
        {" ", "99", shell::messages::FirmAndUserMissing, LoginField::Firm},
        {"A", "  ", shell::messages::FirmAndUserMissing, LoginField::User},
        {"m", "99", "firma.txt dosyasında bilinmeyen veritabanı türü: mssql", LoginField::Firm},
    };
    for (const auto &c : cases) {
        messages.clear();
        const LoginAttempt attempt = logIn(QString::fromUtf8(c.alias), QString::fromUtf8(c.code), QStringLiteral("p"));
        EXPECT_FALSE(attempt.loggedIn) << qPrintable(c.message);
        EXPECT_EQ(attempt.focus, c.focus) << qPrintable(c.message);
        EXPECT_EQ(messages.lastText(), c.message);
    }
    // Checked once after the loop, since a file left behind by one of the cases would still be
    // there.
    EXPECT_FALSE(QFileInfo::exists(workFile(FirmLogin::UserFile)));
    EXPECT_TRUE(session().AktifFirma.isEmpty());
}

// Guards the other tests as well: a test server below the minimum, or one whose version cannot be
// read, shows up here by name.
TEST_P(FirmLoginTest, TheTestServersPassTheVersionRule)
{
    const platform::SqlDialect::ServerVersion server = db().dialect().serverVersion(db());
    EXPECT_FALSE(server.version.isNull()) << qPrintable(server.product);
    EXPECT_TRUE(shell::SqlVersiyonKontrol(db()));
    EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
}

TEST_P(FirmLoginTest, TheSeededAdministratorGivesANewPasswordTwiceAtTheFirstLogin)
{
    // The fixture's own "99" has to go first, so that the row under test is the one `seedFirm`
    // makes, with its renewal flag and the password passed to it.
    db().exec(QStringLiteral("DELETE FROM KULLAN"));
    {
        schema::SystemDefinition definition(vexa::testing::FirmDatabase::systemDefinitionFile());
        schema::UpgradeLog log;
        schema::seedFirm(db(), definition, log, {QDate(2026, 5, 14), QStringLiteral("kurulum şifresi")});
    }
    using Answer = std::optional<std::pair<QString, QString>>;
    QList<Answer> answers;
    int asked = 0;
    // Hands out the prepared answers one by one and cancels when none is left, so a login that
    // asks once too often ends in a refusal instead of a loop.
    const auto renewal = [&]() -> Answer {
        ++asked;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    };
    // Joins hash and flag into one text, so a single comparison shows that neither changed. In SQL
    // a null on either side makes the whole result null.
    const auto stored = [this] {
        return db().scalar(QStringLiteral("SELECT SIFRE || '|' || SIFREYENILE FROM KULLAN WHERE KNO = '99'")).toString();
    };
    const QString seeded = stored();

    LoginAttempt attempt = logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("kurulum şifresi"), {}, renewal);
    EXPECT_FALSE(attempt.loggedIn) << "the question was cancelled";
    EXPECT_EQ(attempt.focus, LoginField::Password);
    // A cancelled question ends the attempt; it is not put again. The stored hash and flag stay,
    // so the next login asks once more.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stored(), seeded);
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));

    messages.clear();
    asked = 0;
    // The initial password is the installation's or the one the firm was
    // made with: it is refused, as is one shorter than SIFREUZUNLUK (8).
    answers = {std::pair{QString(), QString()},
               std::pair{QStringLiteral("yeni"), QStringLiteral("yenı")},
               std::pair{QStringLiteral("kısa şi"), QStringLiteral("kısa şi")},
               std::pair{QStringLiteral("kurulum şifresi"), QStringLiteral("kurulum şifresi")},
               std::pair{QStringLiteral("yeni şifre"), QStringLiteral("yeni şifre")}};
    // The five answers are taken in one attempt: the first four each give one message and a new
    // question, the fifth is accepted. The second pair differs only in its last letter, i against
    // ı. "kısa şi" has 7 characters but 9 bytes in UTF-8, so the length rule has to count
    // characters.
    attempt = logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("kurulum şifresi"), {}, renewal);
    ASSERT_TRUE(attempt.loggedIn) << qPrintable(messages.lastText());
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(messages.takeTexts(),
              (QStringList{shell::messages::NewPasswordEmpty, shell::messages::PasswordsDiffer,
                           QStringLiteral("Şifre en az 8 karakter olmalıdır"),
                           shell::messages::NewPasswordSameAsOld}));
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("99"));
    // The part before the separator is the hash, the part after it the flag, which the renewal
    // sets from 'E' to 'H'.
    const QStringList renewed = stored().split(QLatin1Char('|'));
    EXPECT_TRUE(core::verifyPassword(renewed.first(), QStringLiteral("yeni şifre")));
    EXPECT_EQ(renewed.last(), QStringLiteral("H"));
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT SIFREDEGTAR FROM KULLAN WHERE KNO = '99'")).isNull());

    asked = 0;
    // The old password now fails at the check and never reaches the question, so the count stays
    // at zero for this attempt as well as the next.
    EXPECT_FALSE(logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("kurulum şifresi"), {}, renewal).loggedIn);
    EXPECT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("yeni şifre"), {}, renewal).loggedIn);
    EXPECT_EQ(asked, 0) << "asked once only";

    // The minimum is the firm's setting.
    setParameter(QStringLiteral("SIFREUZUNLUK"), 12);
    // Setting the flag by hand makes the login ask again, without a new firm being seeded.
    db().exec(QStringLiteral("UPDATE KULLAN SET SIFREYENILE = 'E' WHERE KNO = '99'"));
    messages.clear();
    // "on bir harf" has 11 characters and falls one short of 12, though it would pass the default
    // of 8; "on iki harfli" has 13 and is accepted.
    answers = {std::pair{QStringLiteral("on bir harf"), QStringLiteral("on bir harf")},
               std::pair{QStringLiteral("on iki harfli"), QStringLiteral("on iki harfli")}};
    EXPECT_TRUE(logIn(QStringLiteral("A"), QStringLiteral("99"), QStringLiteral("yeni şifre"), {}, renewal).loggedIn);
    EXPECT_EQ(messages.takeTexts(), QStringList{QStringLiteral("Şifre en az 12 karakter olmalıdır")});
}

/// The waits of one login dialog are at most `limits` (ms) and close to
/// them: the check itself takes a little of each.
void expectWaits(const QList<std::chrono::milliseconds> &waits, const QList<int> &limits, const char *context)
{
    // Stops this helper when the counts differ, since the loop reads `limits` by the index of
    // `waits`.
    ASSERT_EQ(waits.size(), limits.size()) << context;
    for (qsizetype i = 0; i < waits.size(); ++i) {
        EXPECT_LE(waits[i].count(), limits[i]) << context << ", wait " << i;
        // Allows the check up to half a second. For a limit of 2000 the wait must lie above 1500,
        // so one that had stayed at 1000 instead of doubling would fail.
        EXPECT_GT(waits[i].count(), limits[i] - 500) << context << ", wait " << i;
    }
}

// The count of failures is kept per user in KULLANGIRIS and shared by all workstations; the waits
// are kept per dialog. Two dialogs taking turns show both at once.
TEST_P(FirmLoginTest, TheSixthWrongPasswordInARowLocksTheUserOnEveryWorkstation)
{
    addUsers(db(), {{"10", hashOf("doğru"), Null, K, E, E}});
    const auto other = newSession(QStringLiteral("7"));
    // Both sessions share a work folder, so the second one finds firm "A" in the same firma.txt.
    other->GenelYol = session().GenelYol;
    QList<std::chrono::milliseconds> otherPauses;
    // These two objects live through the whole test, unlike those `logIn` makes, because the
    // doubling of the waits is remembered inside them.
    FirmLogin here(session(), [this](std::chrono::milliseconds d) { pauses << d; });
    FirmLogin there(*other, [&otherPauses](std::chrono::milliseconds d) { otherPauses << d; });
    const QString wrong = QStringLiteral("Kullanıcı kodu veya şifre hatalı");
    const QString locked = shell::refusalText(shell::UserRefusal::Locked);

    // The two workstations take turns; the firm counts for both.
    for (int i = 1; i <= 6; ++i) {
        messages.clear();
        // Odd rounds go to `here`, even ones to `there`, so each sees only three failures. The
        // sixth locks because the firm's count passes the five it allows.
        const LoginAttempt attempt = (i % 2 ? here : there).logIn(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("yanlış"));
        EXPECT_FALSE(attempt.loggedIn) << i;
        EXPECT_EQ(messages.lastText(), i < 6 ? wrong : locked) << i;
    }
    // Even the right password is refused during the lock, and this refusal is waited for too:
    // three wrong passwords and one locked attempt make the four waits expected of each dialog.
    for (FirmLogin *workstation : {&here, &there}) {
        messages.clear();
        const LoginAttempt attempt = workstation->logIn(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("doğru"));
        EXPECT_FALSE(attempt.loggedIn) << "the right password opens nothing while the user is locked";
        EXPECT_EQ(attempt.focus, LoginField::User);
        EXPECT_EQ(messages.lastText(), locked);
    }
    EXPECT_EQ(session().KullaniciKodu, QStringLiteral("7"));
    // Each dialog's wait doubles with its refusals in a row.
    expectWaits(pauses, {1000, 2000, 4000, 8000}, "here");
    expectWaits(otherPauses, {1000, 2000, 4000, 8000}, "there");

    // The lock lasts LOGINKILIT minutes (30); then the count starts again.
    const auto lockedAgo = [this](int minutes) {
        db().exec(QStringLiteral("UPDATE KULLANGIRIS SET KILITTAR = :T"),
                  {{QStringLiteral("T"), db().serverNow().addSecs(-60 * minutes)}});
    };
    lockedAgo(29);
    EXPECT_FALSE(there.logIn(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("doğru")).loggedIn);
    lockedAgo(31);
    // After 31 minutes the lock is over and this failure counts as the first: the row holds 1 and
    // its lock time is null again, where a count carried on from six would have locked at once.
    EXPECT_FALSE(there.logIn(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("yanlış")).loggedIn);
    EXPECT_EQ(messages.lastText(), wrong);
    EXPECT_EQ(count(QStringLiteral("SELECT HATASAY FROM KULLANGIRIS WHERE KILITTAR IS NULL")), 1);
    // The login comes from the other workstation and still clears the shared count.
    EXPECT_TRUE(here.logIn(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("doğru")).loggedIn)
        << qPrintable(messages.lastText());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANGIRIS")), 0) << "a login forgets the count";
}

// With two failures allowed, two wrong passwords, a login and two more must not lock; only the
// third in a row does. If the login did not clear the count, the first failure after it would
// already be the third.
TEST_P(FirmLoginTest, ALoginStartsTheCountAgainAndTheLimitsAreTheFirmsSettings)
{
    addUsers(db(), {{"10", hashOf("doğru"), Null, K, E, E}});
    setParameter(QStringLiteral("LOGINHATA"), 2);
    setParameter(QStringLiteral("LOGINBEKLE"), 3);
    FirmLogin login(session(), [this](std::chrono::milliseconds d) { pauses << d; });
    const auto attempt = [&login](const char *password) {
        return login.logIn(QStringLiteral("A"), QStringLiteral("10"), QString::fromUtf8(password)).loggedIn;
    };
    EXPECT_FALSE(attempt("yanlış"));
    EXPECT_FALSE(attempt("yanlış"));
    EXPECT_TRUE(attempt("doğru")) << qPrintable(messages.lastText());
    EXPECT_FALSE(attempt("yanlış"));
    EXPECT_FALSE(attempt("yanlış"));
    messages.clear();
    EXPECT_FALSE(attempt("yanlış"));
    EXPECT_EQ(messages.lastText(), shell::refusalText(shell::UserRefusal::Locked)) << "the third in a row";
    // The waits start again after the login and stop growing at LOGINBEKLE.
    expectWaits(pauses, {1000, 2000, 1000, 2000, 3000}, "waits");
}

// Four threads fail for the same user at the same moment. If the count were read and written back
// in separate steps, two threads could store the same number and the total would fall short of 40.
TEST_P(FirmLoginTest, WorkstationsCountingAtOnceLoseNoFailure)
{
    addUsers(db(), {{"10", hashOf("doğru"), Null, K, E, E}});
    constexpr int Workstations = 4;
    constexpr int Each = 10;
    shell::LoginPolicy policy;
    // 4 × 10 - 1 = 39 failures are allowed, so the 40th, the very last, is the one that locks, and
    // no thread meets a lock before that.
    policy.allowedFailures = Workstations * Each - 1;
    std::atomic<int> locks{0};
    std::latch start(Workstations);
    const auto workstation = [&] {
        // Each thread has a connection of its own, as separate workstations would, so the database
        // has to keep the count right between them.
        platform::Database firmDb;
        firmDb.open(firm().settings());
        // Holds every thread until all have connected; otherwise the first could finish its ten
        // attempts before the last had begun.
        start.arrive_and_wait();
        for (int i = 0; i < Each; ++i) {
            // Calls the user check directly, without `FirmLogin`, so there are no waits to spread
            // the attempts out.
            const shell::UserRefusal refusal = shell::kullan_kontrol(firmDb, QStringLiteral("10"), QStringLiteral("yanlış"), policy).refusal;
            if (refusal == shell::UserRefusal::Locked)
                ++locks;
            else
                EXPECT_EQ(refusal, shell::UserRefusal::Credentials);
        }
    };
    std::vector<std::thread> running;
    for (int w = 0; w < Workstations; ++w)
        running.emplace_back(workstation);
    // The threads use the test's local variables by reference, so they must end before the results
    // are read and before the test returns.
    for (std::thread &t : running)
        t.join();
    EXPECT_EQ(count(QStringLiteral("SELECT HATASAY FROM KULLANGIRIS WHERE KNO = '10'")), Workstations * Each);
    EXPECT_EQ(locks.load(), 1) << "the last failure locked, and only it";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KULLANGIRIS WHERE KILITTAR IS NOT NULL")), 1);
}

TEST_P(FirmLoginTest, TheLoginRulesAreTheFirmsSettingsAndAnUnusableValueKeepsTheDefault)
{
    // Reads the policy from the database at each call, so it sees the settings just changed. The
    // numbers stand in the same order as `keys` below: failures, minutes of lock, longest wait in
    // seconds, shortest password.
    const auto expectPolicy = [this](int failures, int lockMinutes, int longestPause, int minimumLength, const char *context) {
        const shell::LoginPolicy policy = shell::LoginPolicy::read(db());
        EXPECT_EQ(policy.allowedFailures, failures) << context;
        EXPECT_EQ(policy.lockTime.count(), lockMinutes) << context;
        EXPECT_EQ(policy.longestPause.count(), longestPause) << context;
        EXPECT_EQ(policy.minimumPasswordLength, minimumLength) << context;
    };
    expectPolicy(5, 30, 30, 8, "the values the firm was made with");
    const char *const keys[] = {"LOGINHATA", "LOGINKILIT", "LOGINBEKLE", "SIFREUZUNLUK"};
    // The outer spaces show that a value is trimmed before it is read as a number.
    for (const char *key : keys)
        setParameter(QString::fromLatin1(key), QStringLiteral(" 3 "));
    expectPolicy(3, 3, 3, 3, "set");
    // Each value is tried in all four settings. Zero, a negative number, text and a fraction must
    // each bring back the default, not the 3 set before.
    for (const char *value : {"0", "-2", "x", "1.5", ""}) {
        for (const char *key : keys)
            setParameter(QString::fromLatin1(key), QString::fromLatin1(value));
        expectPolicy(5, 30, 30, 8, value);
    }
    db().exec(QStringLiteral("DELETE FROM PARL WHERE PARKOD IN ('LOGINHATA', 'LOGINKILIT', 'LOGINBEKLE', 'SIFREUZUNLUK')"));
    expectPolicy(5, 30, 30, 8, "a firm without the rows");
}

// A `TEST_P` body runs only once its suite is instantiated, here for the backends the macro
// covers. The plain `TEST` cases below take no backend.
VEXA_INSTANTIATE_BACKENDS(FirmLoginTest);

// Calls the rule with made-up versions, since the running servers can only show that a new enough
// one passes. Versions compare part by part: 14.11 is below 15 whatever its second part, and
// 3.34.1 is below 3.35. A null version is what an unreadable one amounts to, and it is refused
// like an old one.
TEST(FirmLoginServerVersion, OlderServersAndUnreadableVersionsAreRefused)
{
    const struct
    {
        const char *product;
        QVersionNumber version;
        QVersionNumber minimum;
        const char *refusal;
    } cases[] = {
        {"PostgreSQL", QVersionNumber(14, 11), QVersionNumber(15), "PostgreSQL versiyon 15 ve yukarısı olmalıdır"},
        {"PostgreSQL", QVersionNumber(15, 0), QVersionNumber(15), ""},
        {"PostgreSQL", QVersionNumber(17, 2), QVersionNumber(15), ""},
        {"PostgreSQL", QVersionNumber(), QVersionNumber(15), "PostgreSQL versiyon 15 ve yukarısı olmalıdır"},
        {"SQLite", QVersionNumber(3, 34, 1), QVersionNumber(3, 35), "SQLite versiyon 3.35 ve yukarısı olmalıdır"},
        {"SQLite", QVersionNumber(3, 35, 0), QVersionNumber(3, 35), ""},
        {"SQLite", QVersionNumber(3, 40, 1), QVersionNumber(3, 35), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::serverVersionRefusal({QString::fromLatin1(c.product), c.version}, c.minimum),
                  QString::fromUtf8(c.refusal))
            << c.product << ' ' << qPrintable(c.version.toString());
}

// Prepares the demo firm twice, once with no password in the settings and once with one given
// there, and logs in as its administrator each time. Both must lead to the renewal question.
TEST(DemoFirmLogin, TheAdministratorLogsInWithTheInstallationsInitialPassword_Sqlite)
{
    const struct
    {
        const char *setting;
        const char *password;
    } cases[] = {
        {nullptr, "vexa"},
        {"Gizli Şifre 1", "Gizli Şifre 1"},
    };
    for (const auto &c : cases) {
        // A fresh folder for each case, so the second does not find the settings or the demo firm
        // of the first.
        QTemporaryDir dir;
        core::ScriptedMessages messages;
        const QString settingsFile = dir.filePath(QStringLiteral("vexa.ini"));
        // The temporary `QSettings` writes its file when it is destroyed at the end of the
        // statement, so the value is on disk before the session opens the same file.
        if (c.setting)
            QSettings(settingsFile, QSettings::IniFormat)
                .setValue(QStringLiteral("Security/InitialAdminPassword"), QString::fromUtf8(c.setting));
        core::Session session(settingsFile);
        const QString data = dir.filePath(QStringLiteral("data"));
        core::prepareFolders(session, data);
        shell::DemoFirm::prepare(session, data, vexa::testing::FirmDatabase::systemDefinitionFile());
        EXPECT_TRUE(messages.shown().isEmpty()) << qPrintable(messages.lastText());
        QFile settings(settingsFile);
        // Without a setting the file need not exist, so opening it is required only in the second
        // case; reading an unopened file yields nothing and the search below still holds.
        if (c.setting) {
            ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        }
        // Searches for the plain ASCII part of the password, which would look the same however the
        // file encodes its Turkish letters.
        EXPECT_FALSE(settings.readAll().contains("Gizli")) << "a password typed into the settings is sealed";

        shell::TextLines aliases;
        aliases.lines << QStringLiteral("DEMO;%1;;sqlite").arg(QDir(data).filePath(QStringLiteral("demo.vexa")));
        aliases.writeFile(QDir(session.GenelYol).filePath(QLatin1String(FirmLogin::AliasFile)));
        // The pause does nothing here, so the wrong password below costs no real waiting.
        FirmLogin login(session, [](std::chrono::milliseconds) {});
        // The installation's password is known to every installation: the
        // first login asks for one of the administrator's own.
        int asked = 0;
        login.setNewPasswordQuestion([&asked] {
            ++asked;
            return std::optional(std::pair{QStringLiteral("kendi şifrem"), QStringLiteral("kendi şifrem")});
        });
        // Refused at the password check, before the question: the count of 1 further down belongs
        // to the successful login alone.
        EXPECT_FALSE(login.logIn(QStringLiteral("DEMO"), QStringLiteral("99"), QStringLiteral("yanlış")).loggedIn);
        EXPECT_TRUE(login.logIn(QStringLiteral("DEMO"), QStringLiteral("99"), QString::fromUtf8(c.password)).loggedIn)
            << qPrintable(messages.lastText());
        EXPECT_EQ(asked, 1);
        // Proves that the password given in the renewal was the one stored, and that it replaces
        // the initial one from then on.
        EXPECT_TRUE(login.logIn(QStringLiteral("DEMO"), QStringLiteral("99"), QStringLiteral("kendi şifrem")).loggedIn);
        // Argon2's encoded form begins with the name of its variant, so the prefix tells a hash
        // from a stored password.
        EXPECT_TRUE(session.DBConn.scalar(QStringLiteral("SELECT SIFRE FROM KULLAN WHERE KNO = '99'"))
                        .toString()
                        .startsWith(QLatin1String("$argon2id$")))
            << "a hash, never the password";
    }
}

} // namespace
