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
    // A glyph fits the column's 28 pixels; a caption widens the column, and
    // the column's buttons take its width.
    button->setFixedHeight(28);
    button->setMinimumWidth(28);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setEnabled(false);
    // Under the base's buttons, above the column's closing stretch.
    auto *column = static_cast<QBoxLayout *>(panel.layout());
    column->insertWidget(column->count() - 1, button);
    return button;
}

} // namespace vexa::framework
