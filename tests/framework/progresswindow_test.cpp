/*
 * Checks the progress box shown during long work: its texts, bar and count, and how the user stops
 * the work. The work reports through setTotal, setText and step, and calls checkpoint regularly.
 * Cancelling reaches it as a WorkCancelled exception thrown from there.
 */
#include "framework/progress/progresswindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using vexa::framework::ShowProgress;
using vexa::framework::WorkCancelled;

namespace {

TEST(ProgressWindow, ShowsTheTextTheBarAndTheCount)
{
    auto progress = ShowProgress(nullptr, QStringLiteral("Sayım Kabul"));
    EXPECT_TRUE(progress->window()->isVisible());
    EXPECT_TRUE(progress->window()->isModal());
    EXPECT_EQ(progress->window()->windowTitle(), QStringLiteral("Sayım Kabul"));
    EXPECT_EQ(progress->cancelButton()->text(), QStringLiteral("İptal"));

    progress->setTotal(4);
    progress->setText(QStringLiteral("Hareketler yazılıyor"));
    progress->step(3);
    EXPECT_EQ(progress->countLabel()->text(), QStringLiteral("3 / 4"));
    EXPECT_EQ(progress->bar()->maximum(), 4);
    EXPECT_EQ(progress->bar()->value(), 3);
    EXPECT_EQ(progress->window()->findChild<QLabel *>(QStringLiteral("lblText"))->text(),
              QStringLiteral("Hareketler yazılıyor"));

    // A count past the bar's range is shown in thousandths of it.
    progress->setTotal(qint64(1) << 40);
    progress->step(qint64(1) << 39);
    EXPECT_EQ(progress->bar()->maximum(), 1000);
    EXPECT_EQ(progress->bar()->value(), 500);
}

// The user presses "İptal" while the work runs: the press reaches the
// button at a checkpoint and the work ends at the next one.
TEST(ProgressWindow, TheCancelButtonAndClosingTheBoxEndTheWork)
{
    for (const bool byClose : {false, true}) {
        auto progress = ShowProgress(nullptr, QStringLiteral("Aktarım"));
        progress->setTotal(1000000);
        // Nothing fires while the loop sleeps. The timer is delivered only when a checkpoint
        // processes events.
        QTimer::singleShot(50, progress->window(), [&] {
            if (byClose)
                progress->window()->close();
            else
                progress->cancelButton()->click();
        });
        // Declared outside the loop so that the count can still be read after the exception.
        int steps = 0;
        EXPECT_THROW(
            {
                for (; steps < 1000000; ++steps) {
                    QThread::usleep(200);
                    progress->checkpoint();
                }
            },
            WorkCancelled)
            << (byClose ? "close" : "button");
        EXPECT_LT(steps, 1000000);
        EXPECT_TRUE(progress->window()->isVisible()) << "the box stays until the work lets it go";
    }
}

} // namespace
