/*
 * Serves canned HTTP responses to a test and records what was asked for. The constructor starts
 * the thread and blocks until run() hands over the port it listens on, so url() is usable at once.
 * The routes are fixed before the thread starts and need no lock; the target list is written by
 * the server thread and read by the test, so the mutex guards it.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMutex>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <future>
#include <memory>
#include <utility>

namespace vexa::testing {

/// An HTTP server on 127.0.0.1, on a thread of its own (the downloads block
/// the test's thread). Each GET is answered with the response of the first
/// route whose path prefix its target starts with, 404 when none does; a
/// route with an empty response never answers.
class LoopbackHttp : public QThread
{
public:
    using Routes = QList<std::pair<QByteArray, QByteArray>>;

    explicit LoopbackHttp(Routes routes) : m_routes(std::move(routes))
    {
        start();
        m_port = m_ready.get_future().get();
    }

    ~LoopbackHttp() override
    {
        // Ends exec() in run(), then waits for the thread, whose handlers use this object's
        // members.
        quit();
        wait();
    }

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    /// The targets requested so far, in order.
    QByteArrayList targets() const
    {
        QMutexLocker lock(&m_mutex);
        return m_targets;
    }

    static QByteArray answer(const char *status, const QByteArray &body)
    {
        return QByteArray("HTTP/1.1 ") + status + "\r\nConnection: close\r\nContent-Type: text/xml\r\nContent-Length: "
               + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    static QByteArray ok(const QByteArray &body) { return answer("200 OK", body); }

protected:
    void run() override
    {
        // Created here, not as a member, so that its signals are handled by this thread's event
        // loop.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                // A request may arrive in pieces; the blank line marks the end of its headers.
                if (!received->contains("\r\n\r\n"))
                    return;
                // "GET /a.xml HTTP/1.1" gives "/a.xml"; a line without a space gives an empty
                // target.
                const QByteArray target = received->left(received->indexOf("\r\n")).split(' ').value(1);
                QByteArray response = answer("404 Not Found", "yok");
                for (const auto &[prefix, routed] : m_routes) {
                    if (target.startsWith(prefix)) {
                        response = routed;
                        break;
                    }
                }
                {
                    // Recorded before the reply is written, so a client holding its answer finds
                    // its target listed.
                    QMutexLocker lock(&m_mutex);
                    m_targets << target;
                }
                if (response.isEmpty())
                    return;
                socket->write(response);
                // Closes only after the pending bytes are written.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        m_ready.set_value(server.serverPort());
        exec();
    }

private:
    const Routes m_routes;
    std::promise<quint16> m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QByteArrayList m_targets;
};

} // namespace vexa::testing
