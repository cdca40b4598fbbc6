/*
 * Counts the steps of long work and keeps a cancel flag that, once raised, stays raised; the work
 * learns of it at its checkpoints, which end it by throwing.
 */
#include "framework/progress/progress.h"

namespace vexa::framework {

Progress::~Progress() = default;

void Progress::setTotal(qint64 total)
{
    m_total = total < 0 ? 0 : total;
    m_done = 0;
    changed();
}

void Progress::setText(const QString &text)
{
    m_text = text;
    changed();
}

void Progress::step(qint64 steps)
{
    m_done += steps;
    changed();
}

void Progress::checkpoint(qint64 steps)
{
    // Counted before the throw, so done() includes this step.
    step(steps);
    if (cancelled())
        throw WorkCancelled();
}

void Progress::cancel() { m_cancelled = true; }

bool Progress::cancelled()
{
    if (!m_cancelled)
        poll();
    return m_cancelled;
}

void Progress::changed() {}
void Progress::poll() {}

} // namespace vexa::framework
