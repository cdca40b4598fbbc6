/*
 * Runs HttpGet and XmlHttpPost against a loopback server and checks what they do with answers at
 * and past the size limit and with a failed status; the last test checks how such limits are read
 * from and written to a settings file. Each exchange test starts its own server, passes Limited,
 * and looks at the returned bytes or at the HttpError thrown.
 */
#include "core/http/httperror.h"
#include "core/http/httpget.h"
#include "core/http/xmlhttppost.h"
#include "core/session/installationsettings.h"

#include "tests/support/loopbackhttp.h"
#include "tests/support/peakmemory.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexa::core;
using namespace std::chrono_literals;
using vexa::testing::LoopbackHttp;
using vexa::testing::peakMemoryKilobytes;
using vexa::testing::resetPeakMemory;

namespace {

// 1,048,576 bytes, the number that the error text below shows as 1.048.576.
constexpr qint64 Limit = 1024 * 1024;
const HttpLimits Limited{2000ms, 20000ms, Limit};

// Without a length the answer ends when the connection closes, so its size shows only as the bytes
// arrive.
QByteArray head(const char *length)
{
    QByteArray head("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/xml\r\n");
    if (length)
        head += QByteArray("Content-Length: ") + length + "\r\n";
    return head + "\r\n";
}

TEST(HttpExchange, AnAnswerPastItsLimitFailsThePeerAndIsNotReadOn)
{
    // 1,073,741,824 bytes, the length announced in the first case and 1024 times the limit, so
    // reading on would show clearly in the figures below.
    constexpr qint64 Body = qint64(1024) * 1024 * 1024;
    const struct
    {
        const char *what;
        QByteArray head;
    } cases[] = {
        {"announced", head("1073741824")},
        {"as it arrives", head(nullptr)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttp server(LoopbackHttp::Stream{c.head, Body});
        // The peak has to be reset before the base value is read; an earlier, higher peak would
        // hide what this exchange adds.
        ASSERT_TRUE(resetPeakMemory());
        const qint64 before = peakMemoryKilobytes();
        try {
            HttpGet(server.url(QStringLiteral("/kurlar/today.xml")), Limited);
            ADD_FAILURE() << "answered";
        } catch (const HttpError &e) {
            EXPECT_EQ(e.reason(), HttpError::Reason::TooLarge);
            EXPECT_EQ(e.text(), QStringLiteral("127.0.0.1 sunucusunun yanıtı izin verilen boyutu aştı (en çok 1.048.576 bayt)"));
        }
        // The exchange held no more than its limit and what the sockets buffer.
        EXPECT_LT(peakMemoryKilobytes() - before, 64 * 1024);
        // The server may have sent more than was read, because the sockets buffer it; the 64 MB
        // margin is still far below the whole body.
        EXPECT_LT(server.bytesStreamed(), Limit + 64 * 1024 * 1024);
    }
}

TEST(HttpExchange, EveryExchangeTakesAnAnswerUpToItsLimit)
{
    // Exactly the limit must pass and one byte more, 1,048,577, must fail, so the limit itself is
    // allowed.
    const QByteArray whole(Limit, 'a');
    LoopbackHttp server({{"/tam", LoopbackHttp::ok(whole)}, {"/fazla", LoopbackHttp::ok(whole + 'a')}});

    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/tam")), Limited), whole);
    EXPECT_EQ(XmlHttpPost(server.url(QStringLiteral("/tam")), QStringLiteral("<a/>"), Limited).size(), Limit);
    const std::function<void()> overLimit[] = {
        [&] { HttpGet(server.url(QStringLiteral("/fazla")), Limited); },
        [&] { XmlHttpPost(server.url(QStringLiteral("/fazla")), QStringLiteral("<a/>"), Limited); },
    };
    for (const auto &exchange : overLimit) {
        try {
            exchange();
            ADD_FAILURE() << "answered";
        } catch (const HttpError &e) {
            EXPECT_EQ(e.reason(), HttpError::Reason::TooLarge);
        }
    }
}

TEST(HttpExchange, AFailedStatusKeepsItsAnswerForTheCaller)
{
    LoopbackHttp server({{"/hata", LoopbackHttp::answer("500 Internal Server Error", "<Fault>ayrıntı</Fault>")}});
    try {
        XmlHttpPost(server.url(QStringLiteral("/hata")), QStringLiteral("<a/>"), Limited);
        ADD_FAILURE() << "answered";
    } catch (const HttpError &e) {
        EXPECT_EQ(e.reason(), HttpError::Reason::HttpStatus);
        EXPECT_EQ(e.status(), 500);
        // The body travels in the exception, so a caller can still read a fault out of it.
        EXPECT_EQ(e.answer(), QByteArray("<Fault>ayrıntı</Fault>"));
        EXPECT_EQ(e.text(), QStringLiteral("127.0.0.1 hata bildirdi: HTTP 500")) << "the answer is the caller's, not the user's";
    }
}

TEST(HttpLimits, ASectionSetsWhatItNamesAndKeepsTheDefaultsOfTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vexa.ini"));
    InstallationSettings installation(path);
    QSettings file(path, QSettings::IniFormat);
    const HttpLimits defaults{5s, 20s, Limit};

    const HttpLimits none = readHttpLimits(installation, QStringLiteral("Rates"), defaults);
    EXPECT_EQ(none.connect, 5s);
    EXPECT_EQ(none.total, 20s);
    EXPECT_EQ(none.answerBytes, Limit);

    // Timeouts are stored in seconds and sizes in KB: 45 reads as 45s, and 64 as 65,536 bytes.
    file.setValue(QStringLiteral("Rates/TotalTimeout"), 45);
    file.setValue(QStringLiteral("Rates/MaxAnswerKB"), 64);
    // A word where a number belongs, like the negative size below, leaves the default in force.
    file.setValue(QStringLiteral("Rates/ConnectTimeout"), QStringLiteral("beş"));
    file.setValue(QStringLiteral("Sms/MaxAnswerKB"), -1);
    const HttpLimits rates = readHttpLimits(installation, QStringLiteral("Rates"), defaults);
    EXPECT_EQ(rates.connect, 5s);
    EXPECT_EQ(rates.total, 45s);
    EXPECT_EQ(rates.answerBytes, 64 * 1024);
    EXPECT_EQ(readHttpLimits(installation, QStringLiteral("Sms"), defaults).answerBytes, Limit);

    // All three values differ from the defaults, so a value lost on the way would come back as its
    // default and fail.
    writeHttpLimits(installation, QStringLiteral("Sms"), {3s, 9s, 2 * Limit});
    const HttpLimits back = readHttpLimits(InstallationSettings(path), QStringLiteral("Sms"), defaults);
    EXPECT_EQ(back.connect, 3s);
    EXPECT_EQ(back.total, 9s);
    EXPECT_EQ(back.answerBytes, 2 * Limit);
}

} // namespace
