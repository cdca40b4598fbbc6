#pragma once

#include "shell/desktop/desktophost.h"
#include "shell/dispatcher/menudispatcher.h"
#include "shell/startup/startupsequence.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QMdiArea;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class InfoPanel;
class SidePanel;

/// The main window: module windows open as tabbed children of its MDI area.
/// While it lives it is the window host (framework::openChildWindow), so
/// every form and preview opens as a tab, deleted when its tab closes.
///
/// Its timers: the message poll `Timer1` (the registered MessagePoll job),
/// the keep-alive `timerUniConn`, the hourly working date `TimerSaat` and
/// the one-shot re-login request `Timer_kisayolmenu`. The start-up sequence
/// stops and starts them (startupServices). While `lGenelCikis` is set (the
/// child windows are being closed, by the shutdown or the login) the poll and
/// the keep-alive skip their work.
///
/// Closing it asks "Programdan çıkmak istediğinize emin misiniz?" and closes
/// the module windows from the one furthest back; one that refuses keeps
/// the program open.
///
/// It hosts the session's tile desktop (DesktopWindow): the desktop runs
/// its tiles through the dispatcher, and a tile added from the side menu
/// redraws it.
class Tfmenu : public QMainWindow, public MenuWindow, public DesktopHost
{
    Q_OBJECT

public:
    static constexpr const char *ApplicationTitle = shell::ApplicationTitle;
    /// The delay of a requested re-login, so that the requesting click ends
    /// before the login closes the requesting window.
    static constexpr int NewLoginDelayMs = 300;
    static constexpr int WorkingDateIntervalMs = 3600000;

    explicit Tfmenu(core::Session &session, QWidget *parent = nullptr);
    ~Tfmenu() override;

    QMdiArea *mdiArea() const;
    InfoPanel *infoPanel() const;
    /// The side menu, the shortcut list and the quick-create list.
    SidePanel *sidePanel() const;

    /// The menu dispatcher: performs the action of menu code `cfn`
    /// (dispatchMenuCode), this window being the sending form. Throws
    /// platform::Abort for a code the menu does not know.
    void u4fprg(const QString &cfn) override;

    /// What FormShow runs: the start-up sequence of a new login, which calls
    /// endProgram when the program is to end.
    using StartupSequence = std::function<void(Tfmenu &)>;
    void setStartupSequence(StartupSequence sequence);
    /// What the window does for the start-up sequence: its timers, the
    /// login over its children, the skin, the version check, the side
    /// panel's hooks, the caption and the information panel.
    StartupServices startupServices();
    /// Ends the program with `exitCode`: the event loop quits, or, before it
    /// runs, the program's main routine finds the code in programEnd().
    void endProgram(int exitCode);
    std::optional<int> programEnd() const;


    /// The look (shell::SelectSkin): 1 the user's skin, else the default.
    void SelectSkin(int nSelect);
    bool lGenelCikis() const override;
    /// A new login (menu code "3503") in NewLoginDelayMs; the tile desktop
    /// asks so when the user picks another firm.
    void requestNewLogin() override;
    /// The side menu read again, under the search text in its box.
    void yanmenurefresh() override;

    void Timer1Timer();
    void timerUniConnTimer();
    void TimerSaatTimer();
    void Timer_kisayolmenuTimer();

    QWidget *senderForm() override { return this; }
    void closeProgram() override;
    /// The start-up sequence again; not yet available until one is set.
    void FormShow() override;
    /// Opens the program the user stored for tile `cApp` (MENUBTN.UYGULAMA):
    /// an executable file is started, without a shell and with no argument,
    /// any other file opens with the desktop's program for it; a failure
    /// warns "Dosya açılamıyor". Nothing when none is stored.
    void gnlApp(const QString &cApp) override;
    /// Opens a new daily cash report (form class "Tfsorgunkasa").
    void gunluk_kasa_rap() override;
    /// The forms of the tabs, but one that closed and is still going.
    QList<QWidget *> openWindows() override;
    /// Makes the tab of `window` the active one.
    void bringForward(QWidget *window) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
