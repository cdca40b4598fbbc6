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

} // namespace
