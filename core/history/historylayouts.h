#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// What the record history needs to know of a table's shape, read from the
/// catalogue and the dictionary once per connection and table: the columns
/// copied into its history table and its key columns. A connection that was
/// reopened (another firm, a reconnect) is read again.
class HistoryLayouts
{
public:
    struct Layout
    {
        /// The columns of <table>_LOG, in their order, that the table also
        /// has (the six leading history columns aside); names as the catalogue
        /// spells them.
        QStringList copied;
        /// The table's primary-key columns in the dictionary (YIND, YINDFIELD).
        QStringList keyColumns;
    };

    /// `table` must be a plain identifier.
    Layout layout(platform::Database &db, const QString &table);

    /// The six columns every history table begins with, in their order.
    static const QStringList &leadingColumns();

private:
    struct Connection
    {
        quint64 openSerial = 0;
        QHash<QString, Layout> tables;
    };

    QHash<const platform::Database *, Connection> m_connections;
};

} // namespace vexa::core
