#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

/// The modules' start-up jobs, a part of the application's registry: each
/// runs once the session stands, in the order registered, and decides for
/// itself (by the firm's parameters) whether it has anything to do.
class StartupJobs
{
public:
    using Job = std::function<void(core::Session &)>;

    void add(const QString &name, Job job);
    QStringList names() const;
    void runAll(core::Session &session) const;

private:
    QList<std::pair<QString, Job>> m_jobs;
};

} // namespace vexa::shell
