/*
 * Tests the blocking HTTP POST against a small server inside the test process, so no network is
 * needed. Each test starts a LoopbackServer with a canned response, posts to its address, and then
 * checks the answer, the recorded request or the HttpError. The server runs on its own thread; a
 * promise hands its port to the constructor, and a mutex guards the request that both threads
 * touch.
 */
#include "core/http/httperror.h"
#include "core/http/xmlhttppost.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <future>

using namespace vexa::core;
using namespace std::chrono_literals;

namespace {

/// An HTTP server on 127.0.0.1, on a thread of its own (the POST blocks the
/// test's thread): it reads each whole request and answers it with the
/// fixed response, or never answers when the response is empty.
class LoopbackServer : public QThread
{
public:
    explicit LoopbackServer(QByteArray response) : m_response(std::move(response))
    {
        // Waits until run() has set the port, so url() and port() are valid as soon as the object
        // exists. The response is set before the thread starts and not changed later, so it needs
        // no lock.
        start();
        m_port = m_ready.get_future().get();
    }

    ~LoopbackServer() override
    {
        // The thread uses the members, so it has to end before they are destroyed.
        quit();
        wait();
    }

    QString url(const QString &path = QStringLiteral("/sms")) const
    {
        // The path goes in last, so percent signs in it are not taken for placeholders.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    quint16 port() const { return m_port; }

    QByteArray request() const
    {
        QMutexLocker lock(&m_mutex);
        return m_request;
    }

protected:
    void run() override
    {
        // Created here and not as a member, so that the server and its sockets belong to this
        // thread and its event loop.
        QTcpServer server;
        // Port 0 lets the system choose a free one.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            // A request may arrive in several pieces, so the buffer has to outlive one call; the
            // lambda keeps it alive as long as the connection.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                // What is not HTTP (a TLS hello) is answered at once.
                const bool http = received->startsWith("POST ");
                const qsizetype end = received->indexOf("\r\n\r\n");
                // The body starts 4 bytes after the end of the headers. With the blank line found
                // at 100 and a Content-Length of 4, the request is whole at 108 bytes.
                if (http && (end < 0 || received->size() < end + 4 + contentLength(received->left(end))))
                    return;
                {
                    // Stored before the answer is written, so a client that has its answer finds
                    // the request recorded.
                    QMutexLocker lock(&m_mutex);
                    m_request = *received;
                }
                // The connection stays open, so the client runs into its own time limit and not
                // into a closed socket.
                if (m_response.isEmpty())
                    return;
                socket->write(m_response);
                // Closes after the pending bytes are written, so the response is not cut off.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        m_ready.set_value(server.serverPort());
        exec();
    }

private:
    static qsizetype contentLength(const QByteArray &headers)
    {
        // Header names are compared in lower case, as HTTP ignores their case. The name with its
        // colon is 15 characters, and trimming removes the carriage return left by the split.
        // Without the header the body counts as empty.
        for (const QByteArray &line : headers.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    QByteArray m_response;
    std::promise<quint16> m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QByteArray m_request;
};

QByteArray response(const char *status, const QByteArray &contentType, const QByteArray &body)
{
    // The length is that of the encoded bytes, not of the characters. An empty content type leaves
    // its header out.
    QByteArray r = QByteArray("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n";
    if (!contentType.isEmpty())
        r += "Content-Type: " + contentType + "\r\n";
    return r + "\r\n" + body;
}

const HttpLimits Short{1000ms, 1500ms};

/// The reason XmlHttpPost failed with, or a test failure when it did not.
std::optional<HttpError> failure(const QString &url, int *status = nullptr)
{
    try {
        const QString answer = XmlHttpPost(url, QStringLiteral("<x/>"), Short);
        ADD_FAILURE() << "answered " << answer.toStdString();
    } catch (const HttpError &e) {
        if (status)
            *status = e.status();
        return e;
    }
    // Reached only after the failure above was recorded; callers assert on the empty result before
    // they use it.
    return std::nullopt;
}

TEST(XmlHttpPost, PostsTheBodyAndReturnsTheAnswer)
{
    const QByteArray answer = QStringLiteral("<sonuc>Gönderildi ğüşİı</sonuc>").toUtf8();
    LoopbackServer server(response("200 OK", "text/xml; charset=utf-8", answer));
    const QString body = QStringLiteral("<mesaj>Sayın müşterimiz, İyi günler & teşekkürler</mesaj>");

    EXPECT_EQ(XmlHttpPost(server.url(QStringLiteral("/api?kullanici=a&sifre=b")), body, Short),
              QString::fromUtf8(answer));

    const QByteArray request = server.request();
    EXPECT_TRUE(request.startsWith("POST /api?kullanici=a&sifre=b HTTP/1.1\r\n")) << request.constData();
    // Includes the blank line before the body, so an extra byte before or after the text would
    // show.
    const QByteArray sent = "\r\n\r\n" + body.toUtf8();
    EXPECT_TRUE(request.endsWith(sent)) << request.constData();
}

TEST(XmlHttpPost, DecodesTheCharsetTheAnswerNames)
{
    // E9 is é in ISO-8859-1 but an incomplete sequence in UTF-8, so ignoring the named charset
    // would not give this text.
    const QByteArray latin1("caf\xe9", 4);
    LoopbackServer server(response("200 OK", "text/plain; charset=ISO-8859-1", latin1));
    EXPECT_EQ(XmlHttpPost(server.url(), QString(), Short), QStringLiteral("café"));

    LoopbackServer empty(response("204 No Content", QByteArray(), QByteArray()));
    EXPECT_EQ(XmlHttpPost(empty.url(), QStringLiteral("x"), Short), QString());
}

TEST(XmlHttpPost, AnErrorStatusIsAFailure)
{
    for (const char *status : {"500 Internal Server Error", "404 Not Found", "400 Bad Request"}) {
        SCOPED_TRACE(status);
        LoopbackServer server(response(status, "text/plain", "hata"));
        int code = 0;
        const auto error = failure(server.url(), &code);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason(), HttpError::Reason::HttpStatus);
        // The status line starts with its three-digit code.
        EXPECT_EQ(code, QByteArray(status).left(3).toInt());
        EXPECT_EQ(error->text(), QStringLiteral("127.0.0.1 hata bildirdi: HTTP %1").arg(code));
    }
}

TEST(XmlHttpPost, AServerThatNeverAnswersTimesOut)
{
    LoopbackServer server{QByteArray()};
    QElapsedTimer clock;
    clock.start();
    const auto error = failure(server.url());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), HttpError::Reason::Timeout);
    // Just under the 1500 ms limit in Short, to allow for timer rounding; the upper bound shows
    // that the call does not hang.
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 5000);
    // The request had been received whole; only the answer was missing.
    EXPECT_TRUE(server.request().endsWith("<x/>"));
}

TEST(XmlHttpPost, TransportFailuresCarryTheirReason)
{
    quint16 closedPort = 0;
    {
        // The system names a free port, and leaving the block closes it again, so connecting there
        // is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // A TLS hello does not start with "POST ", so this server answers it at once with plain text
    // and the handshake fails without waiting for a timeout.
    LoopbackServer plain(response("200 OK", "text/plain", "düz"));

    const std::pair<QString, HttpError::Reason> cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), HttpError::Reason::Connection},
        // TLS to a server that speaks plain HTTP fails the handshake.
        {QStringLiteral("https://127.0.0.1:%1/").arg(plain.port()), HttpError::Reason::Tls},
        {QStringLiteral("ftp://127.0.0.1/dosya"), HttpError::Reason::InvalidUrl},
        {QStringLiteral("file:///etc/passwd"), HttpError::Reason::InvalidUrl},
        {QStringLiteral("geçersiz adres"), HttpError::Reason::InvalidUrl},
        {QString(), HttpError::Reason::InvalidUrl},
    };
    for (const auto &[url, reason] : cases) {
        SCOPED_TRACE(url.toStdString());
        const auto error = failure(url);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason(), reason) << error->text().toStdString();
        EXPECT_FALSE(error->text().isEmpty());
    }
}

} // namespace
