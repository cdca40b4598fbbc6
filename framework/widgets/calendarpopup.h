#pragma once

#include <QDate>
#include <functional>

class QCalendarWidget;
class QFrame;
class QWidget;

namespace vexa::framework {

/// The calendar a date edit opens under itself (F6): weeks from Monday,
/// Saturday and Sunday marked as the weekend. The day clicked or chosen
/// with Enter closes it, goes to `picked` and the focus returns to the edit.
class CalendarPopup
{
public:
    using Picked = std::function<void(const QDate &)>;

    CalendarPopup(QWidget &edit, Picked picked);

    /// Opens it on `shown`, today for an invalid date.
    void open(const QDate &shown);
    /// The calendar, once it has been opened.
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QWidget &m_edit;
    Picked m_picked;
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace vexa::framework
