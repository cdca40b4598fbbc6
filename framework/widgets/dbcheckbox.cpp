/*
 * Ties a check box to a field in both directions, with the field's type choosing the mapping each
 * way. A click writes through the link; showValue turns the field's value back into a tick. The
 * two switches must stay in step, or a written value would show differently.
 */
#include "framework/widgets/dbcheckbox.h"

#include "platform/data/field.h"

namespace vexa::framework {

using platform::FieldType;

DbCheckBox::DbCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , DataControl(static_cast<QCheckBox &>(*this))
{
    // The clicked signal comes from the user alone; setChecked in showValue does not emit it, so
    // showing a value writes nothing back.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        const platform::Field *field = link().field();
        if (!field)
            return;
        switch (field->type()) {
        case FieldType::Boolean:
            link().write(checked);
            break;
        case FieldType::Integer:
        case FieldType::Float:
            link().write(qlonglong(checked ? 1 : 0));
            break;
        default:
            link().write(checked ? m_checked : m_unchecked);
            break;
        }
    });
}

DbCheckBox::~DbCheckBox() = default;

void DbCheckBox::setValues(const QString &checked, const QString &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    // The tick of a text field depends on m_checked, so it is worked out again.
    link().refresh();
}

void DbCheckBox::showValue(const QVariant &value)
{
    const platform::Field *field = link().field();
    bool checked = false;
    if (field && !value.isNull()) {
        switch (field->type()) {
        case FieldType::Boolean:
            checked = value.toBool();
            break;
        case FieldType::Integer:
        case FieldType::Float:
            checked = value.toDouble() != 0;
            break;
        default:
            checked = value.toString() == m_checked;
            break;
        }
    }
    setChecked(checked);
}

void DbCheckBox::applyReadOnly(bool readOnly)
{
    // QCheckBox has no read-only mode, so it is disabled instead.
    setEnabled(!readOnly);
}

} // namespace vexa::framework
