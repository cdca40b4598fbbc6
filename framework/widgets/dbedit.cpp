#include "framework/widgets/dbedit.h"

#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"
#include "platform/data/edittext.h"
#include "platform/data/field.h"
#include "platform/data/fieldvalue.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vexa::framework {

using platform::FieldType;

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
    const bool number = field && platform::fieldvalue::isNumber(field->type());
    setAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Both lay the text out anew, also when nothing changes.
    const int length = field && field->type() == FieldType::Text && field->size() > 0 ? field->size() : 32767;
    if (maxLength() != length)
        setMaxLength(length);
    QString text;
    if (field && !value.isNull()) {
        if (m_focused && !link().isReadOnly())
            text = platform::EditText::text(*field, value);
        else if (number && m_decimals >= 0)
            text = platform::DisplayFormatter::displayText(*field, value, numberFormat(m_decimals));
        else
            text = platform::DisplayFormatter::displayText(*field, value);
    }
    if (text != this->text())
        setText(text);
    m_dirty = false;
}

void DbEdit::storePending()
{
    // Written, the field's value shows (and the edit is clean); refused, the
    // text stays pending for correction.
    if (m_dirty)
        link().writeText(text());
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_dirty) {
        link().refresh();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    m_focused = true;
    if (!m_dirty)
        link().refresh();
    QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    // A context menu takes the focus only for a moment: the edit text stays.
    if (event->reason() != Qt::PopupFocusReason)
        m_focused = false;
    QLineEdit::focusOutEvent(event); // editingFinished writes what was typed
    if (!m_dirty)
        link().refresh();
}

void DbEdit::applyReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
}

} // namespace vexa::framework
