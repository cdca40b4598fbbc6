/*
 * Builds a base form's toolbar and its buttons; the form is the parent of the bar and of the
 * actions too.
 */
#include "framework/forms/formtoolbar.h"

#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <algorithm>

namespace vexa::framework {

QToolBar *newFormToolBar(QWidget *form, int height)
{
    auto *bar = new QToolBar(form);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    QPalette standard = QApplication::palette(bar);
    // Marks each role as explicitly set; an unset one would be taken from the form's palette.
    standard.setResolveMask(~QPalette::ResolveMask(0));
    bar->setPalette(standard);
    bar->setAutoFillBackground(true);
    bar->setFixedHeight(height);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return bar;
}

QAction *addFormButton(QToolBar *bar, const core::Session &session, const char *name, const QString &caption, int image,
                       const QSize &size, QAction *before)
{
    auto *action = new QAction(session.slot<Skin>().icon24(image), caption, bar->parent());
    action->setObjectName(QLatin1String(name));
    // Set explicitly because QAction strips the "&" from an icon text it derives from the caption.
    action->setIconText(caption);
    bar->insertAction(before, action);
    // The bar makes the button when the action is inserted, so it can be looked up only now.
    QWidget *button = bar->widgetForAction(action);
    button->setObjectName(QLatin1String(name));
    // A caption wider than the design's button would run into its neighbours'.
    button->setFixedSize(std::max(size.width(), button->sizeHint().width()), size.height());
    return action;
}

} // namespace vexa::framework
