#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QMutex>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace vexa::testing {

/// An HTTP server on 127.0.0.1, on a thread of its own (the requests block
/// the test's thread). Each request is read whole (its body by its
/// Content-Length) and answered with what the responder gives for it; an
/// empty answer never comes, so the client times out. With routes, the
/// answer is that of the first route whose path prefix the target starts
/// with, 404 when none does. With a certificate the server speaks TLS only.
/// A streamed answer is written as the client reads it, never held whole.
class LoopbackHttp : public QThread
{
public:
    using Routes = QList<std::pair<QByteArray, QByteArray>>;

    /// An answer of `head` (status line and headers, up to the empty line)
    /// and then `bodyBytes` bytes of filler, after which the server closes.
    struct Stream
    {
        QByteArray head;
        qint64 bodyBytes = 0;
    };

    struct Request
    {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        /// The header lines as sent, between the request line and the empty line.
        QByteArrayList headers;

        /// The value of the first header of that name (any letter case), trimmed; empty when none.
        QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &line : headers) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return QByteArray();
        }
    };
    using Responder = std::function<QByteArray(const Request &)>;

    /// The server's certificate and key files (PEM, an EC key).
    struct Tls
    {
        QString certificateFile;
        QString keyFile;
    };

    explicit LoopbackHttp(Routes routes)
        : LoopbackHttp(routed(std::move(routes)))
    {
    }

    explicit LoopbackHttp(Responder responder, std::optional<Tls> tls = std::nullopt)
        : m_responder(std::move(responder))
        , m_tls(std::move(tls))
    {
        start();
        m_port = m_ready.get_future().get();
    }

    /// Answers every request with `stream`.
    explicit LoopbackHttp(Stream stream)
        : m_stream(std::move(stream))
    {
        start();
        m_port = m_ready.get_future().get();
    }

    ~LoopbackHttp() override
    {
        quit();
        wait();
    }

    /// "http://127.0.0.1:port", or https with a certificate.
    QString server() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
    }
    QString url(const QString &path) const { return server() + path; }

    /// The targets requested so far, in order.
    QByteArrayList targets() const
    {
        QMutexLocker lock(&m_mutex);
        QByteArrayList targets;
        for (const Request &r : m_requests)
            targets << r.target;
        return targets;
    }
    /// The requests so far, in order.
    QList<Request> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

    static QByteArray answer(const char *status, const QByteArray &body, const QByteArray &contentType = "text/xml")
    {
        return QByteArray("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Type: " + contentType
               + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static QByteArray ok(const QByteArray &body) { return answer("200 OK", body); }

    /// The body bytes of streamed answers handed to the connections so far.
    qint64 bytesStreamed() const { return m_streamed; }

protected:
    void run() override
    {
        std::unique_ptr<QTcpServer> server;
        if (m_tls) {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(QSslCertificate(readFile(m_tls->certificateFile)));
            configuration.setPrivateKey(QSslKey(readFile(m_tls->keyFile), QSsl::Ec));
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(configuration);
            server = std::move(tls);
        } else {
            server = std::make_unique<QTcpServer>();
        }
        server->listen(QHostAddress::LocalHost, 0);
        QTcpServer *listening = server.get();
        QObject::connect(listening, &QTcpServer::pendingConnectionAvailable, listening, [this, listening] {
            while (QTcpSocket *socket = listening->nextPendingConnection())
                serve(socket);
        });
        m_ready.set_value(listening->serverPort());
        exec();
    }

private:
    static Responder routed(Routes routes)
    {
        return [routes = std::move(routes)](const Request &request) {
            for (const auto &[prefix, response] : routes) {
                if (request.target.startsWith(prefix))
                    return response;
            }
            return answer("404 Not Found", "yok");
        };
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static qsizetype contentLength(const QByteArray &headers)
    {
        for (const QByteArray &line : headers.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    void serve(QTcpSocket *socket)
    {
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0 || received->size() < end + 4 + contentLength(received->left(end)))
                return;
            const qsizetype lineEnd = received->indexOf("\r\n");
            const QByteArrayList requestLine = received->left(lineEnd).split(' ');
            const QByteArray headerBlock = received->mid(lineEnd + 2, end - lineEnd - 2);
            const Request request{requestLine.value(0), requestLine.value(1), received->mid(end + 4),
                                  headerBlock.isEmpty() ? QByteArrayList() : headerBlock.split('\n')};
            {
                QMutexLocker lock(&m_mutex);
                m_requests << request;
            }
            if (m_stream) {
                stream(socket);
                return;
            }
            const QByteArray response = m_responder(request);
            if (response.isEmpty())
                return;
            socket->write(response);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void stream(QTcpSocket *socket)
    {
        static constexpr qint64 Chunk = 64 * 1024;
        socket->write(m_stream->head);
        auto left = std::make_shared<qint64>(m_stream->bodyBytes);
        const auto more = [this, socket, left] {
            // One chunk waits at a time, as the client reads.
            while (*left > 0 && socket->bytesToWrite() < Chunk) {
                const qint64 length = std::min(*left, Chunk);
                socket->write(QByteArray(length, 'x'));
                *left -= length;
                m_streamed += length;
            }
            if (*left == 0)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    const Responder m_responder;
    const std::optional<Stream> m_stream;
    std::atomic<qint64> m_streamed = 0;
    const std::optional<Tls> m_tls;
    std::promise<quint16> m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<Request> m_requests;
};

} // namespace vexa::testing
