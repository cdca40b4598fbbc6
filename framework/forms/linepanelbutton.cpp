#include "framework/forms/linepanelbutton.h"

#include <QBoxLayout>
#include <QToolButton>

namespace vexa::framework {

QToolButton *addLinePanelButton(QWidget &panel, const QString &name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(&panel);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(28, 28);
    button->setEnabled(false);
    // Under the base's buttons, above the column's closing stretch.
    auto *column = static_cast<QBoxLayout *>(panel.layout());
    column->insertWidget(column->count() - 1, button);
    return button;
}

} // namespace vexa::framework
