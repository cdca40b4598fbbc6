#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa;
using framework::TfBaseForm;

namespace {

/// A form of the base branch that takes over showing and calls the base first.
class CardForm : public TfBaseForm
{
public:
    using TfBaseForm::TfBaseForm;

    void FormShow() override
    {
        TfBaseForm::FormShow();
        colourWhenShown = palette().color(QPalette::Window);
    }

    QColor colourWhenShown;
};

class RecordingHost final : public framework::WindowHost
{
public:
    void openChild(QWidget *window) override { opened << window; }

    QList<QWidget *> opened;
};

void deleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowHost, WithoutAMainWindowAFormIsAWindowOfItsOwnFreedWhenItCloses)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    session.slot<framework::Skin>().IcerikRengi = 0x204080;

    QPointer<CardForm> form = new CardForm(session);
    framework::openChildWindow(form);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->colourWhenShown, framework::toQColor(0x204080)) << "the root form's colour comes first";
    EXPECT_TRUE(form->autoFillBackground());

    form->close();
    deleteClosedWindows();
    EXPECT_TRUE(form.isNull());
}

TEST(WindowHost, AnInstalledHostTakesTheWindowsUntilItIsRemoved)
{
    RecordingHost host;
    framework::setWindowHost(&host);
    QWidget first;
    framework::openChildWindow(&first);
    framework::setWindowHost(nullptr);
    EXPECT_EQ(host.opened, QList<QWidget *>{&first});
    EXPECT_FALSE(first.isVisible());

    QPointer<QWidget> second = new QWidget;
    framework::openChildWindow(second);
    EXPECT_EQ(host.opened.size(), 1);
    EXPECT_TRUE(second->isVisible());
    second->close();
    deleteClosedWindows();
    EXPECT_TRUE(second.isNull());
}

} // namespace
