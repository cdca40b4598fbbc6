#pragma once

#include "core/messages/messageservice.h"

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The message service of the interactive program: every box is a modal
/// Tfu4fmsg in the session's colours. Install it with setMessageService().
class DialogMessages final : public core::MessageService
{
public:
    /// `session` (may be null, not owned) gives the colours and icons.
    explicit DialogMessages(const core::Session *session = nullptr);
    int show(const QString &text, const QString &caption, int kind) override;

private:
    const core::Session *m_session;
};

} // namespace vexa::framework
