#include "framework/progress/progress.h"

#include <gtest/gtest.h>

using vexa::framework::Progress;
using vexa::framework::WorkCancelled;

namespace {

/// A watcher that asks for the cancel when the work reaches `stopAt`, as a
/// user pressing "İptal" between two steps would.
class CancelAt final : public Progress
{
public:
    explicit CancelAt(qint64 stopAt)
        : m_stopAt(stopAt)
    {
    }
    int changes = 0;

protected:
    void changed() override { ++changes; }
    void poll() override
    {
        if (done() >= m_stopAt)
            cancel();
    }

private:
    qint64 m_stopAt;
};

// Work that writes `rows` items, one checkpoint each, and tells how many
// it wrote before it ended.
qint64 runWork(Progress &progress, qint64 rows, qint64 &written)
{
    progress.setTotal(rows);
    progress.setText(QStringLiteral("Satırlar yazılıyor"));
    for (qint64 i = 0; i < rows; ++i) {
        ++written;
        progress.checkpoint();
    }
    return written;
}

TEST(Progress, CountsItsStepsAndATotalStartsTheCountAgain)
{
    Progress progress;
    progress.setTotal(10);
    progress.step();
    progress.step(3);
    EXPECT_EQ(progress.done(), 4);
    EXPECT_EQ(progress.total(), 10);
    progress.setTotal(-5);
    EXPECT_EQ(progress.total(), 0);
    EXPECT_EQ(progress.done(), 0);
}

TEST(Progress, WorkWithoutAWatcherRunsToItsEnd)
{
    Progress progress;
    qint64 written = 0;
    EXPECT_EQ(runWork(progress, 50, written), 50);
    EXPECT_FALSE(progress.cancelled());
    EXPECT_EQ(progress.done(), 50);
    EXPECT_EQ(progress.text(), QStringLiteral("Satırlar yazılıyor"));
}

TEST(Progress, ACancelEndsTheWorkAtItsNextCheckpointAsTheSilentAbort)
{
    CancelAt progress(3);
    qint64 written = 0;
    EXPECT_THROW(runWork(progress, 10, written), WorkCancelled);
    EXPECT_EQ(written, 3);
    EXPECT_TRUE(progress.cancelled());
    // The caller's transaction scope and the event dispatcher take it as
    // the silent abort.
    try {
        CancelAt again(0);
        qint64 none = 0;
        runWork(again, 1, none);
        FAIL() << "not cancelled";
    } catch (const vexa::platform::Abort &) {
    }
    EXPECT_GE(progress.changes, 5) << "the watcher hears of every step and text";
}

TEST(Progress, ACancelAskedBeforeTheWorkStopsItAtTheFirstStep)
{
    Progress progress;
    progress.cancel();
    qint64 written = 0;
    EXPECT_THROW(runWork(progress, 10, written), WorkCancelled);
    EXPECT_EQ(written, 1);
}

} // namespace
