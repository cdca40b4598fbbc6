#pragma once

#include <QtGlobal>

namespace vexa::core {

/// The key set of TSecurity: its two constants and the start key of every
/// call. An installation's old texts are readable only with its own set.
struct ScramblerKeys
{
    quint16 constant1 = 0;
    quint16 constant2 = 0;
    quint16 startKey = 0;
};

} // namespace vexa::core
