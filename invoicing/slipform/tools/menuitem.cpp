/*
 * Builds pop-up menu items whose shortcut also belongs to the form, and titles a window from the
 * menu table.
 */
#include "invoicing/slipform/tools/menuitem.h"

#include "core/session/session.h"
#include "framework/forms/tfmastdet2.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/query.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace vexa::invoicing {

QAction *addMenuItem(framework::Tfmastdet2 &form, const QString &caption, const QString &objectName,
                     const QKeySequence &key, std::function<void()> handler)
{
    QAction *action = form.PpMenuMD->addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is a widget and its children, so the action must belong to the form
    // too for the key to work while a field has the focus.
    form.addAction(action);
    // An empty handler is left unconnected. The form is the connection's context, so the handler
    // is dropped with the form.
    if (handler)
        QObject::connect(action, &QAction::triggered, &form,
                         [handler = std::move(handler)] { framework::runControlEvent(handler); });
    return action;
}

void titleFromMenu(QWidget &window, core::Session &session, const QString &menuCode)
{
    platform::Query caption(session.DBConn, u"SELECT MENU_ADI FROM YMENUSYS WHERE MENU_SIRA = :MENU_SIRA"_s);
    caption.exec({{u"MENU_SIRA"_s, menuCode}});
    if (caption.next() && !caption.value(0).toString().isEmpty())
        window.setWindowTitle(caption.value(0).toString());
}

} // namespace vexa::invoicing
