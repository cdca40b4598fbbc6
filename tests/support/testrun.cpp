#include "tests/support/testrun.h"

#include "tests/support/testserver.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <ctime>

namespace vexa::testing {

void setUpTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The firm's own time zone, which kept daylight saving until 2016: a
    // date-time that passed through local time would show here.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
}

int runTests(int argc, char **argv)
{
    std::vector<std::string> arguments = serveTests(argc, argv);
    setUpTestEnvironment();
    std::vector<char *> pointers;
    for (std::string &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int count = int(arguments.size());
    ::testing::InitGoogleTest(&count, pointers.data());
    return RUN_ALL_TESTS();
}

} // namespace vexa::testing
