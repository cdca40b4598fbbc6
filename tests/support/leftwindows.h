#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace vexa::testing {

/// Tells of every test that ends with a window it made still there, shown
/// or closed but not deleted. Each test runs in a process of its own under
/// ctest, where the window does no harm; but a run of several tests in one
/// process (VEXA_TEST_DIRECT, a test program started by hand) hands it to
/// the tests after it, which find it among theirs, its session long gone.
/// The window is named on the error stream and the run fails.
class LeftWindows final : public ::testing::EmptyTestEventListener
{
public:
    /// Adds the check to the run's listeners, which own it.
    static const LeftWindows &install();

    /// Whether a test left a window.
    bool anyLeft() const { return m_anyLeft; }

    void OnTestStart(const ::testing::TestInfo &test) override;
    void OnTestEnd(const ::testing::TestInfo &test) override;

private:
    QList<QPointer<QWidget>> m_before;
    bool m_anyLeft = false;
};

} // namespace vexa::testing
