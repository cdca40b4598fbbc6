/*
 * Answers a modal output dialog from inside its own event loop and reads the chosen destination
 * letter from FDokum once exec has returned. One dialog object is shown six times, a button click
 * and an Escape for each of three buttons, so a choice left over from one showing would surface in
 * the next.
 */
#include "printing/dialogs/tfprintsor.h"

#include "tests/core/sessiontest.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vexa;
using printing::Tfprintsor;

namespace {

class OutputChoice : public vexa::testing::SessionTest
{
};

/// Runs the dialog modally and lets `act` answer it once it shows.
QString chosen(Tfprintsor &dialog, const std::function<void()> &act)
{
    // Queued before exec, which blocks until the dialog closes; the zero delay lets act run as
    // soon as the loop turns.
    QTimer::singleShot(0, &dialog, act);
    dialog.exec();
    return dialog.FDokum;
}

TEST_P(OutputChoice, EachButtonNamesItsDestinationAndEscNone)
{
    Tfprintsor dialog(session());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Döküm"));
    const std::pair<QPushButton *, QString> buttons[] = {
        {dialog.btnEkran, "E"}, {dialog.btnYazici, "Y"}, {dialog.btnMail, "M"}};
    for (const auto &[button, destination] : buttons) {
        EXPECT_EQ(chosen(dialog, [b = button] { b->click(); }), destination) << qPrintable(button->text());
        // A new showing starts without the last choice.
        EXPECT_EQ(chosen(dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); }), QString());
    }
}

VEXA_INSTANTIATE_BACKENDS(OutputChoice);

} // namespace
