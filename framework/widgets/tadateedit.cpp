#include "framework/widgets/tadateedit.h"

#include "framework/widgets/controlevent.h"
#include "platform/usererror.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace vexa::framework {

namespace {

const QString DateFormat = QStringLiteral("dd.MM.yyyy");

platform::UserError notADate(const QString &text)
{
    return platform::UserError(QStringLiteral("\"%1\" geçerli bir tarih değil").arg(text));
}

} // namespace

TaDateEdit::TaDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,10}")), this));
}

TaDateEdit::~TaDateEdit() = default;

QDate TaDateEdit::readDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("d.M.yyyy"), QStringLiteral("ddMMyyyy")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return QDate();
}

QDate TaDateEdit::date() const
{
    if (text().trimmed().isEmpty())
        return QDate();
    const QDate d = readDate(text());
    if (!d.isValid())
        throw notADate(text());
    return d;
}

void TaDateEdit::setDate(const QDate &date)
{
    m_date = date;
    setText(date.isValid() ? date.toString(DateFormat) : QString());
}

void TaDateEdit::acceptText()
{
    const QString typed = text();
    if (typed.trimmed().isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate d = readDate(typed);
    setDate(d.isValid() ? d : m_date);
    if (!d.isValid())
        throw notADate(typed);
}

void TaDateEdit::openCalendar()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::Box);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("Takvim"));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        QTextCharFormat weekend;
        weekend.setForeground(Qt::red);
        m_calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
        m_calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
        layout->addWidget(m_calendar);
        const auto pick = [this](const QDate &day) {
            m_popup->hide();
            setDate(day);
            setFocus();
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const QDate shown = readDate(text());
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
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
    runControlEvent([this] { acceptText(); });
}

} // namespace vexa::framework
