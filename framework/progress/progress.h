#pragma once

#include "platform/abort.h"

#include <QString>

namespace vexa::framework {

/// A cancel asked of long work: the silent abort, thrown from a
/// checkpoint, so that the caller's transaction scope rolls back whatever
/// the work wrote and the event dispatcher shows nothing.
class WorkCancelled : public platform::Abort
{
public:
    const char *what() const noexcept override { return "WorkCancelled"; }
};

/// What long work (a valuation, an import, an acceptance, a bulk job)
/// tells of itself and asks while it runs: how many steps it has, which
/// one it is at, what it does, and whether it is to stop. The work takes a
/// Progress& and calls checkpoint() once per step; without a window it
/// runs on this class alone, which counts and is never cancelled unless
/// cancel() is called. A window is a subclass (framework/progress/
/// progresswindow.h) that shows the counts and sets the cancel from its
/// button (docs/progress.md).
class Progress
{
public:
    Progress() = default;
    virtual ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    /// The number of steps (0: not known) and the count back to 0.
    void setTotal(qint64 total);
    /// What is being done now.
    void setText(const QString &text);
    /// `steps` more done.
    void step(qint64 steps = 1);
    /// One step done, then WorkCancelled when a cancel was asked: the
    /// place in a loop where the work may end.
    void checkpoint(qint64 steps = 1);

    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    QString text() const { return m_text; }

    /// Asks the work to stop at its next checkpoint.
    void cancel();
    /// Whether a cancel was asked, after the watcher has had its say.
    bool cancelled();

protected:
    /// The counts or the text changed; nothing here.
    virtual void changed();
    /// The watcher's turn to ask for the cancel (a window lets its button
    /// be pressed); nothing here.
    virtual void poll();

private:
    qint64 m_total = 0;
    qint64 m_done = 0;
    QString m_text;
    bool m_cancelled = false;
};

} // namespace vexa::framework
