/*
 * Runs a small SMTP server inside the test program, so that mail code can be tried against real
 * sockets and real TLS. LoopbackSmtp is both the test's handle and the thread; its constructor
 * returns once the SmtpServer made in run() has reported its port. SmtpServer hands a socket it
 * takes over to an SmtpConversation, which cuts the bytes into lines and answers them according to
 * its current step. What conversations see goes through record(), deliver() and connected() into
 * members behind one mutex, and the test reads copies. Each entry is stored before the reply that
 * follows it, so a client that has its answer can count on the entry.
 */
#include "tests/messaging/loopbacksmtp.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <openssl/crypto.h>
#include <stdexcept>

namespace vexa::testing {

const TestCertificate &TestCertificate::instance()
{
    // Declared before `made`, whose initialiser writes into it. Both are function statics, so the
    // folder and its two files stay until the program exits.
    static QTemporaryDir folder;
    static const TestCertificate made = [] {
        TestCertificate certificate{folder.filePath(QStringLiteral("server.pem")),
                                    folder.filePath(QStringLiteral("server.key"))};
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), certificate.keyFile,
                       QStringLiteral("-out"), certificate.certificateFile});
        // waitForFinished() is also false when the tool could not be started. A throw leaves
        // `made` uninitialised, so the next call tries again.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make the test certificate: "
                                     + openssl.readAllStandardError().toStdString());
        return certificate;
    }();
    return made;
}

namespace {

// What stands before the first `separator`, and what after it.
QByteArray head(const QByteArray &text, char separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}
// Empty when the separator is absent, where head() gives the whole text: "NOOP" is all verb and no
// argument. Only the first separator splits, so "AUTH PLAIN abc" leaves "PLAIN abc".
QByteArray tail(const QByteArray &text, char separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QByteArray() : text.mid(at + 1);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

} // namespace

class SmtpServer : public QTcpServer
{
public:
    SmtpServer(LoopbackSmtp &owner, const LoopbackSmtp::Options &options) : m_owner(owner), m_options(options)
    {
        const TestCertificate &certificate = TestCertificate::instance();
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(QSslCertificate(readFile(certificate.certificateFile)));
        // The algorithm must match the `ec` key that TestCertificate asks openssl for; read as
        // another kind, the key would be null.
        m_tls.setPrivateKey(QSslKey(readFile(certificate.keyFile), QSsl::Ec));
        m_tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    LoopbackSmtp &m_owner;
    const LoopbackSmtp::Options m_options;
    QSslConfiguration m_tls;
};

/// One client's conversation, a small state machine over its lines.
class SmtpConversation : public QObject
{
public:
    SmtpConversation(LoopbackSmtp &owner, const LoopbackSmtp::Options &options, QSslSocket *socket)
        : QObject(socket), m_owner(owner), m_options(options), m_socket(socket)
    {
        connect(socket, &QSslSocket::readyRead, this, [this] { readLines(); });
        // Deleting the socket deletes this conversation too, as its child. It is put off to the
        // event loop because the signal comes from the socket itself.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (options.security == LoopbackSmtp::Security::Implicit) {
            // Under implicit TLS the client expects nothing in clear, so the greeting waits for
            // the end of the handshake.
            connect(socket, &QSslSocket::encrypted, this, [this] { reply("220 loopback ESMTP"); });
            socket->startServerEncryption();
        } else {
            reply("220 loopback ESMTP");
        }
    }

private:
    enum class Step { Command, AuthPlain, AuthUser, AuthPassword, Data };

    void reply(const QByteArray &line) { m_socket->write(line + "\r\n"); }

