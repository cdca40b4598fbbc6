/*
 * Tests the message box that core::MesajGoster opens: the buttons and answers of each kind, the
 * layout of its text, its timer, its colours and icons. showBox installs the dialog service,
 * queues a callback and calls MesajGoster, which blocks while the box is open; the callback runs
 * inside that wait. There the test's lambda copies what it needs into local variables and ends the
 * box by a key, a click or close(). The checks on those copies and on the returned answer follow
 * after the box has gone.
 */
#include "framework/messages/dialogmessages.h"
#include "framework/skin/skin.h"
#include "framework/messages/tfu4fmsg.h"

#include "core/session/session.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::Tfu4fmsg;

namespace {

/// Shows one box through the dialog service and runs `whileOpen` on it once
/// it is up; a box still open after five seconds is closed so that a
/// failing test cannot hang.
int showBox(const QString &text, const QString &caption, int kind, const std::function<void(Tfu4fmsg &)> &whileOpen,
            const core::Session *session = nullptr)
{
    // Lives on this stack frame while the global pointer refers to it, so the pointer has to be
    // reset before the function returns.
    framework::DialogMessages service(session);
    core::setMessageService(&service);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the box was still open";
        // The answer -1 is none of those the tests expect, so a forced end cannot pass for a real
        // one.
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            box->done(-1);
    });
    // Started before MesajGoster, since nothing after that call runs until the box has closed.
    guard.start(5000);
    // A zero timer fires once an event loop runs, and the next one to run is the box's own. By
    // then the box is the active modal widget.
    QTimer::singleShot(0, qApp, [&] {
        auto *box = dynamic_cast<Tfu4fmsg *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no box open";
        whileOpen(*box);
    });
    const int result = core::MesajGoster(text, caption, kind);
    core::setMessageService(nullptr);
    return result;
}

// Gives "name=text@x,y" for the visible buttons, in the fixed order of the loop and not by
// position. A child of a hidden window does not count as visible, so this has to be called while
// the box is open.
QStringList visibleCaptions(const Tfu4fmsg &box)
{
    QStringList captions;
    for (const QPushButton *b : {box.btnTamam, box.btnEvet, box.btnHayir, box.btnIptal})
        if (b->isVisible())
            captions << b->objectName() + QLatin1Char('=') + b->text() + QLatin1Char('@') + QString::number(b->x())
                    + QLatin1Char(',') + QString::number(b->y());
    return captions;
}

void press(Tfu4fmsg &box, Qt::Key key)
{
    // The key goes where a user's key would go, to the focused button, and to the box itself if
    // nothing has the focus.
    QWidget *target = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(target, key);
}

} // namespace

TEST(Tfu4fmsg, ButtonsOfEachKindAnswerEnterAndEsc)
{
    // Kind 4 shows btnEvet and btnHayir under the captions Tamam and Vazgeç, and their answers
    // change with the captions: 1 and 2 instead of the 6 and 7 of kind 1. Kind 2 has a single
    // button, so Esc answers 1 just as Enter does.
    const struct Case {
        int kind;
        Qt::Key key;
        int expected;
        QStringList buttons;
    } cases[] = {
        {1, Qt::Key_Return, 6, {"btnEvet=&Evet@180,110", "btnHayir=&Hayır@280,110"}},
        {1, Qt::Key_Escape, 7, {"btnEvet=&Evet@180,110", "btnHayir=&Hayır@280,110"}},
        {2, Qt::Key_Return, 1, {"btnTamam=&Tamam@200,110"}},
        {2, Qt::Key_Escape, 1, {"btnTamam=&Tamam@200,110"}},
        {3, Qt::Key_Return, 6, {"btnEvet=&Evet@100,110", "btnHayir=&Hayır@200,110", "btnIptal=&Vazgeç@300,110"}},
        {3, Qt::Key_Escape, 2, {"btnEvet=&Evet@100,110", "btnHayir=&Hayır@200,110", "btnIptal=&Vazgeç@300,110"}},
        {4, Qt::Key_Return, 1, {"btnEvet=&Tamam@180,110", "btnHayir=&Vazgeç@280,110"}},
        {4, Qt::Key_Escape, 2, {"btnEvet=&Tamam@180,110", "btnHayir=&Vazgeç@280,110"}},
    };
    for (const Case &c : cases) {
        QStringList shown;
        QString focused;
        const int result = showBox(QStringLiteral("Soru?"), QStringLiteral("Uyarı"), c.kind, [&](Tfu4fmsg &box) {
            // Read before the key is pressed, because the key closes the box and hides its
            // buttons.
            shown = visibleCaptions(box);
            focused = box.focusWidget() ? box.focusWidget()->objectName() : QString();
            press(box, c.key);
        });
        const QString what = QStringLiteral("kind %1, key %2").arg(c.kind).arg(c.key == Qt::Key_Escape ? "Esc" : "Enter");
        EXPECT_EQ(result, c.expected) << qPrintable(what);
        EXPECT_EQ(shown, c.buttons) << qPrintable(what);
        // The first button listed must have the focus. If nothing has it, the name is empty and
        // the prefix is a bare "=", which fails as well.
        EXPECT_TRUE(c.buttons.first().startsWith(focused + QLatin1Char('='))) << qPrintable(what) << ", focus on "
                                                                              << qPrintable(focused);
    }
}

