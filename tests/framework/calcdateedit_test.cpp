/*
 * Drives the amount edit and the date edit with synthetic key and focus events and compares the
 * text shown with the value read. Entry has two stages: text is filtered or regrouped while keys
 * arrive, then brought to its final form, or refused, when focus leaves. The calculator is modal,
 * so its script is queued on a timer before the key press that opens it. Expected amounts use a
 * dot between thousands and a comma before decimals.
 */
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"

#include "core/messages/scriptedmessages.h"
#include "platform/usererror.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vexa;
using framework::TaCalcEdit;
using framework::TaDateEdit;

namespace {

/// Leaves the edit as Tab would.
void leave(QWidget &edit)
{
    // sendEvent() delivers synchronously, so the edit has finished its exit work when this
    // returns. No real focus moves, which lets the tests use edits that were never shown.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &out);
}

/// Presses F6 on `edit` and runs `inCalculator` on the calculator once it is
/// up; a calculator still open after five seconds fails the test.
void withCalculator(TaCalcEdit &edit, const std::function<void(QDialog &)> &inCalculator)
{
    // The timer must be queued before the key press: keyClick() does not return while the modal
    // calculator runs, and the timer fires inside that inner event loop. This also keeps the
    // locals captured by reference alive.
    bool seen = false;
    QTimer::singleShot(0, qApp, [&] {
        auto *calculator = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // ASSERT_NE leaves only this lambda. `seen` then stays false, so the check after the key
        // press fails as well.
        ASSERT_NE(calculator, nullptr);
        seen = true;
        inCalculator(*calculator);
        if (calculator->isVisible()) {
            // Without the reject() a calculator left open would block keyClick() for good. With
            // the calculator as context object, the timer is dropped if the dialog is destroyed
            // first.
            QTimer::singleShot(5000, calculator, [calculator] {
                ADD_FAILURE() << "the calculator was still open";
                calculator->reject();
            });
        }
    });
    QTest::keyClick(&edit, Qt::Key_F6);
    EXPECT_TRUE(seen);
}

// Finds the display by its object name, so renaming that line edit breaks the tests that read it.
QString display(QDialog &calculator)
{
    return calculator.findChild<QLineEdit *>(QStringLiteral("Display"))->text();
}

TEST(TaCalcEdit, TypedNumbersAreFormattedWhileEditing)
{
    // `text` and `value` are checked while the edit is still being typed in, `afterExit` once
    // focus has left.
    struct Case
    {
        int decimals;
        const char *typed;
        const char *text;
        double value;
        const char *afterExit;
    };
    // Surplus decimals are dropped, not rounded: "1,239" at two decimals stops at 1,23. At zero
    // decimals the comma itself is ignored, so "1234,5" becomes the digits 12345. A minus counts
    // only in front, and a lone one reads as 0. Leaving pads the decimals: ",5" at three becomes
    // "0,500".
    const Case cases[] = {
        {2, "1234,5", "1.234,5", 1234.5, "1.234,50"},
        {2, "1,239", "1,23", 1.23, "1,23"},
        {0, "1234,5", "12.345", 12345, "12.345"},
        {0, "-1234567", "-1.234.567", -1234567, "-1.234.567"},
        {0, "007", "7", 7, "7"},
        {0, "12a-3", "123", 123, "123"},
        {0, "-", "-", 0, "0"},
        {3, ",5", ",5", 0.5, "0,500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TaCalcEdit edit;
        edit.setDecimals(c.decimals);
        // A new edit shows a zero, which would otherwise mix with the typed digits.
        edit.clear();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit.value(), c.value);
        leave(edit);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.afterExit));
    }
}

TEST(TaCalcEdit, CursorStaysAfterTheDigitTyped)
{
    TaCalcEdit edit;
    edit.setDecimals(0);
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("1234"));
    // From "1.234" with the cursor in front, typing 5 gives "51.234". The cursor must follow the
    // digit to position 1, although the whole text was regrouped.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(edit.text(), QStringLiteral("51.234"));
    EXPECT_EQ(edit.cursorPosition(), 1);
    edit.end(false);
    // Removing the last digit leaves 5123, so the separator moves one place left.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("5.123"));
}

