/*
 * Runs four desktop helpers against real Qt widgets: opening a document, putting a skin picture on
 * a widget, popping a menu under a button and bringing a window to the front. The tests share
 * nothing; each builds the widgets, session or recorded messages it needs. The file-opening test
 * depends on scope: its FileOpener has to be alive for the successful open and gone again for the
 * last call.
 */
#include "framework/desktop/desktoproutines.h"
#include "framework/skin/skin.h"

#include "core/messages/scriptedmessages.h"
#include "core/session/session.h"
#include "tests/support/fileopener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(DosyaAc, OpensTheTrimmedPathAndOtherwiseSaysWhichFileAndWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("teklif 12.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    core::ScriptedMessages messages;
    {
        vexa::testing::FileOpener opener;
        // The blanks around folder and name must go, while the one inside "teklif 12.pdf" must
        // stay, so trimming may touch the ends only.
        framework::DosyaAc(QLatin1Char(' ') + dir.path() + QLatin1Char(' '), QStringLiteral(" teklif 12.pdf "));
        EXPECT_EQ(opener.opened, QStringList{path});
        EXPECT_TRUE(messages.shown().isEmpty());

        // A missing file never reaches the opener.
        framework::DosyaAc(dir.path(), QStringLiteral("yok.pdf"));
        EXPECT_EQ(opener.opened.size(), 1);
        EXPECT_EQ(messages.lastText(),
                  QStringLiteral("Dosya açılamıyor\r\n\r\n%1\r\nDosya bulunamadı.").arg(dir.filePath(QStringLiteral("yok.pdf"))));
    }
    // The offscreen platform, like a desktop without xdg-open, has no opener.
    messages.clear();
    framework::DosyaAc(dir.path(), QStringLiteral("teklif 12.pdf"));
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("Dosya açılamıyor\r\n\r\n%1\r\nBu bilgisayarda \".pdf\" dosyalarını açacak bir program "
                             "bulunamadı.")
                  .arg(path));
}

TEST(ResimAta, PutsThePictureOnButtonsAndLabelsOnly)
{
    core::Session session(QDir::temp().filePath(QStringLiteral("vexa-resimata.ini")));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // Index 0 is red and index 1 blue, so a wrong index shows up as the wrong colour.
    session.slot<vexa::framework::Skin>().imgResim16 = {red, blue};

    QToolButton button;
    framework::ResimAta(session, 1, &button);
    ASSERT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));

    QLabel label;
    framework::ResimAta(session, 0, &label);
    EXPECT_EQ(label.pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));

    // Out of the list, or on another kind of widget, nothing changes.
    framework::ResimAta(session, 2, &button);
    framework::ResimAta(session, -1, &label);
    EXPECT_EQ(button.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(label.pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));
    QLineEdit edit;
    // These two calls have no expectation after them; they pass by returning without a crash.
    framework::ResimAta(session, 0, &edit);
    framework::ResimAta(session, 0, nullptr);
}

TEST(PopupGoster, ThePopupOpensJustBelowTheButton)
{
    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    auto *panel = new QWidget(&window);
    panel->setGeometry(10, 20, 300, 200);
    auto *button = new QToolButton(panel);
    button->setGeometry(30, 40, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QMenu menu;
    menu.addAction(QStringLiteral("Yazdır"));
    framework::PopupGoster(button, &menu);
    ASSERT_TRUE(menu.isVisible());
    // The button is 24 high, so y = 24 is the first row under it and 2 more make the gap. In the
    // window it sits at (10+30, 20+40) = (40, 60); with the window at (100, 80) the menu belongs
    // at (140, 166).
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 24 + 2)));
    menu.hide();

    framework::PopupGoster(button, nullptr);
}

TEST(PencereOneGetir, RestoresAndActivatesTheWindow)
{
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    second.activateWindow();
    // Unless the second window is active first, finding the first one active later would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));

    auto *child = new QLineEdit(&first);
    first.showMinimized();
    // A child is passed on purpose: the routine has to find the window that holds it. The later
    // call on the already active window must also return true.
    EXPECT_TRUE(framework::PencereOneGetir(child));
    EXPECT_FALSE(first.isMinimized());
    EXPECT_TRUE(first.isActiveWindow());
    EXPECT_TRUE(framework::PencereOneGetir(&first));
}

} // namespace

