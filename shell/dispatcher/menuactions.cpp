/*
 * Keeps one callable per menu code and runs it with the request it is given.
 */
#include "shell/dispatcher/menuactions.h"

#include "core/unavailable/notyetavailable.h"
#include "framework/forms/windowhost.h"

namespace vexa::shell {

void MenuActions::registerAction(const QString &code, Action action)
{
    // Registering a code again replaces its earlier action.
    m_actions.insert(code, std::move(action));
}

bool MenuActions::hasAction(const QString &code) const
{
    return m_actions.contains(code);
}

void MenuActions::dispatch(const MenuRequest &request) const
{
    const auto it = m_actions.constFind(request.code);
    // A missing code is no error for the caller: it is reported and dispatch() returns normally.
    if (it == m_actions.cend()) {
        core::notYetAvailable();
        return;
    }
    // A copy: the action may register actions itself.
    const Action action = it.value();
    action(request);
}

void openModuleWindow(QWidget *window)
{
    framework::openChildWindow(window);
}

} // namespace vexa::shell