TEST(Tfu4fmsg, ShowsTheTextCentredInBoldUnderTwoEmptyLines)
{
    QString text;
    QString title;
    Qt::Alignment alignment;
    bool bold = false;
    QSize size;
    bool onTop = false;
    QPoint centre;
    QRect desktop;
    showBox(QStringLiteral("Birinci satır\nİkinci satır"), QStringLiteral("Uyarı"), 2, [&](Tfu4fmsg &box) {
        text = box.Memo1->toPlainText();
        title = box.windowTitle();
        // The alignment is read from the document's default option, which holds for every
        // paragraph that sets none of its own.
        alignment = box.Memo1->document()->defaultTextOption().alignment();
        bold = box.Memo1->font().bold();
        size = box.size();
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        centre = box.frameGeometry().center();
        desktop = box.screen()->availableGeometry();
        box.btnTamam->click();
    });
    EXPECT_EQ(text, QStringLiteral("\n\nBirinci satır\nİkinci satır"));
    EXPECT_EQ(title, QStringLiteral("Uyarı"));
    EXPECT_EQ(alignment, Qt::AlignHCenter);
    EXPECT_TRUE(bold);
    EXPECT_EQ(size, QSize(425, 180));
    EXPECT_TRUE(onTop);
    // The horizontal and vertical distances are added up. Two pixels leave room for rounding, as a
    // width of 425 has no exact middle.
    EXPECT_LE((centre - desktop.center()).manhattanLength(), 2);
}

TEST(Tfu4fmsg, ALongTextGrowsTheBoxUntilItAllShows)
{
    QSize size;
    // Starts at a value the check refuses, so the test also fails if the lambda never runs.
    int hidden = -1;
    int buttonGap = 0;
    const QString text = QStringLiteral("!!! Sayım kabul işleminden sonra sayım bilgileri silinir !!!\n\n"
                                        "Sayım kabul yapmadan önce gerekli raporları alınız");
    showBox(text, QString(), 2, [&](Tfu4fmsg &box) {
        size = box.size();
        // A scroll bar whose maximum is 0 has nothing to scroll, so the whole text fits into the
        // memo.
        hidden = box.Memo1->verticalScrollBar()->maximum();
        // Measured from the memo's lower edge to the button's top, so it holds for any height the
        // box grows to.
        buttonGap = box.btnTamam->y() - (box.Memo1->y() + box.Memo1->height());
        box.btnTamam->click();
    });
    EXPECT_EQ(size.width(), 425);
    EXPECT_GT(size.height(), 180);
    EXPECT_EQ(hidden, 0) << "no part of the text is scrolled out of sight";
    EXPECT_EQ(buttonGap, 10) << "the buttons move down with the text";
}

TEST(Tfu4fmsg, AKindWithoutButtonsIgnoresEscAndClosesOnlyByTheTitleBar)
{
    // Both flags start as the opposite of what is expected.
    bool openAfterEsc = false;
    bool anyButton = true;
    const int result = showBox(QStringLiteral("Bekleyin"), QString(), 0, [&](Tfu4fmsg &box) {
        anyButton = !visibleCaptions(box).isEmpty();
        press(box, Qt::Key_Escape);
        press(box, Qt::Key_Return);
        openAfterEsc = box.isVisible();
        // Neither key has ended the box, so it is closed here; otherwise the guard in showBox
        // would report a failure. Closing answers 2.
        box.close();
    });
    EXPECT_FALSE(anyButton);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(result, 2);
}

TEST(Tfu4fmsg, TheTitleBarButtonAnswersCancelWhateverTheKind)
{
    // For kind 2 this differs from Esc: the key answers 1 there, the title bar 2.
    for (int kind : {1, 2, 3, 4})
        EXPECT_EQ(showBox(QStringLiteral("?"), QString(), kind, [](Tfu4fmsg &box) { box.close(); }), 2) << "kind " << kind;
}

TEST(Tfu4fmsg, BringsItselfToTheFrontAgainAfterASecond)
{
    bool armed = false;
    int interval = 0;
    bool stillArmed = true;
    showBox(QStringLiteral("?"), QString(), 2, [&](Tfu4fmsg &box) {
        armed = box.Timer1->isActive();
        interval = box.Timer1->interval();
        // qWaitFor keeps processing events while it waits, so the timer can fire although the
        // lambda has not returned. It gives false on a timeout, hence the negation.
        stillArmed = !QTest::qWaitFor([&] { return !box.Timer1->isActive(); }, 5000);
        box.btnTamam->click();
    });
    EXPECT_TRUE(armed);
    EXPECT_EQ(interval, 1000);
    EXPECT_FALSE(stillArmed) << "the timer fires once";
}

TEST(Tfu4fmsg, TakesTheSessionsColoursAndIcons)
{
    QTemporaryDir dir;
    core::Session session(dir.filePath(QStringLiteral("vexa.ini")));
    // Red is the lowest byte, so 0x112233 becomes red 0x33, green 0x22, blue 0x11, and 0x0000FF is
    // pure red.
    session.slot<vexa::framework::Skin>().IcerikRengi = 0x112233;
    session.slot<vexa::framework::Skin>().YaziRengi = 0x0000FF;
    // Ninety filled images give the box positions 0 to 89 to choose its button icons from.
    for (int n = 0; n < 90; ++n) {
        QImage icon(24, 24, QImage::Format_ARGB32);
        icon.fill(QColor(n, 0, 0));
        session.slot<vexa::framework::Skin>().pngResim24 << icon;
    }
    QColor background, textColour;
    bool icons = false;
    showBox(QStringLiteral("?"), QString(), 3, [&](Tfu4fmsg &box) {
        background = box.palette().color(QPalette::Window);
        textColour = box.Memo1->palette().color(QPalette::Text);
        icons = !box.btnEvet->icon().isNull() && !box.btnHayir->icon().isNull() && !box.btnIptal->icon().isNull();
        press(box, Qt::Key_Escape);
    }, &session);
    EXPECT_EQ(background, QColor(0x33, 0x22, 0x11));
    EXPECT_EQ(textColour, QColor(0xFF, 0, 0));
    EXPECT_TRUE(icons);
}
