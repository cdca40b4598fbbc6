#pragma once

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// Makes a firm database complete from the system-definition file: the
/// program's start uses it for a new firm, the tests for their template.
class FirmSchema
{
public:
    /// Creates every table of the file's dictionary in `firm` (new, or
    /// missing tables only), copies the dictionary, the shipped tables
    /// (designs, menu, action catalogue, view definitions) and the missing
    /// parameters, makes the program's SQL functions, then the views of the
    /// firm's YVIEW as just copied, and marks the schema version. On
    /// PostgreSQL the database's server objects (citext, the portable
    /// functions) must be installed first. Throws Abort when the schema
    /// phase failed (it has told the user why), DbError on a failure of the
    /// database.
    static void build(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log);

    /// Sets SERVIS.VERSNO and URUNKODU to this program's schema version and
    /// product code, appending the row to an empty table.
    static void markVersion(platform::Database &firm);
};

} // namespace vexa::schema
