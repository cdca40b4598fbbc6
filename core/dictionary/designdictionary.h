#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

/// What SQL text from a design may name: the dictionary's tables (YDOSYAL)
/// with their columns (YSAHA), and the firm's views (YVIEW), whose columns
/// the dictionary does not describe. Table and column names are upper case.
struct DesignDictionary
{
    QHash<QString, QSet<QString>> tables;
    QSet<QString> views;

    /// The whole dictionary, for a design whose text may read any of it.
    static DesignDictionary read(platform::Database &db);
    /// Only `table` and its columns, for a design that names nothing else.
    static DesignDictionary readTable(platform::Database &db, const QString &table);
};

} // namespace vexa::core
