#include "framework/forms/windowhost.h"
#include "shell/mainwindow/tfmenu.h"

#include "core/session/session.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Runs what a close leaves queued: the form's tab closing after it, the
/// tab's deletion and what the area does then.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        deleteClosedWindows();
        QCoreApplication::processEvents();
    }
}

class MainWindowHost : public ::testing::Test
{
protected:
    /// A form, opened as the program opens every form.
    QPointer<QWidget> openForm(const QString &title)
    {
        auto *form = new QWidget;
        form->setWindowTitle(title);
        framework::openChildWindow(form);
        return form;
    }

    QTemporaryDir dir;
    core::Session session{dir.filePath(QStringLiteral("vexa.ini"))};
};

TEST_F(MainWindowHost, FormsOpenAsTabsAndATabsCloseDeletesItsForm)
{
    auto window = std::make_unique<shell::Tfmenu>(session);
    window->show();
    QPointer<QWidget> first = openForm(QStringLiteral("Döviz Kurları"));
    QPointer<QWidget> second = openForm(QStringLiteral("Kasa"));

    const QList<QMdiSubWindow *> tabs = window->mdiArea()->subWindowList();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->widget(), first.data());
    EXPECT_EQ(tabs[1]->widget(), second.data());
    EXPECT_FALSE(first->isWindow());
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), tabs[1]) << "the form opened last is in front";
    EXPECT_EQ(tabs[0]->windowTitle(), QStringLiteral("Döviz Kurları"));

    QPointer<QMdiSubWindow> firstTab = tabs[0];
    firstTab->close();
    deleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(firstTab.isNull());

    // A form that closes itself takes its tab along.
    QPointer<QMdiSubWindow> secondTab = tabs[1];
    second->close();
    deleteClosedWindows();
    EXPECT_TRUE(second.isNull());
    QCoreApplication::processEvents(); // the tab closes after its form is gone
    deleteClosedWindows();
    EXPECT_TRUE(secondTab.isNull());
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());

    QPointer<QWidget> open = openForm(QStringLiteral("Banka"));
    window.reset();
    EXPECT_TRUE(open.isNull()) << "the main window's forms go with it";
    QPointer<QWidget> after = openForm(QStringLiteral("Cari"));
    EXPECT_TRUE(after->isWindow()) << "without the main window a form is a window of its own";
    after->close();
    deleteClosedWindows();
    EXPECT_TRUE(after.isNull());
}

// Closing a form brings back the tab it was opened from, whichever was made
// before or after; a form closed behind another's tab changes nothing.
TEST_F(MainWindowHost, ClosingAFormBringsBackTheTabItWasOpenedFrom)
{
    auto window = std::make_unique<shell::Tfmenu>(session);
    window->show();
    QMdiArea &area = *window->mdiArea();
    const auto tabOf = [](const QPointer<QWidget> &form) { return qobject_cast<QMdiSubWindow *>(form->parentWidget()); };
    QPointer<QWidget> desktop = openForm(QStringLiteral("Masaüstü"));
    QPointer<QWidget> quotation = openForm(QStringLiteral("Teklif"));
    QPointer<QWidget> rates = openForm(QStringLiteral("Döviz Kurları"));
    area.setActiveSubWindow(tabOf(quotation));
    QPointer<QWidget> tool = openForm(QStringLiteral("Diversite Hesabı"));
    ASSERT_EQ(area.activeSubWindow(), tabOf(tool));

    tool->close();
    settle();
    EXPECT_EQ(area.activeSubWindow(), tabOf(quotation));

    // Opened from the quotation, closed while the rates are in front.
    QPointer<QWidget> second = openForm(QStringLiteral("Stok Kartı"));
    area.setActiveSubWindow(tabOf(rates));
    tabOf(second)->close();
    settle();
    EXPECT_EQ(area.activeSubWindow(), tabOf(rates));

    // The tab it came from is gone: another shows.
    QPointer<QWidget> third = openForm(QStringLiteral("Cari Kart"));
    tabOf(rates)->close();
    settle();
    tabOf(third)->close();
    settle();
    EXPECT_NE(area.activeSubWindow(), nullptr);
    EXPECT_TRUE(desktop);
}

} // namespace