    void readLines()
    {
        // A read may end inside a line or hold several: "NOOP\r\nQU" yields one line and leaves
        // "QU" for the next read.
        m_buffer += m_socket->readAll();
        qsizetype end;
        while ((end = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (!handle(line))
                return;
        }
    }

    bool checkLogin(const QByteArray &user, const QByteArray &password)
    {
        // Back to commands whatever the outcome, so a client may try again after the 535. The
        // result is true either way, for handle() to pass on.
        m_step = Step::Command;
        const bool ok = user == m_options.user && password == m_options.password;
        reply(ok ? "235 2.7.0 Authentication successful" : "535 5.7.8 Authentication credentials invalid");
        return true;
    }

    // False when the socket's further bytes must wait (the TLS handshake).
    bool handle(const QByteArray &line)
    {
        switch (m_step) {
        case Step::Data:
            if (line == ".") {
                m_step = Step::Command;
                m_owner.deliver(m_delivery);
                // Emptied so that a second mail on this connection does not inherit the recipients
                // and text of the first.
                m_delivery = {};
                reply("250 2.0.0 queued");
            } else {
                // SMTP senders double a dot that begins a line, so "..x" is stored as ".x".
                // readLines() took the line end off, and it is put back here.
                m_delivery.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
            }
            return true;
        case Step::AuthPlain: {
            // The decoded answer is identity, user and password parted by zero bytes: "\0ali\0pw"
            // splits into "", "ali" and "pw". value() gives an empty text for a part that is
            // absent, so a short answer does not read past the list.
            const QByteArrayList parts = QByteArray::fromBase64(line).split('\0');
            return checkLogin(parts.value(1), parts.value(2));
        }
        case Step::AuthUser:
            m_user = QByteArray::fromBase64(line);
            m_step = Step::AuthPassword;
            reply("334 UGFzc3dvcmQ6");
            return true;
        case Step::AuthPassword:
            return checkLogin(m_user, QByteArray::fromBase64(line));
        case Step::Command:
            break;
        }

        const QByteArray verb = head(line, ' ').toUpper();
        const QByteArray argument = tail(line, ' ');
        // The other steps have returned above, so message text and login answers never get here.
        // An answer on the AUTH line itself is cut off: "AUTH PLAIN abc" is kept as "AUTH PLAIN".
        m_owner.record(verb == "AUTH" ? "AUTH " + head(argument, ' ') : line);
        if (verb == "EHLO") {
            // A hyphen after 250 announces another line, and the space in the last one ends the
            // list. In StartTls mode an EHLO in clear is offered STARTTLS without AUTH, one after
            // the handshake AUTH without STARTTLS.
            reply("250-loopback");
            if (m_options.security == LoopbackSmtp::Security::StartTls && !m_socket->isEncrypted())
                reply("250-STARTTLS");
            // Plain servers offer AUTH too, so that a client that would log in in clear could.
            if (m_socket->isEncrypted() || m_options.security == LoopbackSmtp::Security::Plain)
                reply("250-AUTH PLAIN LOGIN");
            reply("250 8BITMIME");
        } else if (verb == "HELO" || verb == "RSET" || verb == "NOOP") {
            reply("250 OK");
        } else if (verb == "STARTTLS" && m_options.security == LoopbackSmtp::Security::StartTls) {
            reply("220 2.0.0 Ready to start TLS");
            // The client starts its handshake only after this reply, which must still go out in
            // clear.
            m_socket->flush();
            m_socket->startServerEncryption();
            return m_buffer.isEmpty();
        } else if (verb == "AUTH" && argument.toUpper().startsWith("PLAIN")) {
            const QByteArray initial = tail(argument, ' ');
            if (!initial.isEmpty()) {
                const QByteArrayList parts = QByteArray::fromBase64(initial).split('\0');
                return checkLogin(parts.value(1), parts.value(2));
            }
            m_step = Step::AuthPlain;
            reply("334 ");
        } else if (verb == "AUTH" && argument.toUpper().startsWith("LOGIN")) {
            m_step = Step::AuthUser;
            reply("334 VXNlcm5hbWU6");
        } else if (verb == "MAIL") {
            // "MAIL FROM:<a@b> SIZE=10" gives "<a@b>": parameters are dropped, the angle brackets
            // stay. RCPT is read the same way.
            m_delivery.from = head(tail(argument, ':'), ' ');
            reply("250 2.1.0 OK");
        } else if (verb == "RCPT") {
            m_delivery.recipients << head(tail(argument, ':'), ' ');
            reply("250 2.1.5 OK");
        } else if (verb == "DATA") {
            m_step = Step::Data;
            reply("354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Bye");
            // Closes only after pending bytes are written, so the 221 still goes out.
            m_socket->disconnectFromHost();
            return false;
        } else {
            reply("502 5.5.2 Command not recognised");
        }
        return true;
    }

    LoopbackSmtp &m_owner;
    const LoopbackSmtp::Options &m_options;
    QSslSocket *m_socket;
    QByteArray m_buffer;
    Step m_step = Step::Command;
    QByteArray m_user;
    LoopbackSmtp::Delivery m_delivery;
};

void SmtpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    socket->setSslConfiguration(m_tls);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    m_owner.connected();
    new SmtpConversation(m_owner, m_options, socket);
}

LoopbackSmtp::LoopbackSmtp(Options options) : m_options(std::move(options))
{
    // Made here first, so that a failure throws in the test's thread; thrown out of run(), it
    // would end the program.
    TestCertificate::instance();
    start();
    m_port = m_ready.get_future().get();
}

LoopbackSmtp::~LoopbackSmtp()
{
    // The thread uses this object's members, so it must have finished before they are destroyed.
    quit();
    wait();
}

void LoopbackSmtp::run()
{
    SmtpServer server(*this, m_options);
    // Port 0 lets the system choose a free one. Once listening, the system queues connections, so
    // the port can be given out before exec() runs.
    server.listen(QHostAddress::LocalHost, 0);
    m_ready.set_value(server.serverPort());
    exec();
    // The thread's OpenSSL state goes now, before the test learns that the
    // thread finished, and not as the thread ends after that: a test program
    // that exits at once would have its leak check find that state unreachable.
    OPENSSL_thread_stop();
}

int LoopbackSmtp::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

QByteArrayList LoopbackSmtp::commands() const
{
    QMutexLocker lock(&m_mutex);
    return m_commands;
}

QList<LoopbackSmtp::Delivery> LoopbackSmtp::deliveries() const
{
    QMutexLocker lock(&m_mutex);
    return m_deliveries;
}

void LoopbackSmtp::record(const QByteArray &command)
{
    QMutexLocker lock(&m_mutex);
    m_commands << command;
}

void LoopbackSmtp::deliver(const Delivery &delivery)
{
    QMutexLocker lock(&m_mutex);
    m_deliveries << delivery;
}

void LoopbackSmtp::connected()
{
    QMutexLocker lock(&m_mutex);
    ++m_connections;
}

} // namespace vexa::testing
