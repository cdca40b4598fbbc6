/*
 * Runs a login attempt against a firm and keeps the two text files behind the login's lists. logIn
 * resolves the alias, asking for its details when the list lacks it, writes the lists, and then
 * checks server version, user and password renewal on a connection of its own. The session moves
 * to the firm's database after those checks have passed, and its date, firm and user are set after
 * the move. m_refusedInARow carries over between calls and lengthens the wait after refused
 * credentials. A question callback that was not set counts as cancelled.
 */
#include "shell/login/firmlogin.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/security/passwordhash.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"
#include "shell/login/serverversion.h"
#include "shell/login/usercheck.h"
#include "shell/shellmessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <thread>

namespace vexa::shell {

namespace {

QString workFile(const core::Session &session, const char *name)
{
    return QDir(session.GenelYol).filePath(QLatin1String(name));
}

void connectionFailed(const QString &error)
{
    core::MesajGoster(QStringLiteral("Bağlantı yapılamadı\n\n") + error, QStringLiteral("Hata"), core::MesajTipi::Tamam);
}

/// Opens the session's connection on `target`; when that fails, reopens
/// the one it had, so the firm worked in before stays usable.
bool moveSession(core::Session &session, const platform::ConnectionSettings &target)
{
    // A copy taken before the switch, because the connection may hold the target's settings
    // afterwards; none when nothing was open.
    const std::optional<platform::ConnectionSettings> previous =
        session.DBConn.isOpen() ? std::optional(session.DBConn.settings()) : std::nullopt;
    if (core::VeritabaniBaglan(session, target))
        return true;
    if (previous) {
        try {
            session.DBConn.open(*previous);
        } catch (const platform::DbError &) {
            // The next statement on the connection reports what is wrong.
        }
    }
    return false;
}

} // namespace

FirmLogin::FirmLogin(core::Session &session, Pause pause)
    : m_session(session)
    , m_pause(pause ? std::move(pause) : Pause([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }))
{
    readLists();
}

void FirmLogin::readLists()
{
    // Both files are read before either list is replaced, so a UserError from the second leaves
    // the old lists in place.
    m_aliasFile = TextLines::readFile(workFile(m_session, AliasFile));
    m_userFile = TextLines::readFile(workFile(m_session, UserFile));
    m_aliases = FirmAliasList(m_aliasFile.lines);
    m_users = UserCodeList(m_userFile.lines);
}

FirmLogin::~FirmLogin() = default;

LoginAttempt FirmLogin::logIn(const QString &alias, const QString &userCode, const QString &password)
{
    const QString typedAlias = alias.trimmed();
    const QString code = userCode.trimmed();
    if (typedAlias.isEmpty() || code.isEmpty()) {
        core::UyariGoster(messages::FirmAndUserMissing);
        return {false, typedAlias.isEmpty() ? LoginField::Firm : LoginField::User, false};
    }
    m_users.use(code);
    try {
        const platform::Backend installed = m_session.installation().connection().backend;
        std::optional<FirmAlias> firm = m_aliases.choose(typedAlias);
        // Remembered now, since firm is filled from the dialog below and no longer tells whether
        // the alias was new.
        const bool defined = !firm;
        if (defined) {
            const FirmAlias proposal{typedAlias, QString(), QStringLiteral("127.0.0.1"), FirmAlias::kindField(installed)};
            firm = m_aliasQuestion ? m_aliasQuestion(proposal) : std::nullopt;
            if (!firm)
                return {false, LoginField::Firm, false};
            firm->alias = typedAlias;
        }
        if (firm->hasUnknownKind()) {
            core::UyariGoster(QStringLiteral("%1 dosyasında bilinmeyen veritabanı türü: %2")
                                  .arg(QLatin1String(AliasFile), firm->kind->trimmed()));
            return {false, LoginField::Firm, false};
        }
        if (!firm->isComplete(installed)) {
            core::UyariGoster(messages::FirmNotFound);
            return {false, LoginField::Firm, false};
        }
        // A new alias is added after both checks, so one with an unknown kind or incomplete
        // details does not reach the file.
        if (defined)
            m_aliases.addFirst(*firm);
        // Before connecting: a firm that cannot be reached keeps its new line.
        try {
            writeLists();
        } catch (const platform::UserError &e) {
            core::UyariGoster(e.text());
        }

        const platform::ConnectionSettings target =
            core::firmConnection(m_session, firm->server.trimmed(), firm->database.trimmed(), firm->backend());
        // The checks run on this local connection; an early return or an exception leaves the
        // session's own connection untouched.
        platform::Database firmDb;
        firmDb.open(target);
        if (!SqlVersiyonKontrol(firmDb))
            return {false, LoginField::Firm, false};
        const LoginPolicy policy = LoginPolicy::read(firmDb);
        QElapsedTimer checking;
        checking.start();
        const CheckedUser user = kullan_kontrol(firmDb, code, password, policy);
        const bool credentials = user.refusal == UserRefusal::Credentials || user.refusal == UserRefusal::Locked;
        // Another kind of refusal, or an accepted user, starts the count again; a failed
        // connection leaves it as it is.
        m_refusedInARow = credentials ? m_refusedInARow + 1 : 0;
        if (user.refusal != UserRefusal::None) {
            // The time the check took is deducted: after 300 ms of checking, a first refusal with
            // a delay of 1000 ms waits 700 ms more, and a check longer than the delay adds no
            // wait.
            if (credentials)
                m_pause(std::max(std::chrono::milliseconds(0),
                                 credentialsDelay(policy) - std::chrono::milliseconds(checking.elapsed())));
            core::UyariGoster(refusalText(user.refusal));
            return {false, user.refusal == UserRefusal::Credentials ? LoginField::Password : LoginField::User, true};
        }
        if (!renewPassword(firmDb, user.code, password, policy))
            return {false, LoginField::Password, true};
        const QDate serverDate = firmDb.serverNow().date();
        firmDb.close();

        if (!moveSession(m_session, target))
            return {false, LoginField::Firm, false};
        // Set after the move, so a failed one leaves date, firm and user as they were.
        m_session.Bugun = serverDate;
        m_session.AktifFirma = firm->name();
        m_session.KullaniciKodu = user.code;
        m_session.KullaniciAdi = user.name;
        if (serverDate != QDate::currentDate())
            core::UyariGoster(QStringLiteral("Sistem tarihiniz, ana makina tarihinden farklı"));
        return {true, LoginField::Password, false};
    } catch (const platform::DbError &e) {
        connectionFailed(e.text());
    } catch (const platform::UserError &e) {
        connectionFailed(e.text());
    }
    return {false, LoginField::Firm, false};
}

std::chrono::milliseconds FirmLogin::credentialsDelay(const LoginPolicy &policy) const
{
    // The first refusal waits the base delay and each further one doubles it: 1, 2, 4, 8, 16 s.
    // With a longest pause of 30 s the sixth reaches 32 s, which the final minimum cuts to 30. The
    // loop stops at the limit, so a long row of refusals does not overflow the value.
    std::chrono::milliseconds delay = CredentialsDelay;
    for (int i = 1; i < m_refusedInARow && delay < policy.longestPause; ++i)
        delay *= 2;
    return std::min<std::chrono::milliseconds>(delay, policy.longestPause);
}

bool FirmLogin::renewPassword(platform::Database &firm, const QString &code, const QString &current,
                              const LoginPolicy &policy)
{
    // A firm not yet upgraded has no such column.
    if (!firm.dialect().columns(firm, QStringLiteral("KULLAN")).contains(QLatin1String("SIFREYENILE"), Qt::CaseInsensitive))
        return true;
    const platform::SqlParams user{{QStringLiteral("KNO"), code}};
    // Only an exact E after trimming asks for a new password; an empty value or another letter
    // lets the login go on.
    if (firm.scalar(QStringLiteral("SELECT SIFREYENILE FROM KULLAN WHERE KNO = :KNO"), user).toString().trimmed()
        != QLatin1String("E"))
        return true;
    // A refused pair is asked again until one is accepted or the question is cancelled. The first
    // test that fails gives the message: with a minimum of 8, an old password of 6 characters
    // given again is reported as too short.
    for (;;) {
        const std::optional<std::pair<QString, QString>> typed =
            m_newPasswordQuestion ? m_newPasswordQuestion() : std::nullopt;
        if (!typed)
            return false;
        if (typed->first.isEmpty()) {
            core::UyariGoster(messages::NewPasswordEmpty);
        } else if (typed->first != typed->second) {
            core::UyariGoster(messages::PasswordsDiffer);
        } else if (typed->first.size() < policy.minimumPasswordLength) {
            core::UyariGoster(QStringLiteral("Şifre en az %1 karakter olmalıdır").arg(policy.minimumPasswordLength));
        } else if (typed->first == current) {
            core::UyariGoster(messages::NewPasswordSameAsOld);
        } else {
            // Hash, flag and date change in one statement, so the flag is not cleared without the
            // new password being stored.
            firm.exec(QStringLiteral("UPDATE KULLAN SET SIFRE = :SIFRE, SIFREYENILE = 'H', SIFREDEGTAR = :TARIH WHERE KNO = :KNO"),
                      {{QStringLiteral("SIFRE"), core::hashPassword(typed->first)},
                       {QStringLiteral("TARIH"), firm.serverNow()},
                       {QStringLiteral("KNO"), code}});
            return true;
        }
    }
}

void FirmLogin::writeLists()
{
    // Only the lines are replaced; encoding and line break stay as read, so the files keep their
    // format.
    m_aliasFile.lines = m_aliases.lines();
    m_userFile.lines = m_users.lines();
    m_aliasFile.writeFile(workFile(m_session, AliasFile));
    m_userFile.writeFile(workFile(m_session, UserFile));
}

} // namespace vexa::shell
