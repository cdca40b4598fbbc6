#pragma once

#include "shell/dispatcher/menudispatcher.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QMdiArea;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The main window: module windows open as tabbed children of its MDI area.
/// While it lives it is the window host (framework::openChildWindow), so
/// every form and preview opens as a tab, deleted when its tab closes.
/// Closing it asks "Programdan çıkmak istediğinize emin misiniz?" and closes
/// the module windows first; one that refuses keeps the program open.
class Tfmenu : public QMainWindow, public MenuWindow
{
    Q_OBJECT

public:
    static constexpr const char *ApplicationTitle = "Vexa Bilgi Yönetim Sistemleri";
    static constexpr int KeepAliveMinutes = 5;

    explicit Tfmenu(core::Session &session, QWidget *parent = nullptr);
    ~Tfmenu() override;

    QMdiArea *mdiArea() const;

    /// The menu dispatcher: performs the action of menu code `cfn`
    /// (dispatchMenuCode), this window being the sending form. Throws
    /// platform::Abort for a code the menu does not know.
    void u4fprg(const QString &cfn);

    /// What FormShow runs: the start-up sequence of a new login.
    using StartupSequence = std::function<void(Tfmenu &)>;
    void setStartupSequence(StartupSequence sequence);

    QWidget *senderForm() override { return this; }
    void closeProgram() override;
    /// The start-up sequence again; not yet available until one is set.
    void FormShow() override;
    /// Opens the program the user stored for tile `cApp` (MENUBTN.UYGULAMA);
    /// nothing when none is stored.
    void gnlApp(const QString &cApp) override;
    /// Opens a new daily cash report (form class "Tfsorgunkasa").
    void gunluk_kasa_rap() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::shell
