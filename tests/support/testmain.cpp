/*
 * Prepares the process environment, makes the Qt application, then runs the tests.
 */
#include "tests/support/leftwindows.h"
#include "tests/support/testrun.h"

#include <QApplication>

int main(int argc, char **argv)
{
    vexa::testing::setUpTestEnvironment();
    QApplication app(argc, argv);
    const vexa::testing::LeftWindows &leftWindows = vexa::testing::LeftWindows::install();
    const int result = vexa::testing::runTests(argc, argv);
    // A failing result is kept; leftover windows only turn 0 into 1.
    return result != 0 ? result : leftWindows.anyLeft() ? 1 : 0;
}
