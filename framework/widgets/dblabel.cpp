/*
 * Shows a field as formatted text, empty for null or without a field.
 */
#include "framework/widgets/dblabel.h"

#include "platform/data/displayformatter.h"

namespace vexa::framework {

DbLabel::DbLabel(QWidget *parent)
    : QLabel(parent)
    , DataControl(static_cast<QLabel &>(*this))
{
    setAutoFillBackground(true);
    // Read-only from the start; applyReadOnly has nothing to do, as a label takes no input.
    link().setReadOnly(true);
}

DbLabel::~DbLabel() = default;

void DbLabel::showValue(const QVariant &value)
{
    const platform::Field *field = link().field();
    setText(field && !value.isNull() ? platform::DisplayFormatter::displayText(*field, value) : QString());
}

void DbLabel::applyReadOnly(bool) {}

} // namespace vexa::framework
