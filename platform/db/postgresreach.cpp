#include "platform/db/postgresreach.h"

#include <QTcpSocket>

#include <libpq-fe.h>
#include <list>
#include <memory>
#include <vector>

namespace vexa::platform {

namespace {

using Outcome = PostgresReach::Outcome;

/// The keywords and values of a libpq connection, kept alive as C strings.
class ConnectionParameters
{
public:
    explicit ConnectionParameters(const ConnectionSettings &settings)
    {
        add("host", settings.host);
        add("port", QString::number(settings.port));
        add("dbname", settings.database);
        add("user", settings.user);
        add("password", settings.password);
        add("connect_timeout", QString::number(settings.connectTimeoutSeconds));
        add("application_name", QStringLiteral("vexa"));
        m_keywords.push_back(nullptr);
        m_values.push_back(nullptr);
    }

    const char *const *keywords() const { return m_keywords.data(); }
    const char *const *values() const { return m_values.data(); }

private:
    void add(const char *keyword, const QString &value)
    {
        if (value.isEmpty())
            return;
        m_texts.push_back(value.toUtf8());
        m_keywords.push_back(keyword);
        m_values.push_back(m_texts.back().constData());
    }

    // A list keeps each text where it was put.
    std::list<QByteArray> m_texts;
    std::vector<const char *> m_keywords;
    std::vector<const char *> m_values;
};

/// The first step: whether anything takes a connection on the host's port.
Outcome reachPort(const ConnectionSettings &settings)
{
    // A socket folder (or the library's default) is no network address.
    if (settings.host.isEmpty() || settings.host.startsWith(QLatin1Char('/')))
        return Outcome::Reached;
    QTcpSocket socket;
    socket.connectToHost(settings.host, quint16(settings.port));
    if (socket.waitForConnected(qMax(1, settings.connectTimeoutSeconds) * 1000))
        return Outcome::Reached;
    switch (socket.error()) {
    case QAbstractSocket::HostNotFoundError:
        return Outcome::UnknownHost;
    case QAbstractSocket::ConnectionRefusedError:
        return Outcome::NothingOnPort;
    default:
        return Outcome::Unreachable;
    }
}

} // namespace

PostgresReach PostgresReach::of(const ConnectionSettings &settings)
{
    if (const Outcome port = reachPort(settings); port != Outcome::Reached)
        return {port, QString()};
    const ConnectionParameters parameters(settings);
    // The server answers a ping whatever the login: it tells the server from the login.
    switch (PQpingParams(parameters.keywords(), parameters.values(), 0)) {
    case PQPING_OK:
        break;
    case PQPING_REJECT:
        return {Outcome::NotAccepting, QString()};
    default:
        return {Outcome::NotPostgres, QString()};
    }
    const std::unique_ptr<PGconn, decltype(&PQfinish)> login(
        PQconnectdbParams(parameters.keywords(), parameters.values(), 0), &PQfinish);
    if (login && PQstatus(login.get()) == CONNECTION_OK)
        return {Outcome::Reached, QString()};
    const QString text = login ? QString::fromUtf8(PQerrorMessage(login.get())).trimmed() : QString();
    if (login && PQconnectionNeedsPassword(login.get()))
        return {Outcome::PasswordNeeded, text};
    return {Outcome::LoginRefused, text};
}

} // namespace vexa::platform
