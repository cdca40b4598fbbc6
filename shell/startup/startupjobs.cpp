#include "shell/startup/startupjobs.h"

namespace vexa::shell {

void StartupJobs::add(const QString &name, Job job)
{
    m_jobs.append({name, std::move(job)});
}

QStringList StartupJobs::names() const
{
    QStringList names;
    for (const auto &job : m_jobs)
        names << job.first;
    return names;
}

void StartupJobs::runAll(core::Session &session) const
{
    for (const auto &job : m_jobs)
        job.second(session);
}

} // namespace vexa::shell
