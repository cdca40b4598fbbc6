/*
 * Adds a character filter and an F6 calendar to the text edit; a picked day goes straight to the
 * field through the link, not through the text.
 */
#include "framework/widgets/dbdateedit.h"

#include "platform/data/field.h"
#include "platform/db/civiltime.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace vexa::framework {

DbDateEdit::DbDateEdit(QWidget *parent)
    : DbEdit(parent)
    , m_calendar(*this, [this](const QDate &day) { pick(day); })
{
    // Limits characters and length only; 19 fits "05.03.2026 14:30:00".
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.: ]{0,19}")), this));
}

DbDateEdit::~DbDateEdit() = default;

void DbDateEdit::openCalendar()
{
    const platform::Field *field = link().field();
    m_calendar.open(field && !field->isNull() ? field->asDateTime().date() : QDate());
}

void DbDateEdit::pick(const QDate &day)
{
    const platform::Field *field = link().field();
    // A field at 14:30 keeps 14:30 on the new day; a null one gets midnight.
    const QTime time = field && !field->isNull() ? field->asDateTime().time() : QTime(0, 0);
    link().write(platform::civilDateTime(day, time));
}

void DbDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        if (!link().isReadOnly())
            openCalendar();
        // F6 is used up even when read-only.
        return;
    }
    DbEdit::keyPressEvent(event);
}

} // namespace vexa::framework
