#pragma once

#include <QList>
#include <QString>
#include <QVersionNumber>
#include <functional>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::schema {

class SystemDefinition;
class UpgradeLog;

/// Runs one step of the upgrade in a transaction of its own. A failure rolls
/// the step back and is logged "<name>: <error>"; that line is the answer
/// (none when the step succeeded). Nothing is thrown.
std::optional<QString> runUpgradeStep(platform::Database &firm, UpgradeLog &log, const QString &name,
                                      const std::function<void()> &work);

/// The text of a failure of an upgrade step, as the log and the user see it.
QString upgradeErrorText(const std::exception &error);
/// The warning that tells the user a run stopped, with what stopped it.
QString upgradeFailureMessage(const QString &failure);

/// What the modules add to the upgrade run, a part of the application's
/// registry: seed steps of their own (a board's default layout, the default
/// chart of accounts), run after the firm's seeds, and the data fixes of the
/// program's later versions, run on a database whose previous version is at
/// most the fix's. Each step runs in a transaction of its own, which a
/// failure rolls back; the run logs it as "<name>: <error>".
///
///     registry.part<schema::UpgradeSteps>().addSeed("mhHesapPlaniOlustur", createChartOfAccounts);
class UpgradeSteps
{
public:
    using Step = std::function<void(platform::Database &firm)>;
    /// A seed step reads its rows from the run's system-definition file.
    using SeedStep = std::function<void(platform::Database &firm, SystemDefinition &file)>;

    /// Where a fix runs: on the old tables before the schema phase, or on
    /// the new tables, menu and parameters after the copy and the seeds.
    enum class Phase { BeforeSchema, AfterCopy };

    struct Seed
    {
        QString name;
        SeedStep step;
    };

    struct Fix
    {
        Phase phase;
        QString name;
        QVersionNumber upTo;
        Step step;
    };

    /// A seed step, after those registered before it. Like every seed step
    /// it adds only what is missing, so that a second run changes no row.
    void addSeed(const QString &name, SeedStep step);
    /// A fix for databases of version `upTo` ("8.1960.01") or older, after
    /// the fixes of its phase registered before it. Throws LogicError when
    /// `upTo` is no schema version.
    void addFix(Phase phase, const QString &name, const QString &upTo, Step step);

    const QList<Seed> &seeds() const { return m_seeds; }
    /// The fixes of `phase` in the order registered.
    QList<Fix> fixes(Phase phase) const;

private:
    QList<Seed> m_seeds;
    QList<Fix> m_fixes;
};

} // namespace vexa::schema
