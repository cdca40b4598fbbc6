#include "shell/startup/batchswitches.h"

namespace vexa::shell {

void BatchSwitches::add(const QString &switchName, Job job)
{
    m_jobs.insert(switchName.toUpper(), std::move(job));
}

const BatchSwitches::Job *BatchSwitches::select(const QStringList &arguments) const
{
    if (arguments.isEmpty())
        return nullptr;
    const auto it = m_jobs.constFind(arguments.first().toUpper());
    return it == m_jobs.cend() ? nullptr : &it.value();
}

} // namespace vexa::shell
