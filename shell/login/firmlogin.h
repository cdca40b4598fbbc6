#pragma once

#include "shell/login/firmaliases.h"
#include "shell/login/loginpolicy.h"
#include "shell/login/textlines.h"
#include "shell/login/usercodes.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// The entry of the login dialog that a refused attempt leaves the focus in.
enum class LoginField { Firm, User, Password };

/// How an attempt ended: logged in, or refused (the user has been told
/// why, or cancelled the alias dialog) with the focus on one entry.
struct LoginAttempt
{
    bool loggedIn = false;
    LoginField focus = LoginField::Password;
    /// The password entry is emptied.
    bool clearPassword = false;
};

/// The login to a firm, without its window: the firm aliases of firma.txt
/// and the user codes of users.txt in the session's work folder, and the
/// attempt that connects to the alias's database, checks the server's
/// version and the user, and only then moves the session to the firm. A
/// refused attempt leaves the session as it was: its connection, user and
/// firm. Messages go through the message service.
class FirmLogin
{
public:
    static constexpr const char *AliasFile = "firma.txt";
    static constexpr const char *UserFile = "users.txt";
    /// Unknown user, wrong password or locked user: the answer comes this
    /// long after the user check began, however long the check took, and
    /// twice as long after each further such refusal in a row in this
    /// login (up to the policy's longest wait). The wait grows with this
    /// dialog's refusals, not with the user's count in the firm, so that it
    /// tells an unknown code from a known one no more than the text does.
    static constexpr std::chrono::milliseconds CredentialsDelay{1000};

    using Pause = std::function<void(std::chrono::milliseconds)>;
    /// The alias dialog: asked with an alias no line names (server
    /// "127.0.0.1", no database); answers the alias completed, or none when
    /// the user cancelled.
    using AliasQuestion = std::function<std::optional<FirmAlias>(const FirmAlias &proposal)>;
    /// Asked of a user whose password is to be renewed (KULLAN.SIFREYENILE
    /// "E"): the new password and its repetition, or none when the user
    /// cancelled.
    using NewPasswordQuestion = std::function<std::optional<std::pair<QString, QString>>()>;

    /// Reads both files from the session's work folder (GenelYol); a
    /// missing file is an empty list. `pause` waits out the refusal of
    /// unknown users and wrong passwords (by default the thread sleeps).
    /// Throws UserError when a file exists but cannot be read.
    explicit FirmLogin(core::Session &session, Pause pause = {});
    ~FirmLogin();

    /// Reads both files again, after another window (the firm creation)
    /// has written them.
    void readLists();

    void setAliasQuestion(AliasQuestion question) { m_aliasQuestion = std::move(question); }
    void setNewPasswordQuestion(NewPasswordQuestion question) { m_newPasswordQuestion = std::move(question); }

    /// The aliases the list offers, in the file's order.
    QStringList visibleAliases() const { return m_aliases.visibleAliases(); }
    /// The user codes, the last used first.
    const QStringList &userCodes() const { return m_users.lines(); }

    /// One press of "Oturum Aç" with what the entries hold. A user whose
    /// password is to be renewed logs in only with a new one, asked until it
    /// is given twice alike, as long as the policy's minimum and other than
    /// the password it replaces; without an answer the attempt is refused
    /// and the old password stays.
    LoginAttempt logIn(const QString &alias, const QString &userCode, const QString &password);

private:
    void writeLists();
    bool renewPassword(platform::Database &firm, const QString &code, const QString &current,
                       const LoginPolicy &policy);
    /// The wait after the refusals in a row so far.
    std::chrono::milliseconds credentialsDelay(const LoginPolicy &policy) const;

    core::Session &m_session;
    Pause m_pause;
    AliasQuestion m_aliasQuestion;
    NewPasswordQuestion m_newPasswordQuestion;
    TextLines m_aliasFile;
    TextLines m_userFile;
    FirmAliasList m_aliases;
    UserCodeList m_users;
    /// Refused passwords in a row in this login, on any firm and user code.
    int m_refusedInARow = 0;
};

} // namespace vexa::shell
