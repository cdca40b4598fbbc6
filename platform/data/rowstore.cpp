/*
 * Stores a dataset's values by column, where a row is only an index shared by each column's value
 * list, its null list and the list of ids. Loading calls reset(), then startRow() and one add call
 * per column, with m_added as the cursor to the next column. Later edits go through insert(),
 * set() and erase(), which must keep all those lists the same length and in the same order.
 */
#include "platform/data/rowstore.h"

#include "platform/data/fieldvalue.h"
#include "platform/data/floattext.h"
#include "platform/db/civiltime.h"

namespace vexa::platform {

namespace {

// Decides which list of a column is in use: texts for these two types, blobs for Blob and words
// for the rest. Code that adds, inserts or erases must make the same choice, or the list in use
// falls out of step with the nulls.
bool holdsText(FieldType type)
{
    return type == FieldType::Text || type == FieldType::Memo;
}


} // namespace

void RowStore::reset(const std::vector<FieldType> &types)
{
    clear();
    // The columns are new after clear(), so none keeps values or arena text from an earlier
    // layout.
    m_columns.resize(types.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        m_columns[i].type = types[i];
}

void RowStore::clear()
{
    // Swapping with an empty temporary gives the memory back, where vector::clear() would keep the
    // capacity.
    std::vector<Column>().swap(m_columns);
    std::vector<quint64>().swap(m_ids);
    m_added = 0;
}

void RowStore::addNull()
{
    Column &c = nextColumn();
    if (holdsText(c.type))
        c.texts.push_back({});
    else if (c.type == FieldType::Blob)
        c.blobs.push_back(QByteArray());
    else
        c.words.push_back(0);
    // A null also took a filler slot in the value list above, so that one row index fits both
    // lists.
    c.nulls.push_back(true);
}

void RowStore::addValue(const QVariant &value)
{
    // Taken before addNull(), which moves m_added on. With five rows started and m_added at 2,
    // addNull() makes the slot and set(4, 2, value) fills it.
    const int column = int(m_added);
    addNull();
    set(count() - 1, column, value);
}

void RowStore::insert(int row, quint64 id)
{
    for (Column &c : m_columns) {
        if (holdsText(c.type))
            c.texts.insert(std::size_t(row), {});
        else if (c.type == FieldType::Blob)
            c.blobs.insert(std::size_t(row), QByteArray());
        else
            c.words.insert(std::size_t(row), 0);
        c.nulls.insert(std::size_t(row), true);
    }
    m_ids.insert(m_ids.begin() + row, id);
}

void RowStore::erase(int row)
{
    // Only the reference to a text goes; its characters stay in the column's arena until the
    // columns are dropped.
    for (Column &c : m_columns) {
        if (holdsText(c.type))
            c.texts.erase(std::size_t(row));
        else if (c.type == FieldType::Blob)
            c.blobs.erase(std::size_t(row));
        else
            c.words.erase(std::size_t(row));
        c.nulls.erase(std::size_t(row));
    }
    // Later rows move down by one index but keep their ids, so an id still finds its row where a
    // remembered index would not.
    m_ids.erase(m_ids.begin() + row);
}

QDateTime RowStore::dateTime(int row, int column) const
{
    if (isNull(row, column))
        return QDateTime();
    // The stored milliseconds are civil time, so reading them as UTC gives back the same date and
    // clock time with no zone shift.
    return QDateTime::fromMSecsSinceEpoch(integer(row, column), Qt::UTC);
}

QVariant RowStore::value(int row, int column) const
{
    if (isNull(row, column))
        return QVariant();
    switch (m_columns[std::size_t(column)].type) {
    case FieldType::Text:
    case FieldType::Memo:
        return text(row, column);
    case FieldType::Float:
        return real(row, column);
    case FieldType::Integer:
        return qlonglong(integer(row, column));
    case FieldType::DateTime:
        return dateTime(row, column);
    case FieldType::Boolean:
        return integer(row, column) != 0;
    case FieldType::Blob:
        return m_columns[std::size_t(column)].blobs[std::size_t(row)];
    }
    return QVariant();
}

QString RowStore::valueText(int row, int column) const
{
    if (isNull(row, column))
        return QString();
    const FieldType type = m_columns[std::size_t(column)].type;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return text(row, column);
    case FieldType::Float:
        return floatText(real(row, column));
    case FieldType::Integer:
        return fieldvalue::integerText(integer(row, column));
    case FieldType::DateTime:
        return fieldvalue::dateTimeText(integer(row, column));
    case FieldType::Boolean:
    case FieldType::Blob:
        break;
    }
    // Booleans and blobs take the general route through a QVariant; the other types have returned
    // above.
    return fieldvalue::text(value(row, column), type);
}

void RowStore::set(int row, int column, const QVariant &value)
{
    Column &c = m_columns[std::size_t(column)];
    const std::size_t r = std::size_t(row);
    // A date-time that is no date-time is no value either.
    const bool null = !value.isValid() || value.isNull()
        || (c.type == FieldType::DateTime && !value.toDateTime().isValid());
    // Flag and slot change together: a null also resets the slot to zero or empty, so no old value
    // stays behind the flag.
    c.nulls[r] = null;
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo:
        c.texts[r] = null ? TextArena::Ref() : c.arena.add(value.toString());
        return;
    case FieldType::Blob:
        c.blobs[r] = null ? QByteArray() : value.toByteArray();
        return;
    case FieldType::Float:
        // The bits are kept, not the number converted: 1.0 is stored as 0x3FF0000000000000, and
        // real() casts it back unchanged.
        c.words[r] = null ? 0 : std::bit_cast<quint64>(value.toDouble());
        return;
    case FieldType::Integer:
        // A negative number wraps and comes back whole: -1 is stored as 2^64 - 1, and integer()
        // casts it to -1 again.
        c.words[r] = null ? 0 : quint64(value.toLongLong());
        return;
    case FieldType::Boolean:
        c.words[r] = null ? 0 : quint64(value.toBool());
        return;
    case FieldType::DateTime:
        c.words[r] = null ? 0 : quint64(civil(value.toDateTime()).toMSecsSinceEpoch());
        return;
    }
}

} // namespace vexa::platform
