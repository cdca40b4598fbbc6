/*
 * Leads the button and F6 into one action, whose trigger emits lookupRequested for the owner to
 * answer.
 */
#include "framework/widgets/dblookupedit.h"

#include "framework/widgets/editbutton.h"

#include <QAction>
#include <QKeyEvent>

namespace vexa::framework {

DbLookupEdit::DbLookupEdit(QWidget *parent)
    : DbEdit(parent)
    , m_lookup(new QAction(this))
    , m_button(new EditButton(*this))
{
    connect(m_button, &QToolButton::clicked, m_lookup, &QAction::trigger);
    connect(m_lookup, &QAction::triggered, this, &DbLookupEdit::lookupRequested);
}

DbLookupEdit::~DbLookupEdit() = default;

void DbLookupEdit::keyPressEvent(QKeyEvent *event)
{
    // The action's visibility doubles as the writable state set by applyReadOnly; when hidden, F6
    // goes on to DbEdit.
    if (event->key() == Qt::Key_F6 && m_lookup->isVisible()) {
        m_lookup->trigger();
        return;
    }
    DbEdit::keyPressEvent(event);
}

void DbLookupEdit::applyReadOnly(bool readOnly)
{
    DbEdit::applyReadOnly(readOnly);
    m_lookup->setVisible(!readOnly);
    m_button->setVisible(!readOnly);
}

} // namespace vexa::framework
