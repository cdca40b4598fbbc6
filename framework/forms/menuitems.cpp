/*
 * Adds an item to a form's menu, with its shortcut and a handler run through runControlEvent.
 */
#include "framework/forms/menuitems.h"

#include "framework/widgets/controlevent.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vexa::framework {

QAction *addMenuItem(QWidget &form, QMenu &menu, const QString &caption, const QString &objectName,
                     const QKeySequence &key, std::function<void()> handler, ItemKey where)
{
    QAction *action = menu.addAction(caption);
    action->setObjectName(objectName);
    action->setShortcut(key);
    if (where == ItemKey::InForm) {
        // This context works only through a widget that holds the action, so the form gets it as
        // well as the menu.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form.addAction(action);
    }
    // With the form as context object, the connection ends when the form is destroyed.
    if (handler)
        QObject::connect(action, &QAction::triggered, &form,
                         [handler = std::move(handler)] { runControlEvent(handler); });
    return action;
}

} // namespace vexa::framework
