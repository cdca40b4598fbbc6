#pragma once

#include <QString>
#include <QStringList>

namespace vexa::platform {
class SqlDialect;
}

namespace vexa::schema {

class DictionaryTable;

/// Whether a rebuild makes the table itself or its history table.
enum class TableRole { Data, History };

/// The statements that create one table of the dictionary on one server:
/// CREATE TABLE with the columns in SIRA order and the primary key and unique
/// constraints inside it (SQLite cannot add a constraint later), then one
/// CREATE INDEX per plain index. A history table gets the six-column prefix
/// and only its key PK_<table>_LOG. Every name is checked before it is used.
class TableDdl
{
public:
    /// `target` is the table to create: the table's own name, or for the
    /// history role the name with "_LOG".
    static QStringList statements(const DictionaryTable &table, const QString &target, TableRole role,
                                  const platform::SqlDialect &dialect);
};

} // namespace vexa::schema
