#include "core/processes/waiting.h"

#include "core/messages/messageservice.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace vexa::core {

// Both routines wait in a nested event loop: it keeps the interface
// responsive without polling, and QCoreApplication::exit() ends every
// running loop (and refuses new ones), so a quitting program stops waiting.

std::optional<int> KomutCalistirBekle(const QString &program, const QStringList &arguments, Reporting reporting)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning)
        loop.exec();

    std::optional<int> result;
    if (process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart
        && process.exitStatus() == QProcess::NormalExit)
        result = process.exitCode();
    // A child still running here outlives the wait only when the program
    // quits; QProcess kills it on destruction.
    if (reporting == Reporting::Messages)
        UyariGoster(result ? QStringLiteral("İşlem tamam") : QStringLiteral("İşlem gerçekleştirilemedi"));
    return result;
}

void Bekle(int seconds)
{
    QCoreApplication::processEvents();
    if (seconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace vexa::core
