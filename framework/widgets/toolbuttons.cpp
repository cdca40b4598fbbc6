/*
 * Builds toolbars and their buttons with object names, so that each can be found by name later.
 */
#include "framework/widgets/toolbuttons.h"

#include <QApplication>
#include <QToolBar>
#include <QToolButton>

namespace vexa::framework {

QToolBar *newToolBar(QWidget *parent, const QString &name)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    // Set explicitly, since a child widget otherwise inherits its parent's palette.
    bar->setPalette(QApplication::palette(bar));
    bar->setAutoFillBackground(true);
    return bar;
}

QToolBar *newCaptionedToolBar(QWidget *parent, const QString &name)
{
    QToolBar *bar = newToolBar(parent, name);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    return bar;
}

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    // Taken over once: a button added as a widget does not follow later style changes of the bar,
    // so style the bar first.
    button->setToolButtonStyle(bar->toolButtonStyle());
    bar->addWidget(button);
    return button;
}

} // namespace vexa::framework
