#include "shell/login/loginfrmac.h"

#include "core/messages/messageservice.h"
#include "platform/usererror.h"
#include "shell/login/tloginform.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace vexa::shell {

bool LoginFrmAc(core::Session &session, QMdiArea *children)
{
    if (children) {
        const QList<QMdiSubWindow *> windows = children->subWindowList(QMdiArea::CreationOrder);
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            if (!(*it)->close())
                break;
    }
    std::unique_ptr<TLoginForm> form;
    try {
        form = std::make_unique<TLoginForm>(session, children ? children->window() : nullptr);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return false;
    }
    return form->exec() == QDialog::Accepted;
}

} // namespace vexa::shell
