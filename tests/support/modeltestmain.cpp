#include "tests/support/testrun.h"

#include <QCoreApplication>

// The model tests' programs, which link no widget library, run without a
// GUI application.
int main(int argc, char **argv)
{
    vexa::testing::setUpTestEnvironment();
    QCoreApplication app(argc, argv);
    return vexa::testing::runTests(argc, argv);
}
