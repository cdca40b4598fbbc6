#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// What a menu entry's action is given: the session, the menu code and the
/// form that sent it (the main window).
struct MenuRequest
{
    core::Session &session;
    QString code;
    QWidget *senderForm = nullptr;
};

/// The menu's actions by menu code, a part of the application's registry:
/// each module registers the actions of its menu codes at start-up, and the
/// dispatcher runs the one a code names. Codes are matched exactly.
class MenuActions
{
public:
    using Action = std::function<void(const MenuRequest &)>;

    void registerAction(const QString &code, Action action);
    bool hasAction(const QString &code) const;
    /// Runs the code's action; a code without one reaches notYetAvailable().
    void dispatch(const MenuRequest &request) const;

private:
    QHash<QString, Action> m_actions;
};

/// The one answer of a menu entry whose subsystem is not built yet: the
/// warning "Bu bölüm henüz kullanılamıyor".
void notYetAvailable();

/// Shows a module's window through the window host: a tabbed child of the
/// main window while it stands, else a window of its own. The window frees
/// itself when closed.
void openModuleWindow(QWidget *window);

} // namespace vexa::shell
