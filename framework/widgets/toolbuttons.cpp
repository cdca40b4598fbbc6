#include "framework/widgets/toolbuttons.h"

#include <QToolBar>
#include <QToolButton>

namespace vexa::framework {

QToolButton *addToolButton(QToolBar *bar, const QString &name, const QString &text, const QIcon &icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(icon);
    button->setToolButtonStyle(bar->toolButtonStyle());
    bar->addWidget(button);
    return button;
}

} // namespace vexa::framework
