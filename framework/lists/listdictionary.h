#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// What a list design may name in its statement: the dictionary's tables
/// (YDOSYAL) with their columns (YSAHA), and the firm's views (YVIEW), whose
/// columns the dictionary does not describe. Names are upper case.
struct ListDictionary
{
    QHash<QString, QSet<QString>> tables;
    QSet<QString> views;

    /// The whole dictionary, for a design whose expressions may read any of it.
    static ListDictionary read(platform::Database &db);
    /// Only `table` and its columns, for a design that names nothing else.
    static ListDictionary readTable(platform::Database &db, const QString &table);
};

} // namespace vexa::framework
