#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The program's name: the application's title and the end of the main
/// window's caption.
inline constexpr char ApplicationTitle[] = "Vexa Bilgi Yönetim Sistemleri";

/// What the information panel of the main window shows once a user works.
struct InformationTexts
{
    QString lbl_prgadi;
    QString lbl_surum;
    /// The support partner's address, also on the third tile.
    QString cDestek;
    QString lblInternetLink;
    QString lbl_kullanici;
    QString lbl_firma;
};

/// What the start-up sequence asks of the main window; the window gives its
/// own (Tfmenu::startupServices), tests record the calls. An empty function
/// does nothing (a `versionCheck` left empty lets the start go on).
struct StartupServices
{
    /// Stops the message poll, the keep-alive, the hourly working date and
    /// the re-login request.
    std::function<void()> stopTimers;
    /// The login dialog (LoginFrmAc); afterwards the session's user tells
    /// whether anyone works.
    std::function<void()> login;
    /// Starts the hourly refresh of the working date, once a user works.
    std::function<void()> startClock;
    std::function<void(int nSelect)> selectSkin;
    std::function<bool()> versionCheck;
    /// The side menu for `search` (empty: the whole menu) and the
    /// quick-create list.
    std::function<void(const QString &search)> yanmenurefresh;
    std::function<void()> ppYeniDoldur;
    std::function<void(const QString &caption)> setCaption;
    /// The message poll on or off, every `intervalMs`.
    std::function<void(bool enabled, int intervalMs)> setMessagePoll;
    std::function<void(int intervalMs)> startKeepAlive;
    std::function<void(const InformationTexts &texts)> showInformation;
};

/// Where the program keeps what it writes and what it reads at start.
struct StartupPlaces
{
    /// The user's data folder: the system and work folders, the demo firm.
    QString dataFolder;
    QString systemDefinitionFile;
};

/// The program's start-up, at its start and again for every change of user
/// or firm: a batch switch as the first of `arguments` (those after the
/// program's name) makes the folders and runs its job, every message and
/// failure written to the standard error, and ends the program; otherwise
/// the folders; the first alias file and the demo
/// firm; the login, after which no user ends the program (at a repeated
/// start the previous user stays); the session settings, icon sets and
/// skin; the version check; the active period, the user's leftover locks,
/// the colours and the side menu; the mail folder; the caption; the
/// message poll when MESAJ is "E"; the keep-alive; the quick-create list;
/// the modules' start-up jobs (StartupJobs); the information panel.
///
/// Answers the exit code when the program is to end, none when a user
/// works. Never throws: a failure has been shown to the user in one message
/// box ("Program başlatılamadı" and why) and ends the program with 1.
std::optional<int> runStartup(core::Session &session, const StartupServices &services, const StartupPlaces &places,
                              const QStringList &arguments);

} // namespace vexa::shell
