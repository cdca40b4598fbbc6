#pragma once

#include "platform/data/chunkedvector.h"
#include "platform/data/fieldtype.h"
#include "platform/data/textarena.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <bit>
#include <string_view>
#include <vector>

namespace vexa::platform {

/// A dataset's rows, column by column in the fields' own types: texts as
/// UTF-16 in an arena (TextArena), blobs as QByteArray, numbers, booleans and date-times as one
/// 8-byte word each (a date-time as the milliseconds of its civil value),
/// and a null flag per value, each column in chunks (ChunkedVector). A row allocates nothing of its own and a
/// value costs its own bytes, not a QVariant's; a parallel vector of row
/// ids serves bookmarks.
///
/// Values given to set() and addValue() must be of the column's type as
/// fieldvalue stores it (or null); the typed getters and add… calls serve
/// the columns of their own type only.
class RowStore
{
public:
    /// Drops every row and takes the columns' types.
    void reset(const std::vector<FieldType> &types);
    void clear();

    int count() const { return int(m_ids.size()); }
    bool empty() const { return m_ids.empty(); }
    int width() const { return int(m_columns.size()); }
    const std::vector<quint64> &ids() const { return m_ids; }

    /// Starts a row at the end whose values follow, one per column in column
    /// order, through the add… calls: what an open reads is written once,
    /// straight to its place.
    void startRow(quint64 id)
    {
        Q_ASSERT(m_ids.empty() || m_added == m_columns.size());
        m_ids.push_back(id);
        m_added = 0;
    }
    void addNull();
    void addUtf8(std::string_view value)
    {
        Column &c = nextColumn();
        c.texts.push_back(c.arena.addUtf8(value));
        c.nulls.push_back(false);
    }
    void addReal(double value) { addInteger(qint64(std::bit_cast<quint64>(value))); }
    /// An integer, a boolean or a date-time's civil milliseconds.
    void addInteger(qint64 value)
    {
        Column &c = nextColumn();
        c.words.push_back(quint64(value));
        c.nulls.push_back(false);
    }
    /// A value as set() takes it.
    void addValue(const QVariant &value);
    /// A row of nulls before `row`.
    void insert(int row, quint64 id);
    void erase(int row);

    bool isNull(int row, int column) const { return m_columns[std::size_t(column)].nulls[std::size_t(row)]; }
    QVariant value(int row, int column) const;
    /// fieldvalue::text() of the value, written from its stored word without
    /// a QVariant: a grid writes every cell of a list this way.
    QString valueText(int row, int column) const;
    void set(int row, int column, const QVariant &value);

    QString text(int row, int column) const { return TextArena::text(m_columns[std::size_t(column)].texts[std::size_t(row)]); }
    /// A text or memo column's characters where the arena keeps them.
    QStringView textView(int row, int column) const
    {
        const TextArena::Ref ref = m_columns[std::size_t(column)].texts[std::size_t(row)];
        return ref.size == 0 ? QStringView() : QStringView(ref.data, ref.size);
    }
    double real(int row, int column) const
    {
        return std::bit_cast<double>(m_columns[std::size_t(column)].words[std::size_t(row)]);
    }
    /// An integer, a boolean (0 or 1) or a date-time's milliseconds.
    qint64 integer(int row, int column) const { return qint64(m_columns[std::size_t(column)].words[std::size_t(row)]); }
    QDateTime dateTime(int row, int column) const;

private:
    struct Column
    {
        FieldType type = FieldType::Text;
        ChunkedVector<TextArena::Ref> texts; ///< text and memo, in `arena`
        TextArena arena;
        ChunkedVector<QByteArray> blobs; ///< blob
        ChunkedVector<quint64> words;    ///< every other type
        ChunkedVector<bool> nulls;
    };

    Column &nextColumn()
    {
        Q_ASSERT(m_added < m_columns.size());
        return m_columns[m_added++];
    }

    std::vector<Column> m_columns;
    std::vector<quint64> m_ids; // searched by bookmarks, so contiguous
    std::size_t m_added = 0;    ///< the columns given of the row being added
};

} // namespace vexa::platform
