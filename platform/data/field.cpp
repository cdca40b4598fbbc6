/*
 * Holds a column's description and gives typed access to its value, which lives in the dataset.
 * String, number and date-time reads of the matching type go straight to the row store when
 * readsStore allows it, and through currentValue otherwise; reads as another type go through
 * converted, which can throw. Writes are handed to the dataset's assign.
 */
#include "platform/data/field.h"

#include "platform/data/dataset.h"
#include "platform/data/displayformatter.h"
#include "platform/data/edittext.h"
#include "platform/data/fieldvalue.h"
#include "platform/usererror.h"

namespace vexa::platform {

// A size is kept for Text alone, with a negative one taken as 0. The whole-number flag starts from
// type and name, as no key is known yet.
Field::Field(Dataset &dataset, int index, const QString &name, FieldType type, int size)
    : m_dataset(&dataset)
    , m_index(index)
    , m_name(name)
    , m_type(type)
    , m_size(type == FieldType::Text ? qMax(0, size) : 0)
    , m_wholeNumber(DisplayFormatter::isWholeNumber(type, name, false))
{
}

void Field::setKey(bool key)
{
    m_key = key;
    // The flag depends on the key, so it is worked out again here: a Float field named "KOD"
    // counts as a whole number only while it is a key.
    m_wholeNumber = DisplayFormatter::isWholeNumber(m_type, m_name, key);
}

void Field::setLabel(const QString &label)
{
    // The member is set before the dataset is told, so that whoever reads the field during the
    // notice finds the new value.
    m_label = label;
    m_dataset->notifyLayout();
}

void Field::setVisible(bool visible)
{
    m_visible = visible;
    m_dataset->notifyLayout();
}

void Field::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    m_dataset->notifyLayout();
}

void Field::setEditFormat(const QString &format)
{
    m_editFormat = format;
    m_dataset->notifyLayout();
}

QVariant Field::value() const
{
    return m_dataset->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataset->storedValue(m_index);
}

bool Field::isNull() const
{
    const Dataset &ds = *m_dataset;
    // Asks the store for the null mark directly, without building a QVariant.
    if (ds.readsStore(m_index))
        return ds.m_rows.isNull(ds.m_cursor, m_index);
    return ds.currentValue(m_index).isNull();
}

// Throws UserError with the field's label and present text when the value cannot be converted.
QVariant Field::converted(FieldType type) const
{
    const std::optional<QVariant> result = fieldvalue::convert(m_dataset->currentValue(m_index), type);
    if (!result)
        throw UserError(QStringLiteral("%1 alanının değeri \"%2\" dönüştürülemiyor").arg(label(), asString()));
    return *result;
}

// The getters of a field's own type read the row store in place: a walk
// over a large dataset copies nothing it does not return.

QString Field::asString() const
{
    const Dataset &ds = *m_dataset;
    if (fieldvalue::isText(m_type) && ds.readsStore(m_index))
        return ds.m_rows.text(ds.m_cursor, m_index);
    return fieldvalue::text(ds.currentValue(m_index), m_type);
}

// Follows the edit format, unlike asString, which gives the plain text.
QString Field::text() const
{
    return EditText::text(*this, m_dataset->currentValue(m_index));
}

double Field::asFloat() const
{
    if (m_type == FieldType::Float) {
        const Dataset &ds = *m_dataset;
        return ds.readsStore(m_index) ? ds.m_rows.real(ds.m_cursor, m_index) : ds.currentValue(m_index).toDouble();
    }
    return converted(FieldType::Float).toDouble();
}

qint64 Field::asInteger() const
{
    if (m_type == FieldType::Integer) {
        const Dataset &ds = *m_dataset;
        return ds.readsStore(m_index) ? ds.m_rows.integer(ds.m_cursor, m_index) : ds.currentValue(m_index).toLongLong();
    }
    return converted(FieldType::Integer).toLongLong();
}

QDateTime Field::asDateTime() const
{
    if (m_type == FieldType::DateTime) {
        const Dataset &ds = *m_dataset;
        return ds.readsStore(m_index) ? ds.m_rows.dateTime(ds.m_cursor, m_index) : ds.currentValue(m_index).toDateTime();
    }
    return converted(FieldType::DateTime).toDateTime();
}

bool Field::asBoolean() const
{
    if (m_type == FieldType::Boolean)
        return m_dataset->currentValue(m_index).toBool();
    return converted(FieldType::Boolean).toBool();
}

void Field::setValue(const QVariant &value)
{
    m_dataset->assign(*this, value);
}

void Field::setText(const QString &text)
{
    // The text is parsed first, so a refused one throws before assign is reached.
    setValue(EditText::value(*this, text));
}

} // namespace vexa::platform
