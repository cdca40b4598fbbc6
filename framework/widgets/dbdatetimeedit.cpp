/*
 * Shows a date-time field in a spin-style edit and writes it back when editing finishes. The
 * m_showing flag keeps changes made by showValue from counting as the user's, and m_dirty lets
 * storePending write only real edits.
 */
#include "framework/widgets/dbdatetimeedit.h"

#include "platform/db/civiltime.h"

namespace vexa::framework {

DbDateTimeEdit::DbDateTimeEdit(QWidget *parent)
    : QDateTimeEdit(parent)
    , DataControl(static_cast<QDateTimeEdit &>(*this))
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    // The fields' date-times are civil; the edit shows them as they are.
    setTimeSpec(Qt::UTC);
    // The minimum stands for null and shows as blank.
    setMinimumDateTime(platform::civilDateTime(QDate(1899, 12, 30)));
    // A space, since an empty text would turn the special value off.
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_showing)
            m_dirty = true;
    });
    connect(this, &QDateTimeEdit::editingFinished, this, [this] { storePending(); });
}

DbDateTimeEdit::~DbDateTimeEdit() = default;

void DbDateTimeEdit::showValue(const QVariant &value)
{
    m_showing = true;
    const QDateTime shown = platform::civil(value.toDateTime());
    setDateTime(shown.isValid() ? shown : minimumDateTime());
    m_showing = false;
    m_dirty = false;
}

void DbDateTimeEdit::storePending()
{
    if (!m_dirty)
        return;
    // Cleared first, so a second call during the write does nothing.
    m_dirty = false;
    // The minimum, 30.12.1899 00:00, goes back as null, the reverse of showValue.
    link().write(dateTime() == minimumDateTime() ? QVariant() : QVariant(dateTime()));
}

void DbDateTimeEdit::applyReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
}

} // namespace vexa::framework
