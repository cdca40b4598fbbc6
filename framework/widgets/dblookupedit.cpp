#include "framework/widgets/dblookupedit.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

namespace vexa::framework {

DbLookupEdit::DbLookupEdit(QWidget *parent)
    : DbEdit(parent)
    , m_lookup(new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this))
{
    addAction(m_lookup, QLineEdit::TrailingPosition);
    connect(m_lookup, &QAction::triggered, this, &DbLookupEdit::lookupRequested);
}

DbLookupEdit::~DbLookupEdit() = default;

void DbLookupEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && m_lookup->isVisible()) {
        Q_EMIT lookupRequested();
        return;
    }
    DbEdit::keyPressEvent(event);
}

void DbLookupEdit::applyReadOnly(bool readOnly)
{
    DbEdit::applyReadOnly(readOnly);
    m_lookup->setVisible(!readOnly);
}

} // namespace vexa::framework
