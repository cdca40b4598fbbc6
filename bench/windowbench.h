#pragma once

#include "bench/benchmain.h"
#include "core/messages/scriptedmessages.h"
#include "platform/heappolicy.h"

#include <QApplication>
#include <functional>

namespace vexa::bench {

/// The main of a benchmark over windows: offscreen unless a platform is
/// named, the application the windows need, the message boxes recorded for
/// `registerFor`'s workstations, then runOnBothBackends.
inline int runWindowsOnBothBackends(
    int argc, char **argv, const std::function<void(platform::Database &)> &prepare,
    const std::function<void(const char *backend, platform::Database &, core::ScriptedMessages &)> &registerFor,
    FirmContent content = FirmContent::Schema, Filling filling = Filling::EveryRun)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::keepFreedHeap();
    QApplication app(argc, argv);
    core::ScriptedMessages messages;
    return runOnBothBackends(
        argc, argv, prepare, [&](const char *backend, platform::Database &db) { registerFor(backend, db, messages); },
        content, filling);
}

} // namespace vexa::bench
