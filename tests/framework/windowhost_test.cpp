/*
 * Tests where a child window goes and how the form under a widget is found. openChildWindow shows
 * the widget as a window of its own, unless setWindowHost has installed a host that receives it
 * instead. formOf climbs from an object to the form it stands on, and senderFormAs gives that form
 * as another type, or null. The installed host is shared state, so the test that sets one takes it
 * out again.
 */
#include "framework/forms/tfbaseform.h"
#include "framework/forms/windowhost.h"
#include "framework/skin/skin.h"

#include "core/session/session.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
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
        // Read after the base call, so it shows whether the base has already applied the skin's
        // colour when a derived form goes on.
        colourWhenShown = palette().color(QPalette::Window);
    }

    QColor colourWhenShown;
};

class RecordingHost final : public framework::WindowHost
{
public:
    // Notes the pointer without showing or owning the widget, which lets a test pass one from its
    // stack.
    void openChild(QWidget *window) override { opened << window; }

    QList<QWidget *> opened;
};

void deleteClosedWindows()
{
    // Closing posts the deletion as an event. No event loop runs in these tests, so that event has
    // to be sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowHost, WithoutAMainWindowAFormIsAWindowOfItsOwnFreedWhenItCloses)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    session.slot<framework::Skin>().IcerikRengi = 0x204080;

    // A QPointer turns null when its object is deleted, which makes the freeing visible at the
    // end.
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

    // Allocated with new because, without a host, the window is deleted when it closes.
    QPointer<QWidget> second = new QWidget;
    framework::openChildWindow(second);
    EXPECT_EQ(host.opened.size(), 1);
    EXPECT_TRUE(second->isVisible());
    second->close();
    deleteClosedWindows();
    EXPECT_TRUE(second.isNull());
}

/// What a form that opened another is called back through.
class Owner
{
public:
    // The virtual destructor makes the class polymorphic, so a widget pointer can be cast across
    // to it at run time.
    virtual ~Owner() = default;
};

class OwnerForm final : public QWidget, public Owner
{
};

TEST(WindowHost, AWidgetsFormIsTheFormItStandsOnAlsoInATabOfTheMainWindow)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *hosted = new OwnerForm;
    // The sub-window becomes the form's parent, so QWidget::window() would lead to the main
    // window; the form has to be found below that.
    area->addSubWindow(hosted);
    auto *page = new QWidget(hosted);
    auto *field = new QLineEdit(page);
    // A child of the hosted form but a window in its own right. The climb from its field ends
    // here, and as a QDialog is no Owner, the second answer is null.
    auto *dialog = new QDialog(hosted);
    auto *dialogField = new QLineEdit(dialog);
    OwnerForm alone;
    auto *aloneField = new QLineEdit(&alone);
    QObject plain;

    const struct
    {
        const char *what;
        QObject *object;
        QWidget *form;
        Owner *owner;
    } cases[] = {
        {"a field on a hosted form", field, hosted, hosted},
        {"the hosted form", hosted, hosted, hosted},
        {"a field of a dialog over it", dialogField, dialog, nullptr},
        {"a field on a form of its own", aloneField, &alone, &alone},
        {"the main window", &main, &main, nullptr},
        {"no widget", &plain, nullptr, nullptr},
        {"nothing", nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(framework::formOf(c.object), c.form);
        EXPECT_EQ(framework::senderFormAs<Owner>(c.object), c.owner);
    }
}

} // namespace
