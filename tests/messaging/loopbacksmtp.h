#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <future>

namespace vexa::testing {

/// The key and certificate of a test server for 127.0.0.1, made with the
/// openssl tool for this run; the certificate signs itself, so it is also the
/// CA file a client verifies the server against.
struct TestCertificate
{
    QString certificateFile;
    QString keyFile;

    /// Made once per test program, in a folder that lives as long as it.
    static const TestCertificate &instance();
};

/// An SMTP server on 127.0.0.1, on a thread of its own (the sender blocks
/// the test's thread). It keeps every command line it was sent and every
/// message it took.
class LoopbackSmtp : public QThread
{
public:
    enum class Security {
        Plain,    ///< never offers STARTTLS
        StartTls, ///< offers STARTTLS; AUTH only after it
        Implicit, ///< TLS from the first byte
    };

    struct Options
    {
        Security security = Security::StartTls;
        QByteArray user = "kasa@example.com";
        QByteArray password = "gizli Şifre 1";
    };

    struct Delivery
    {
        QByteArray from;
        QByteArrayList recipients;
        QByteArray data; ///< the message without the closing dot, dots unstuffed
    };

    explicit LoopbackSmtp(Options options);
    ~LoopbackSmtp() override;

    quint16 port() const { return m_port; }
    int connections() const;
    /// Command lines as sent; those after AUTH (the credentials) are kept out.
    QByteArrayList commands() const;
    QList<Delivery> deliveries() const;

protected:
    void run() override;

private:
    friend class SmtpConversation;
    friend class SmtpServer;
    void record(const QByteArray &command);
    void deliver(const Delivery &delivery);
    void connected();

    const Options m_options;
    std::promise<quint16> m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    int m_connections = 0;
    QByteArrayList m_commands;
    QList<Delivery> m_deliveries;
};

} // namespace vexa::testing
