/*
 * Closes the open child windows, resets the look, then runs the login dialog modally and reports
 * whether it was accepted. Without children the closing step and the flag are skipped.
 */
#include "shell/login/loginfrmac.h"

#include "core/messages/messageservice.h"
#include "platform/usererror.h"
#include "shell/login/tloginform.h"
#include "shell/mainwindow/selectskin.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace vexa::shell {

namespace {

void closeChildren(QMdiArea &children)
{
    // A copy of the list, so windows that go away while closing do not disturb the walk.
    const QList<QMdiSubWindow *> windows = children.subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (!(*it)->close())
            return;
}

} // namespace

bool LoginFrmAc(core::Session &session, QMdiArea *children, bool *lGenelCikis)
{
    if (children) {
        // Set back also when a window refuses: the login is shown all the same.
        struct Closing
        {
            bool *flag;
            ~Closing()
            {
                if (flag)
                    *flag = false;
            }
        } closing{lGenelCikis};
        if (lGenelCikis)
            *lGenelCikis = true;
        closeChildren(*children);
    }
    SelectSkin(session, 0);
    std::unique_ptr<TLoginForm> form;
    // Building the form reads the alias and user files, which throws UserError when one cannot be
    // read.
    try {
        form = std::make_unique<TLoginForm>(session, children ? children->window() : nullptr);
    } catch (const platform::UserError &e) {
        core::UyariGoster(e.text());
        return false;
    }
    return form->exec() == QDialog::Accepted;
}

} // namespace vexa::shell
