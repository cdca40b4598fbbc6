#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace vexa::testing {

/// The process's peak resident memory in kilobytes since the last
/// resetPeakMemory(); -1 where the system does not tell.
inline qint64 peakMemoryKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

/// Sets the peak back to what the process holds now; false where the
/// system does not allow it.
inline bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace vexa::testing
