#pragma once

#include "schema/upgraderun.h"

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// Makes a firm database complete from the system-definition file: the
/// demo firm, firm creation and the tests' templates use it for a new firm,
/// and it brings an older one up to date.
class FirmSchema
{
public:
    /// The upgrade run without a window (UpgradeRun): every table of the
    /// file's dictionary, the copy, the program's SQL functions, the views,
    /// the seeds, the fixes and the version mark. On PostgreSQL the
    /// database's server objects (citext, the portable functions) must be
    /// installed first. Throws Abort when the run did not finish (the user
    /// has been told why).
    static void build(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log,
                      UpgradeOptions options = {});

    /// In one transaction: SERVIS.VERSNO and URUNKODU set to this program's
    /// schema version and product code and the upgrade marker SURUMDEG
    /// cleared, the row appended to an empty table.
    static void markVersion(platform::Database &firm);
};

} // namespace vexa::schema
