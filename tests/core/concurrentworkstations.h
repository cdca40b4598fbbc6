#pragma once

#include "platform/db/connectionsettings.h"
#include "tests/support/workerconnection.h"

#include <QList>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vexa::testing {

/// Runs one worker process (concurrencyworker.cpp) per user on the firm
/// that `settings` names, starts them together once all are connected, and
/// returns each one's result lines. A worker that fails is a test failure
/// carrying its error output.
inline QList<QStringList> runWorkstations(const platform::ConnectionSettings &settings, const QString &mode, int count,
                                          const QStringList &users)
{
    const QStringList connection = workerConnectionArguments(settings);

    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QString &user : users) {
        auto worker = std::make_unique<QProcess>();
        worker->setProgram(QStringLiteral(VEXA_CORE_WORKER));
        worker->setArguments(QStringList{mode, QString::number(count), user} + connection);
        worker->setProcessChannelMode(QProcess::SeparateChannels);
        worker->start();
        workers.push_back(std::move(worker));
    }
    const auto failure = [](QProcess &worker, const char *what) {
        ADD_FAILURE() << what << " (" << worker.errorString().toStdString() << ", exit code " << worker.exitCode()
                      << "): " << worker.readAllStandardError().toStdString();
    };
    QList<QStringList> results;
    for (auto &worker : workers) {
        while (!worker->canReadLine())
            if (!worker->waitForReadyRead(30000)) {
                failure(*worker, "a worker did not get ready");
                return results;
            }
        worker->readLine();
    }
    // QProcess writes only when waited on: each "go" must reach its pipe
    // before the first worker is waited for.
    for (auto &worker : workers) {
        worker->write("go\n");
        worker->waitForBytesWritten();
    }
    for (auto &worker : workers)
        worker->closeWriteChannel();
    for (auto &worker : workers) {
        if (!worker->waitForFinished(120000) || worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0) {
            failure(*worker, "a worker failed");
            results << QStringList();
            continue;
        }
        results << QString::fromUtf8(worker->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return results;
}

} // namespace vexa::testing
