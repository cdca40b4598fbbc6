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
/// without a login or a window and ends the program with its exit code.
/// Switches match without regard to case; only the first argument counts.
class BatchSwitches
{
public:
    /// `arguments` are those after the switch, each without its leading "/".
    using Job = std::function<int(core::Session &, const QStringList &arguments)>;

    void add(const QString &switchName, Job job);
    /// The job the program's arguments (without the program's own name)
    /// select, or none.
    const Job *select(const QStringList &arguments) const;

private:
    QHash<QString, Job> m_jobs;
};

} // namespace vexa::shell
