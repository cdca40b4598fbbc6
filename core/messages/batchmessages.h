#pragma once

#include "core/messages/messageservice.h"

namespace vexa::core {

/// For batch runs and the program without a window: no one can answer, so
/// every box is answered by its Esc button (the safe choice) and its text is
/// written to the standard error stream.
class BatchMessages final : public MessageService
{
public:
    int show(const QString &text, const QString &caption, int kind) override;
    /// The result of the button that Esc presses in `kind`.
    static int escapeResult(int kind);
};

} // namespace vexa::core
