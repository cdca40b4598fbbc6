#include "framework/widgets/dbedit.h"

#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"
#include "platform/data/field.h"

namespace vexa::framework {

using platform::FieldType;

namespace {
bool isNumber(const platform::Field *field)
{
    return field && (field->type() == FieldType::Float || field->type() == FieldType::Integer);
}
} // namespace

DbEdit::DbEdit(QWidget *parent)
    : QLineEdit(parent)
    , DataControl(static_cast<QLineEdit &>(*this))
{
    connect(this, &QLineEdit::textEdited, this, [this] { m_dirty = true; });
    connect(this, &QLineEdit::editingFinished, this, [this] { storePending(); });
}

DbEdit::~DbEdit() = default;

void DbEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    link().refresh();
}

void DbEdit::showValue(const QVariant &value)
{
    const platform::Field *field = link().field();
    const bool number = isNumber(field);
    setAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    setMaxLength(field && field->type() == FieldType::Text && field->size() > 0 ? field->size() : 32767);
    QString text;
    if (field && !value.isNull()) {
        text = number && m_decimals >= 0 ? platform::DisplayFormatter::formatNumber(value.toDouble(),
                                                                                  numberFormat(m_decimals))
                                         : platform::DisplayFormatter::displayText(*field, value);
    }
    setText(text);
    m_dirty = false;
}

void DbEdit::storePending()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    const platform::Field *field = link().field();
    const bool asText = field && (field->type() == FieldType::Text || field->type() == FieldType::Memo);
    link().write(text().isEmpty() && !asText ? QVariant() : QVariant(text()));
}

void DbEdit::applyReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
}

} // namespace vexa::framework
