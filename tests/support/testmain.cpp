#include <QApplication>
#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The firm's own time zone, which kept daylight saving until 2016: a
    // date-time that passed through local time would show here.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
