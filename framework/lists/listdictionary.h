#pragma once

#include "core/dictionary/designdictionary.h"

#include <QHash>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// A column a list design may name in place of a real one (XFIRMA, XCB, …):
/// the subsystem that owns the tables it reads ships it as a row of
/// YLISTEHESAP. `pattern` is its expression with %1 standing for the list's
/// table and %2 for the column's name.
struct ComputedListColumn
{
    QString pattern;
    /// Offered by the plain grid only.
    bool plainOnly = false;
};

/// What a list design may name in its statement: the names of the design
/// dictionary and the computed columns (YLISTEHESAP, by their exact names).
struct ListDictionary : core::DesignDictionary
{
    QHash<QString, ComputedListColumn> computed;

    /// The whole dictionary, for a design whose expressions may read any of it.
    static ListDictionary read(platform::Database &db);
    /// Only `table` and its columns (and the computed columns), for a design
    /// that names nothing else.
    static ListDictionary readTable(platform::Database &db, const QString &table);
};

} // namespace vexa::framework
