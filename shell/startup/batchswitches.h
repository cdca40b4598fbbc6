#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The batch jobs of the command line, a part of the application's
/// registry: a first argument such as "/BACKUP" selects one, which runs
/// without a login, a window or a version check and ends the program with
/// its exit code. Switches match without regard to case; only the first
/// argument counts.
///
/// The program's switches ("/BACKUP", "/UYARI", "/IDEASOFTSB",
/// "/IDEASOFTSK", "/IDEASOFTSI") are known from the start: until their
/// subsystem registers the job, one writes to the standard error that it is
/// not available yet and ends with NotYetAvailableExitCode.
class BatchSwitches
{
public:
    /// `arguments` are those after the switch, each without its leading "/"
    /// ("/IDEASOFTSK /F01" gives the firm code "F01").
    using Job = std::function<int(core::Session &, const QStringList &arguments)>;
    static constexpr int NotYetAvailableExitCode = 2;

    BatchSwitches();

    /// Replaces the job of `switchName` ("/BACKUP").
    void add(const QString &switchName, Job job);
    /// The job the program's arguments (without the program's own name)
    /// select, or none.
    const Job *select(const QStringList &arguments) const;
    /// What a job is given of the program's arguments.
    static QStringList jobArguments(const QStringList &arguments);

private:
    QHash<QString, Job> m_jobs;
};

} // namespace vexa::shell
