#pragma once

#include "schema/schemaupgrade.h"
#include "schema/seeds.h"

#include <QString>
#include <functional>

namespace vexa::core {
class SqlFunctions;
}

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;
class UpgradeSteps;

/// What an upgrade run is given besides the firm, the file and the log.
struct UpgradeOptions
{
    /// The seed steps' day (none: the server's) and the first password of
    /// the administrator.
    SeedContext seeds;
    /// The modules' seed steps and fixes; none: the firm's own alone.
    const UpgradeSteps *steps = nullptr;
    /// The modules' SQL functions, made after the dictionary copy; none:
    /// no function of a module.
    const core::SqlFunctions *functions = nullptr;
    /// The "/VERS" chooser of the tables to rebuild.
    SchemaUpgrade::TableChooser chooser;
    /// Where the log is written at the end (SurumLog.txt in the data
    /// folder); empty: nowhere.
    QString logFile;
};

/// One run of the version upgrade, without a window: the only way a firm's
/// database is made or brought to this program's level. In order: the
/// upgrade lock and the marker SERVIS.SURUMDEG "E"; the data fixes before
/// the schema phase; the schema phase (the "/VERS" chooser may edit its
/// list); the dictionary copy; the program's SQL functions and the views;
/// the firm's seed steps, then the modules' own; the fixes after the copy;
/// and, in one transaction, the version mark with the marker cleared. The
/// log goes to the log file at the end.
///
/// The lock keeps a second program out while a run works; it ends with the
/// run, or with the program that holds it, so a run broken off leaves the
/// marker "E" without a lock, which the version check tells apart from a
/// run at work.
class UpgradeRun
{
public:
    /// The name of the upgrade lock (SqlDialect::tryFirmLock).
    static constexpr char LockName[] = "SURUM";

    enum class Outcome {
        /// The firm is at this program's version, its marker cleared.
        Finished,
        /// Another program's run holds the lock; nothing was touched.
        Busy,
        /// A step failed and the user was told; the version stays, the
        /// marker stays "E", the log tells which step.
        Stopped,
    };

    UpgradeRun(platform::Database &firm, SystemDefinition &definition, UpgradeLog &log, UpgradeOptions options = {});

    /// The whole run. Never throws: a failure is logged and shown.
    Outcome run();

    /// Whether another program's run holds the upgrade lock of `firm` now.
    /// Throws DbError when it cannot be told.
    static bool runningElsewhere(platform::Database &firm);

private:
    Outcome runLocked();
    /// Runs a step of the run's own; a failure stops the run: it is logged
    /// "<name>: <error>" and shown.
    bool step(const QString &name, const std::function<void()> &work);
    /// Shows the failure that stops the run (logged already).
    Outcome stopped(const QString &failure);
    void writeLog();

    platform::Database &m_firm;
    SystemDefinition &m_file;
    UpgradeLog &m_log;
    UpgradeOptions m_options;
};

} // namespace vexa::schema
