/*
 * Shows a month calendar in a popup frame under an edit and passes the chosen day to a callback.
 * The frame is built on the first open, as a child of the edit that is freed with it, and reused
 * afterwards.
 */
#include "framework/widgets/calendarpopup.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace vexa::framework {

CalendarPopup::CalendarPopup(QWidget &edit, Picked picked)
    : m_edit(edit)
    , m_picked(std::move(picked))
{
}

void CalendarPopup::open(const QDate &shown)
{
    if (!m_popup) {
        m_popup = new QFrame(&m_edit, Qt::Popup);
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
            // A Qt::Popup window grabs the input, so it goes before the callback runs and the edit
            // takes the focus.
            m_popup->hide();
            m_picked(day);
            m_edit.setFocus();
        };
        QObject::connect(m_calendar, &QCalendarWidget::clicked, &m_edit, pick);
        QObject::connect(m_calendar, &QCalendarWidget::activated, &m_edit, pick);
    }
    // Selecting a date in code emits neither clicked nor activated, so opening never picks a day.
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    m_popup->move(m_edit.mapToGlobal(m_edit.rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

} // namespace vexa::framework
