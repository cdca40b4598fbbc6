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

/// Whole actions of menu codes, a part of the application's registry: a
/// module that handles a code itself registers it here, and the dispatcher
/// runs it in place of an entry declared for the code (core::MenuEntries),
/// after the code's menu right. Codes are matched exactly.
class MenuActions
{
public:
    using Action = std::function<void(const MenuRequest &)>;

    void registerAction(const QString &code, Action action);
    bool hasAction(const QString &code) const;
    /// Runs the code's action; a code without one reaches core::notYetAvailable().
    void dispatch(const MenuRequest &request) const;

private:
    QHash<QString, Action> m_actions;
};

/// Shows a module's window through the window host: a tabbed child of the
/// main window while it stands, else a window of its own. The window frees
/// itself when closed.
void openModuleWindow(QWidget *window);

} // namespace vexa::shell
