#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// Adds a ready-made text (SMST) with SMSTNO from the counter "SMSTNO";
/// returns the key.
double addReadyText(core::Session &session, const QString &text);
/// Deletes the ready-made text of that key.
void deleteReadyText(core::Session &session, double smstNo);

} // namespace vexa::messaging
