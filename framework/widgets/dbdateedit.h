#pragma once

#include "framework/widgets/calendarpopup.h"
#include "framework/widgets/dbedit.h"

class QCalendarWidget;

namespace vexa::framework {

/// The data-aware date edit: a DbEdit on a date-time field, typed as text
/// ("05.03.2026", "5.3.2026", "05032026", a time after a space) and read by
/// EditText, so a day the calendar lacks ("31.02.2026") is refused with
/// "\"31.02.2026\" geçerli bir tarih değil", never moved to another day: the
/// text stays, with the focus, for correction and the field keeps its
/// value. F6 on a writable edit opens the calendar (CalendarPopup); the day
/// picked is written with the time the field had.
class DbDateEdit : public DbEdit
{
public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    ~DbDateEdit() override;

    void openCalendar();
    /// The calendar of the popup, once F6 has opened it.
    QCalendarWidget *calendar() const { return m_calendar.calendar(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(const QDate &day);

    CalendarPopup m_calendar;
};

} // namespace vexa::framework
