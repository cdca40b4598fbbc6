/*
 * Edits a text field over several lines, writing it when the focus leaves, and only if the user
 * changed it.
 */
#include "framework/widgets/dbmemo.h"

namespace vexa::framework {

DbMemo::DbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , DataControl(static_cast<QPlainTextEdit &>(*this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_dirty = true;
    });
}

DbMemo::~DbMemo() = default;

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    // QPlainTextEdit has no editingFinished signal, so losing the focus stands in for it.
    storePending();
    QPlainTextEdit::focusOutEvent(event);
}

void DbMemo::showValue(const QVariant &value)
{
    // setPlainText emits textChanged, which would otherwise mark the shown value as an edit.
    m_showing = true;
    setPlainText(value.toString());
    m_showing = false;
    m_dirty = false;
}

void DbMemo::storePending()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    link().write(toPlainText());
}

void DbMemo::applyReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
}

} // namespace vexa::framework
