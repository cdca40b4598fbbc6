#include "core/session/installationsettings.h"
#include "treasury/rates/ratesources.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::core;
using vexa::treasury::RateSources;
using namespace std::chrono_literals;

namespace {

TEST(RateSources, TheAccessKeyIsKeptSealed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vexa.ini"));
    const auto stored = [&](const char *key) {
        return QSettings(path, QSettings::IniFormat).value(QLatin1String(key)).toString();
    };

    // Nothing set: no addresses, the short time-outs of a log-in job, 1 MB
    // of answer.
    {
        InstallationSettings settings(path);
        const RateSources none = RateSources::read(settings);
        EXPECT_TRUE(none.seriesUrl.isEmpty() && none.seriesKey.isEmpty() && none.dailyUrl.isEmpty());
        EXPECT_EQ(none.limits.connect, 5s);
        EXPECT_EQ(none.limits.total, 20s);
        EXPECT_EQ(none.limits.answerBytes, 1024 * 1024);
    }

    // A key typed into the file by hand is sealed at its first read.
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Rates/SeriesUrl"), QStringLiteral("https://seri.example/"));
        file.setValue(QStringLiteral("Rates/SeriesKey"), QStringLiteral("K3y0123456"));
        file.setValue(QStringLiteral("Rates/DailyUrl"), QStringLiteral("https://kur.example/kurlar/today.xml"));
        file.setValue(QStringLiteral("Rates/TotalTimeout"), 30);
        file.setValue(QStringLiteral("Rates/MaxAnswerKB"), 64);
    }
    {
        InstallationSettings settings(path);
        const RateSources read = RateSources::read(settings);
        EXPECT_EQ(read.seriesUrl, QStringLiteral("https://seri.example/"));
        EXPECT_EQ(read.seriesKey, QStringLiteral("K3y0123456"));
        EXPECT_EQ(read.dailyUrl, QStringLiteral("https://kur.example/kurlar/today.xml"));
        EXPECT_EQ(read.limits.connect, 5s);
        EXPECT_EQ(read.limits.total, 30s);
        EXPECT_EQ(read.limits.answerBytes, 64 * 1024);
    }
    EXPECT_TRUE(stored("Rates/SeriesKey").startsWith(QLatin1String("v1:"))) << qPrintable(stored("Rates/SeriesKey"));

    // What is written is read back, the key again sealed.
    {
        InstallationSettings settings(path);
        RateSources{QStringLiteral("http://a/"), QStringLiteral("ABCDEFGHIJ"), QStringLiteral("http://b/"), {2s, 9s, 256 * 1024}}
            .write(settings);
    }
    EXPECT_FALSE(stored("Rates/SeriesKey").contains(QLatin1String("ABCDEFGHIJ")));
    InstallationSettings settings(path);
    const RateSources back = RateSources::read(settings);
    EXPECT_EQ(back.seriesKey, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(back.limits.connect, 2s);
    EXPECT_EQ(back.limits.total, 9s);
    EXPECT_EQ(back.limits.answerBytes, 256 * 1024);
}

} // namespace
