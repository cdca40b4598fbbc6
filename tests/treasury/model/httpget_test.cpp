/*
 * Runs HttpGet against a loopback server and checks the returned bytes, the request target, and
 * the reason and text of the errors.
 */
#include "core/http/httperror.h"
#include "core/http/httpget.h"

#include "tests/support/loopbackhttp.h"

#include <gtest/gtest.h>

using namespace vexa::core;
using namespace std::chrono_literals;
using vexa::testing::LoopbackHttp;

namespace {

// Keeps the wait for the silent route brief, as that case ends only when a limit expires.
const HttpLimits Short{1000ms, 1500ms};

TEST(HttpGet, ReturnsTheBodyAsSentAndFailsOnAnErrorStatus)
{
    // Bytes in the charset the document itself names stay undecoded.
    const QByteArray body("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><a>\xdd\xfe</a>");
    LoopbackHttp server({{"/kurlar/", LoopbackHttp::ok(body)}, {"/sessiz", QByteArray()}});

    EXPECT_EQ(HttpGet(server.url(QStringLiteral("/kurlar/today.xml?x=1")), Short), body);
    // Stops the test before the index below could run past an empty list; a count of 1 also rules
    // out a repeated request.
    ASSERT_EQ(server.targets().size(), 1);
    EXPECT_EQ(server.targets()[0], "/kurlar/today.xml?x=1");

    const std::pair<QString, HttpError::Reason> failures[] = {
        {QStringLiteral("/yok"), HttpError::Reason::HttpStatus},
        {QStringLiteral("/sessiz"), HttpError::Reason::Timeout},
    };
    for (const auto &[path, reason] : failures) {
        SCOPED_TRACE(path.toStdString());
        try {
            HttpGet(server.url(path + QStringLiteral("?key=gizli")), Short);
            // Reached only if nothing was thrown; without it a call that succeeded would pass
            // unnoticed.
            ADD_FAILURE() << "answered";
        } catch (const HttpError &e) {
            EXPECT_EQ(e.reason(), reason);
            // The host only: the query may carry a key.
            EXPECT_FALSE(e.text().contains(QLatin1String("gizli"))) << qPrintable(e.text());
        }
    }
    // A URL of another scheme has to end in the same exception type, not in the content of a local
    // file.
    EXPECT_THROW(HttpGet(QStringLiteral("file:///etc/passwd"), Short), HttpError);
}

} // namespace
