#include "shell/dispatcher/menuactions.h"

#include "core/messages/messageservice.h"
#include "shell/mainwindow/tfmenu.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vexa::shell {

void MenuActions::registerAction(const QString &code, Action action)
{
    m_actions.insert(code, std::move(action));
}

bool MenuActions::hasAction(const QString &code) const
{
    return m_actions.contains(code);
}

void MenuActions::dispatch(const MenuRequest &request) const
{
    const auto it = m_actions.constFind(request.code);
    if (it == m_actions.cend()) {
        notYetAvailable();
        return;
    }
    // A copy: the action may register actions itself.
    const Action action = it.value();
    action(request);
}

void notYetAvailable()
{
    core::UyariGoster(QStringLiteral("Bu bölüm henüz kullanılamıyor"));
}

void openModuleWindow(const MenuRequest &request, QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *main = qobject_cast<Tfmenu *>(request.senderForm)) {
        main->mdiArea()->addSubWindow(window)->show();
        return;
    }
    window->show();
}

} // namespace vexa::shell
