/*
 * Keeps a date as the text of a line edit. The validator limits only the characters and the
 * length, so a half-typed date can stand there; whether it is a date is settled on leaving, when
 * the text is read and written back in full form.
 */
#include "framework/widgets/tadateedit.h"

#include "framework/widgets/controlevent.h"
#include "platform/data/edittext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace vexa::framework {

TaDateEdit::TaDateEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_calendar(*this, [this](const QDate &day) { setDate(day); })
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
}

TaDateEdit::~TaDateEdit() = default;

QDate TaDateEdit::readDate(const QString &text)
{
    const std::optional<QDateTime> typed = platform::EditText::dateTime(text);
    return typed ? typed->date() : QDate();
}

QDate TaDateEdit::date() const
{
    return platform::EditText::typedDateTime(text()).date();
}

void TaDateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

void TaDateEdit::openCalendar()
{
    // readDate() gives an invalid date where date() would throw, so F6 works on a half-typed text
    // too.
    m_calendar.open(readDate(text()));
}

void TaDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TaDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving for the calendar, a message box or another program is no exit.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // date() throws before setDate() can replace the text, which is why a refused text stays as
    // typed.
    if (!runControlEvent([this] { setDate(date()); }))
        focusAfterMessage(*this);
}

} // namespace vexa::framework
