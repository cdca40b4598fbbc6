#include "tests/support/testrun.h"

#include <QApplication>

int main(int argc, char **argv)
{
    vexa::testing::setUpTestEnvironment();
    QApplication app(argc, argv);
    return vexa::testing::runTests(argc, argv);
}
