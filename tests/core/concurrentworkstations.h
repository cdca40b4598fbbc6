#pragma once

#include "platform/db/connectionsettings.h"
#include "tests/support/testpaths.h"
#include "tests/support/workerconnection.h"

#include <QList>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace vexa::testing {

namespace workstations {

/// Starts one worker of `program` per user (its arguments MODE COUNT USER
/// and the connection).
inline std::vector<std::unique_ptr<QProcess>> start(const QString &program, const platform::ConnectionSettings &settings,
                                                    const QString &mode, int count, const QStringList &users)
{
    const QStringList connection = workerConnectionArguments(settings);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QString &user : users) {
        auto worker = std::make_unique<QProcess>();
        worker->setProgram(program);
        worker->setArguments(QStringList{mode, QString::number(count), user} + connection);
        worker->setProcessChannelMode(QProcess::SeparateChannels);
        worker->start();
        workers.push_back(std::move(worker));
    }
    return workers;
}

inline void failure(QProcess &worker, const char *what)
{
    ADD_FAILURE() << what << " (" << worker.errorString().toStdString() << ", exit code " << worker.exitCode()
                  << "): " << worker.readAllStandardError().toStdString();
}

/// The worker's next line, without its line break; none (a test failure
/// saying `what`) when it gives none in time.
inline std::optional<QString> nextLine(QProcess &worker, const char *what)
{
    while (!worker.canReadLine())
        if (!worker.waitForReadyRead(30000)) {
            failure(worker, what);
            return std::nullopt;
        }
    return QString::fromUtf8(worker.readLine()).chopped(1);
}

/// Whether every worker said it is connected ("ready").
inline bool ready(const std::vector<std::unique_ptr<QProcess>> &workers)
{
    for (const auto &worker : workers)
        if (!nextLine(*worker, "a worker did not get ready"))
            return false;
    return true;
}

/// "go" to every worker at once.
inline void go(const std::vector<std::unique_ptr<QProcess>> &workers)
{
    // QProcess writes only when waited on: each "go" must reach its pipe
    // before the first worker is waited for.
    for (const auto &worker : workers) {
        worker->write("go\n");
        worker->waitForBytesWritten();
    }
}

} // namespace workstations

/// Runs one worker process of `program` per user on the firm that
/// `settings` names, starts them together once all are connected, and
/// returns each one's result lines. A worker that fails is a test failure
/// carrying its error output.
inline QList<QStringList> runWorkstations(const QString &program, const platform::ConnectionSettings &settings,
                                          const QString &mode, int count, const QStringList &users)
{
    const std::vector<std::unique_ptr<QProcess>> workers = workstations::start(program, settings, mode, count, users);
    QList<QStringList> results;
    if (!workstations::ready(workers))
        return results;
    workstations::go(workers);
    for (const auto &worker : workers)
        worker->closeWriteChannel();
    for (const auto &worker : workers) {
        if (!worker->waitForFinished(120000) || worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0) {
            workstations::failure(*worker, "a worker failed");
            results << QStringList();
            continue;
        }
        results << QString::fromUtf8(worker->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return results;
}

/// runWorkstations of the core's worker (concurrencyworker.cpp), for the
/// programs that are told its path (`coreWorker`).
inline QList<QStringList> runWorkstations(const platform::ConnectionSettings &settings, const QString &mode, int count,
                                          const QStringList &users)
{
    return runWorkstations(vexa::testing::testPath("coreWorker"), settings, mode, count, users);
}

/// Worker processes of `program`, one per user, kept running for several
/// rounds, so that a test repeats a race many times without starting them
/// again: each round starts them together ("go") and takes each one's
/// result lines up to its line "done". They are let go (their input
/// closed) and waited for when this ends.
class WorkstationRounds
{
public:
    WorkstationRounds(const QString &program, const platform::ConnectionSettings &settings, const QString &mode, int count,
                      const QStringList &users)
        : m_workers(workstations::start(program, settings, mode, count, users))
        , m_ready(workstations::ready(m_workers))
    {
    }
    ~WorkstationRounds()
    {
        for (const auto &worker : m_workers)
            worker->closeWriteChannel();
        for (const auto &worker : m_workers)
            if (!worker->waitForFinished(30000) || worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0)
                workstations::failure(*worker, "a worker failed");
    }
    WorkstationRounds(const WorkstationRounds &) = delete;
    WorkstationRounds &operator=(const WorkstationRounds &) = delete;

    /// Whether every worker connected.
    bool ready() const { return m_ready; }

    /// One round: each worker's result lines, in the order of the users.
    QList<QStringList> round()
    {
        workstations::go(m_workers);
        QList<QStringList> results;
        for (const auto &worker : m_workers) {
            QStringList lines;
            while (true) {
                const std::optional<QString> line = workstations::nextLine(*worker, "a worker did not end its round");
                if (!line || *line == QLatin1String("done"))
                    break;
                lines << *line;
            }
            results << lines;
        }
        return results;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_workers;
    bool m_ready;
};

} // namespace vexa::testing
