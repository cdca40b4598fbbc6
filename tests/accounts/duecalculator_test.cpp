/*
 * Checks due date and delay arithmetic, first through the plain functions and then through the
 * calculator window. The window test creates the form by class name from the session's registry,
 * types into its fields and reads the answer after each change. The window holds two separate
 * calculations: a start date and a number of days give a due date, and two other dates give a
 * delay.
 */
#include "accounts/duecalculator/duedates.h"
#include "accounts/duecalculator/tfvadehesap.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "framework/forms/formclasses.h"
#include "framework/widgets/tacalcedit.h"
#include "framework/widgets/tadateedit.h"
#include "accounts/accountsmodule.h"
#include "tests/support/screenshot.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(DueDates, TheDueDateFollowsTheCalendar)
{
    // From 31 January, 28 days reach 28 February 2023 and two more give 2 March; the leap year
    // 2024 has one day more in February, so the same 30 days end on 1 March. Negative days count
    // backwards, and a null start gives a null due date.
    const struct
    {
        QDate start;
        int days;
        QDate due;
    } cases[] = {
        {{2023, 1, 31}, 30, {2023, 3, 2}},
        {{2024, 1, 31}, 30, {2024, 3, 1}},
        {{2024, 3, 5}, 0, {2024, 3, 5}},
        {{2024, 3, 5}, -5, {2024, 2, 29}},
        {{}, 30, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(accounts::dueDate(c.start, c.days), c.due);
    }
}

TEST(DueDates, TheDelayIsInDaysWithTheAmountsDecimals)
{
    // The delay is the second date minus the first, so swapping them changes the sign. The three
    // years to March 2024 are 365 + 365 + 366 = 1096 days, long enough to show the dot between
    // thousands. A missing date gives an empty text, not zero.
    const struct
    {
        QDate first;
        QDate second;
        int decimals;
        const char *text;
    } cases[] = {
        {{2024, 3, 1}, {2024, 3, 13}, 2, "12,00"},
        {{2024, 3, 13}, {2024, 3, 1}, 2, "-12,00"},
        {{2021, 3, 1}, {2024, 3, 1}, 2, "1.096,00"},
        {{2024, 3, 1}, {2024, 3, 13}, 0, "12"},
        {{}, {2024, 3, 13}, 2, ""},
        {{2024, 3, 1}, {}, 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(accounts::delayText(c.first, c.second, c.decimals), QString::fromUtf8(c.text));
    }
}

TEST(DueCalculatorWindow, AnswersAsTheUserTypes)
{
    QTemporaryDir config;
    core::Session session(config.filePath(QStringLiteral("vexa.ini")));
    // The window takes its initial dates from here, so this is set before the form is created; a
    // fixed day keeps the expected values independent of the clock.
    session.Bugun = QDate(2023, 1, 31);
    session.slot<core::Formats>().CarDec = 2;
    // The form class can be created by name only after the module has registered it.
    accounts::AccountsModule().registerInto(session.registry());
    std::unique_ptr<QWidget> created(
        session.registry().part<framework::FormClasses>().create(QStringLiteral("Tfvadehesap"), session));
    auto *form = dynamic_cast<accounts::Tfvadehesap *>(created.get());
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vade Hesabı"));
    EXPECT_EQ(form->aDateEdit1->date(), QDate(2023, 1, 31));
    EXPECT_EQ(form->aDateEdit4->date(), QDate(2023, 1, 31));
    // The start date is filled in, but without a number of days there is no due date yet.
    EXPECT_EQ(form->aDateEdit2->text(), QString());
    EXPECT_EQ(form->Edit1->text(), QString()) << "the first date is empty";
    EXPECT_TRUE(form->aDateEdit2->isReadOnly());
    EXPECT_TRUE(form->Edit1->isReadOnly());

    form->aCalcEdit1->setText(QStringLiteral("30"));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2023, 3, 2));
    form->aDateEdit1->setText(QStringLiteral("31.0"));
    EXPECT_EQ(form->aDateEdit2->text(), QString()) << "no due date while the start is no date";
    // A day and month of one digit are accepted, and the 30 days typed earlier still apply: 1
    // February plus 30 is 3 March.
    form->aDateEdit1->setText(QStringLiteral("1.2.2023"));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2023, 3, 3));

    // The fourth field still holds 31 January, so the delay is 31 - 19 = 12; moving it to the 15th
    // gives 15 - 19 = -4.
    form->aDateEdit3->setText(QStringLiteral("19.01.2023"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("12,00"));
    form->aDateEdit4->setText(QStringLiteral("15.01.2023"));
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-4,00"));
    vexa::testing::saveScreenshot(*form, QStringLiteral("vadehesap"));
    form->aDateEdit3->clear();
    EXPECT_EQ(form->Edit1->text(), QString());
}

} // namespace
