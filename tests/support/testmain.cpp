#include "tests/support/testserver.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <ctime>

namespace {

/// What a test process sets before Qt starts; a child of the test server
/// sets it again over the environment its launcher gave it.
void setUpEnvironment()
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The firm's own time zone, which kept daylight saving until 2016: a
    // date-time that passed through local time would show here.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
}

} // namespace

int main(int argc, char **argv)
{
    setUpEnvironment();
    QApplication app(argc, argv);
    std::vector<std::string> arguments = vexa::testing::serveTests(argc, argv);
    setUpEnvironment();
    std::vector<char *> pointers;
    for (std::string &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int count = int(arguments.size());
    ::testing::InitGoogleTest(&count, pointers.data());
    return RUN_ALL_TESTS();
}
