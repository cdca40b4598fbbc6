#pragma once

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
}

namespace vexa::framework {

/// Where the exit check of a lookup edit looks for a typed code when its
/// lookup table is not simply the table the code lives in.
struct ExitCountSource
{
    /// The table the code lives in and a new one is made in ("STOK" for the
    /// product tree, "TEKNIKT" for the device field).
    QString table;
    /// Its key column; empty: the edit's key.
    QString key;
    /// Whether the edit's filter applies to the count.
    bool useFilter = true;
    /// The rows counted, as a FROM item with its bound values (the device
    /// view united with the record's own device); empty: `table`. `record`
    /// is the edit's dataset.
    std::function<platform::SqlCondition(const platform::Dataset &record)> from;
};

/// What the definition form of a missing code starts from: the default
/// value text, or, when `missing` is not empty, the warning that names what
/// the record lacks (nothing opens then).
struct ExitDefault
{
    QString value;
    QString missing;
};

/// The exit check's table-specific knowledge, a part of the application's
/// registry that the tables' owners fill at start-up: count sources by the
/// edit's lookup table, default values by the table the code lives in.
/// Tables are matched exactly.
class LookupExitRules
{
public:
    using Defaults = std::function<ExitDefault(core::Session &, platform::Database &, const platform::Dataset &record,
                                               const QString &code)>;

    void registerCountSource(const QString &lookupTable, ExitCountSource source);
    /// The lookup table's source, or nullptr for a table counted as it is.
    const ExitCountSource *countSource(const QString &lookupTable) const;

    void registerDefaults(const QString &table, Defaults defaults);
    /// The table's defaults, or nullptr: the typed code alone.
    const Defaults *defaults(const QString &table) const;

private:
    QHash<QString, ExitCountSource> m_sources;
    QHash<QString, Defaults> m_defaults;
};

} // namespace vexa::framework