TEST(TaCalcEdit, ZeroShowsAsZeroAndValuesRoundToTheDecimals)
{
    TaCalcEdit edit;
    edit.setDecimals(0);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    // The mask strips the vertical flags, so only the horizontal alignment is compared.
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Halves round away from zero: 2.5 gives 3, where rounding to even would give 2. A negative
    // value that rounds to zero loses its sign.
    edit.setValue(2.5);
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
    edit.setValue(-0.4);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    edit.setDecimals(2);
    edit.setValue(1234567.891);
    EXPECT_EQ(edit.text(), QStringLiteral("1.234.567,89"));
    edit.clear();
    EXPECT_EQ(edit.value(), 0);
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("0,00"));

    // The dot is only a thousands separator here, so "1.000" is a thousand. Empty text is a valid
    // zero, while letters or a second comma give no value at all.
    EXPECT_EQ(TaCalcEdit::readNumber(QStringLiteral("1.000")), 1000.0);
    EXPECT_EQ(TaCalcEdit::readNumber(QStringLiteral(" -2,5 ")), -2.5);
    EXPECT_EQ(TaCalcEdit::readNumber(QString()), 0.0);
    EXPECT_EQ(TaCalcEdit::readNumber(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(TaCalcEdit::readNumber(QStringLiteral("1,2,3")), std::nullopt);
}

TEST(TaCalcEdit, CalculatorResultGoesIntoTheEdit)
{
    TaCalcEdit edit;
    edit.setDecimals(2);
    edit.setValue(12);
    withCalculator(edit, [](QDialog &calculator) {
        EXPECT_EQ(calculator.windowTitle(), QStringLiteral("Hesap Makinesi"));
        // The display starts from the edit's value without padded decimals: "12", not "12,00".
        EXPECT_EQ(display(calculator), QStringLiteral("12"));
        // Left to right, as a pocket calculator: (12 + 3) × 2, then ÷ 8.
        QTest::keyClicks(&calculator, QStringLiteral("+3*2"));
        QTest::keyClicks(&calculator, QStringLiteral("="));
        EXPECT_EQ(display(calculator), QStringLiteral("30"));
        // The result of "=" stays as the left operand: 30 / 8 = 3.75. Return works out the pending
        // division and closes the calculator.
        QTest::keyClicks(&calculator, QStringLiteral("/8"));
        QTest::keyClick(&calculator, Qt::Key_Return);
    });
    EXPECT_EQ(edit.text(), QStringLiteral("3,75"));

    edit.setDecimals(0);
    withCalculator(edit, [](QDialog &calculator) {
        // The first digit replaces the value carried in. 9 / 2 = 4.5 is then rounded to the edit's
        // zero decimals, giving 5.
        QTest::keyClicks(&calculator, QStringLiteral("9/2"));
        QTest::keyClick(&calculator, Qt::Key_Enter);
    });
    EXPECT_EQ(edit.text(), QStringLiteral("5"));

    withCalculator(edit, [](QDialog &calculator) {
        // A division by zero shows the error text and Return does not accept it; Escape closes
        // without touching the edit.
        QTest::keyClicks(&calculator, QStringLiteral("5/0"));
        QTest::keyClick(&calculator, Qt::Key_Return);
        EXPECT_TRUE(calculator.isVisible());
        EXPECT_EQ(display(calculator), QStringLiteral("Hata"));
        QTest::keyClick(&calculator, Qt::Key_Escape);
    });
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
}

TEST(TaDateEdit, DatesAreTypedAndEmptyIsNoDate)
{
    TaDateEdit edit;
    EXPECT_FALSE(edit.date().isValid());
    QTest::keyClicks(&edit, QStringLiteral("5.3.2024"));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 5));
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2024"));
    edit.clear();
    leave(edit);
    EXPECT_FALSE(edit.date().isValid());
    // Letters are filtered out as they are typed, and eight digits without dots read as day, month
    // and year.
    QTest::keyClicks(&edit, QStringLiteral("ab05032024"));
    EXPECT_EQ(edit.text(), QStringLiteral("05032024"));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 5));
    edit.setDate(QDate());
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(TaDateEdit::readDate(QStringLiteral("31.01.2024")), QDate(2024, 1, 31));
    EXPECT_FALSE(TaDateEdit::readDate(QStringLiteral("31.02.2024")).isValid());
}

TEST(TaDateEdit, AnImpossibleDateIsRefusedAndStaysForCorrection)
{
    // Collects the message raised on leaving, so its text can be checked.
    core::ScriptedMessages messages;
    QWidget window;
    TaDateEdit from(&window);
    TaDateEdit to(&window);
    from.setDate(QDate(2024, 1, 1));
    to.setDate(QDate(2024, 1, 31));
    window.show();
    QApplication::setActiveWindow(&window);
    // hasFocus() is true only inside the active window, so the focus checks below mean nothing
    // until activation is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    to.setFocus();
    to.selectAll();
    QTest::keyClicks(&to, QStringLiteral("31.02.2024"));
    // An impossible date throws instead of returning an invalid QDate, which would look the same
    // as an empty edit.
    EXPECT_THROW(to.date(), platform::UserError);
    QTest::keyClick(&to, Qt::Key_Tab);
    EXPECT_EQ(messages.lastText(), QStringLiteral("\"31.02.2024\" geçerli bir tarih değil"));
    EXPECT_EQ(to.text(), QStringLiteral("31.02.2024")) << "never another day";
    EXPECT_TRUE(to.hasFocus());
    EXPECT_EQ(from.text(), QStringLiteral("01.01.2024")) << "the other date of the pair stays";

    to.selectAll();
    QTest::keyClicks(&to, QStringLiteral("29.2.2024"));
    QTest::keyClick(&to, Qt::Key_Tab);
    EXPECT_EQ(to.date(), QDate(2024, 2, 29));
    EXPECT_EQ(to.text(), QStringLiteral("29.02.2024"));
    EXPECT_EQ(from.date(), QDate(2024, 1, 1));
}

TEST(TaDateEdit, F6OpensTheCalendarWithTheWeekendMarked)
{
    TaDateEdit edit;
    edit.setDate(QDate(2024, 3, 5));
    edit.show();
    QTest::keyClick(&edit, Qt::Key_F6);
    QCalendarWidget *calendar = edit.calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        EXPECT_EQ(calendar->weekdayTextFormat(day).foreground().color(), QColor(Qt::red)) << day;
    for (const Qt::DayOfWeek day : {Qt::Monday, Qt::Friday})
        EXPECT_NE(calendar->weekdayTextFormat(day).foreground().color(), QColor(Qt::red)) << day;
    // Emitting the signal stands for the user choosing a day; it must both close the calendar and
    // fill the edit.
    Q_EMIT calendar->activated(QDate(2024, 3, 9));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(edit.date(), QDate(2024, 3, 9));
}

} // namespace
