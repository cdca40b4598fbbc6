#pragma once

#include "framework/widgets/calendarpopup.h"

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace vexa::framework {

/// A date edit outside any dataset: "dd.MM.yyyy", or empty for no date.
/// On leaving it a text that is no date is refused: the warning "\"…\"
/// geçerli bir tarih değil" shows, and the text stays in the edit, which
/// keeps the focus, for correction.
/// F6 opens the calendar (CalendarPopup); the day picked there becomes the
/// date.
class TaDateEdit : public QLineEdit
{
public:
    explicit TaDateEdit(QWidget *parent = nullptr);
    ~TaDateEdit() override;

    /// The date of the text; invalid for an empty text. Throws UserError for
    /// a text that is no date.
    QDate date() const;
    /// Shows `date`; an invalid one empties the edit.
    void setDate(const QDate &date);

    /// The date of a text ("5.3.2024", "05.03.2024", "05032024"); invalid
    /// for any other text.
    static QDate readDate(const QString &text);

    void openCalendar();
    /// The calendar of the popup, once F6 has opened it.
    QCalendarWidget *calendar() const { return m_calendar.calendar(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CalendarPopup m_calendar;
};

} // namespace vexa::framework
