#pragma once

#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::shell {

class Tfmenu;

/// The work of the main window's message poll, a part of the application's
/// registry: the messaging subsystem registers what the poll does every
/// MESAJ_SURE seconds while MESAJ is "E" (count the user's unread internal
/// messages, refresh or open the message centre among the window's
/// children). Until one is registered the poll does nothing. The window
/// stops its poll while the job runs, so a slow job is never entered twice.
class MessagePoll
{
public:
    using Job = std::function<void(core::Session &, Tfmenu &)>;

    void setJob(Job job) { m_job = std::move(job); }
    void run(core::Session &session, Tfmenu &window) const
    {
        if (m_job)
            m_job(session, window);
    }

private:
    Job m_job;
};

} // namespace vexa::shell
