#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace vexa::testing {

/// Drives the modal windows a call opens, as a user does: each step runs
/// on the window then on top once it differs from the one the step before
/// ran on, from the event loop, so that a step may open further modal
/// windows of its own (a list, the output dialog over it, the preview over
/// that). A modal window left on top without a step for two seconds is a
/// failure and is closed, so that a test never hangs on it.
///
/// A step given with the window it is for waits until that window is on
/// top: between one nested window closing and the next opening, the window
/// under them is on top for a moment, and a step meant for the next one must
/// not run on it.
class ModalSteps
{
public:
    using Step = std::function<void(QWidget &)>;
    using Match = std::function<bool(QWidget &)>;

    ModalSteps()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~ModalSteps() { EXPECT_TRUE(m_steps.isEmpty()) << m_steps.size() << " modal steps did not run"; }

    ModalSteps &then(Step step, Match isFor = {})
    {
        m_steps.enqueue({std::move(step), std::move(isFor)});
        return *this;
    }
    bool finished() const { return m_steps.isEmpty(); }

private:
    void poll()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || top == m_last) {
            if (top && m_steps.isEmpty() && m_idle.isValid() && m_idle.elapsed() > 2000) {
                ADD_FAILURE() << "a modal window was left open: " << top->windowTitle().toStdString();
                if (auto *dialog = qobject_cast<QDialog *>(top))
                    dialog->reject();
                else
                    top->close();
            }
            if (top && !m_idle.isValid())
                m_idle.start();
            return;
        }
        if (m_steps.isEmpty()) {
            m_last = top;
            m_idle.start();
            return;
        }
        if (m_steps.head().isFor && !m_steps.head().isFor(*top)) {
            if (!m_idle.isValid())
                m_idle.start();
            else if (m_idle.elapsed() > 2000) {
                ADD_FAILURE() << "the window a step is for did not open; on top: " << top->windowTitle().toStdString();
                m_steps.dequeue();
                m_idle.invalidate();
            }
            return;
        }
        m_idle.invalidate();
        m_last = top;
        Step step = m_steps.dequeue().run;
        QPointer<QWidget> window(top);
        QMetaObject::invokeMethod(
            &m_timer,
            [window, step] {
                if (window)
                    step(*window);
            },
            Qt::QueuedConnection);
    }

    struct Pending
    {
        Step run;
        Match isFor;
    };

    QTimer m_timer;
    QQueue<Pending> m_steps;
    QPointer<QWidget> m_last;
    QElapsedTimer m_idle;
};

} // namespace vexa::testing
