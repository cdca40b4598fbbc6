/*
 * Tests the helper that adds an item to a form's menu, giving it a caption, object name, shortcut
 * and handler. Real key clicks in an active window show where the shortcut works, and triggering
 * the returned action shows that the handler runs. The last test covers handlers that throw: an
 * Abort ends silently, while a UserError becomes a message.
 */
#include "framework/forms/menuitems.h"

#include "core/messages/scriptedmessages.h"
#include "platform/abort.h"
#include "platform/usererror.h"
#include "tests/support/qtprinters.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace
{

// One handler counts its runs, the other refuses by throwing Abort, so tests can tell a handler
// that ran from one that stopped early.
class Form : public QWidget
{
public:
    using QWidget::QWidget;
    void CariKart1Click() { ++opened; }
    void StokBilgi1Click() { throw platform::Abort(); }
    int opened = 0;
};

// InForm also adds the action to the form itself, which lets F5 reach it from a field. InMenu
// leaves it in the menu alone, so the key runs nothing, but triggering the item still does.
TEST(MenuItems, TheKeyWorksAnywhereInTheFormOrOnlyThroughTheMenu)
{
    const struct {
        const char *name;
        framework::ItemKey where;
        int runsOnKey;
    } cases[] = {
        {"in the form: from a field of the form", framework::ItemKey::InForm, 1},
        {"in the menu: left to the form's own key handling", framework::ItemKey::InMenu, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        QMenu menu(&form);
        auto *field = new QLineEdit(&form);
        QAction *first = framework::addMenuItem(form, menu, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                                                &Form::CariKart1Click, c.where);
        // An empty handler is allowed: the action is created and placed like the first, and
        // triggering it changes nothing.
        QAction *second = framework::addMenuItem(form, menu, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                                                 {}, c.where);
        ASSERT_EQ(menu.actions(), (QList<QAction *>{first, second}));
        EXPECT_EQ(first->text(), u"Cari Kart"_s);
        EXPECT_EQ(first->objectName(), u"CariKart1"_s);
        EXPECT_EQ(first->shortcut(), QKeySequence(Qt::Key_F5));
        EXPECT_EQ(form.actions().contains(first), c.where == framework::ItemKey::InForm);

        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F5);
        EXPECT_EQ(form.opened, c.runsOnKey);
        first->trigger();
        // With InForm the key has already run the handler once, so the trigger makes 2. With
        // InMenu it makes 1.
        EXPECT_EQ(form.opened, c.runsOnKey + 1) << "the menu runs it wherever its key works";
        second->trigger();
        EXPECT_EQ(form.opened, c.runsOnKey + 1) << "an item without a handler is the caller's to connect";
    }
}

// Both forms sit in one window with F5 on each, which Qt would treat as ambiguous if the shortcuts
// covered the whole window. The focus decides instead: it is in the second form, so only that
// handler runs.
TEST(MenuItems, TwoFormsOfOneWindowWithTheSameKeyEachRunTheirOwn)
{
    QWidget window;
    Form first(&window);
    Form second(&window);
    first.move(0, 0);
    second.move(0, 100);
    // Each menu is a child of its form, which frees it.
    for (Form *form : {&first, &second})
        framework::addMenuItem(*form, *new QMenu(form), u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                               &Form::CariKart1Click);
    auto *field = new QLineEdit(&second);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(second.opened, 1);
    EXPECT_EQ(first.opened, 0);
}

TEST(MenuItems, AHandlerRunsThroughTheControlEvent)
{
    // Must exist before the handlers run, so that it receives the message they cause.
    core::ScriptedMessages messages;
    Form form;
    QMenu menu(&form);
    QAction *refused = framework::addMenuItem(form, menu, u"Stok Bilgi"_s, u"StokBilgi1"_s, {}, &Form::StokBilgi1Click);
    QAction *failing = framework::addMenuItem(form, menu, u"Cari Ekstre"_s, u"CariEkstre1"_s, {},
                                              [] { throw platform::UserError(u"Cari kodu boş"_s); });
    // Neither exception may leave trigger(), since the test would then end here.
    refused->trigger();
    EXPECT_TRUE(messages.shown().isEmpty()) << "a refused check ends quietly";
    failing->trigger();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u"Cari kodu boş"_s);
}

} // namespace
