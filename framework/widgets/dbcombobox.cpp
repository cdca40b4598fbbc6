/*
 * Writes the stored value behind the item the user picks, and selects the item whose stored value
 * matches the field.
 */
#include "framework/widgets/dbcombobox.h"

namespace vexa::framework {

DbComboBox::DbComboBox(QWidget *parent)
    : QComboBox(parent)
    , DataControl(static_cast<QComboBox &>(*this))
{
    connect(this, &QComboBox::activated, this, [this](int index) { link().write(itemData(index)); });
}

DbComboBox::~DbComboBox() = default;

void DbComboBox::setItems(const QStringList &texts, const QStringList &values)
{
    clear();
    for (qsizetype i = 0; i < std::min(texts.size(), values.size()); ++i)
        addItem(texts[i], values[i]);
    // Filling an empty combo box selects its first item, so the field's own value is shown again.
    link().refresh();
}

void DbComboBox::showValue(const QVariant &value)
{
    setCurrentIndex(value.isNull() ? -1 : findData(value.toString()));
}

void DbComboBox::applyReadOnly(bool readOnly)
{
    setEnabled(!readOnly);
}

} // namespace vexa::framework
