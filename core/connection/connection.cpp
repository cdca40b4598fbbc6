/*
 * Works out which database a firm lives in, opens the session's connection on it and turns a
 * failure into a shown message and a false result. firmConnection starts from the installation's
 * settings, lays server, database and backend over them, and looks up the login last, because the
 * login depends on the final address and database name. The remaining functions read through the
 * session's open connection: the server's clock and single columns of SERVIS.
 */
#include "core/connection/connection.h"

#include "core/connection/sqlfunctions.h"
#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa::core {

using platform::DbError;

namespace {

void failConnection(Session &session, const QString &error)
{
    // Closed before the message appears, so the session does not stay on a partly opened target
    // while the user reads it.
    session.DBConn.close();
    MesajGoster(QStringLiteral("Bağlantı yapılamadı\n\n") + error, QStringLiteral("Hata"), MesajTipi::Tamam);
}

/// Puts the host and, when the address names one, the port of `address`
/// ("host", "host:port", "[v6]:port" or a bare IPv6 address) into `settings`.
void applyServerAddress(platform::ConnectionSettings &settings, const QString &address)
{
    const QString text = address.trimmed();
    QString host = text;
    QString port;
    // In brackets an IPv6 host can carry a port: "[::1]:5433" gives host "::1" and port "5433".
    // Without a closing bracket the whole text stays the host.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            host = text.mid(1, close - 1);
            if (text.mid(close + 1).startsWith(QLatin1Char(':')))
                port = text.mid(close + 2);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        // Exactly one colon parts host and port. A bare IPv6 address such as "fe80::1" has more of
        // them, so it skips this branch and stays whole, without a port.
        host = text.section(QLatin1Char(':'), 0, 0);
        port = text.section(QLatin1Char(':'), 1);
    }
    settings.host = host.trimmed();
    // A null port means that the address named none; the settings then keep the port they came
    // with.
    if (port.isNull())
        return;
    bool number = false;
    const int value = port.trimmed().toInt(&number);
    if (!number || value < 1 || value > 65535)
        throw platform::UserError(QStringLiteral("Sunucu adresindeki port geçersiz: ") + text);
    settings.port = value;
}

} // namespace

QString serverAddress(Session &session, const QString &host, int port)
{
    const QString name = host.trimmed();
    if (port == session.installation().connection().port)
        return name;
    // The brackets keep the port's colon apart from those inside an IPv6 host, in the form that
    // applyServerAddress splits again.
    return (name.contains(QLatin1Char(':')) ? QLatin1Char('[') + name + QLatin1Char(']') : name) + QLatin1Char(':')
         + QString::number(port);
}

bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database)
{
    Q_UNUSED(alias)
    try {
        // firmConnection is called inside the try because a bad port or unreadable settings throw
        // UserError. Failures of the opening itself are handled by the overload, so one failure
        // shows one message.
        return VeritabaniBaglan(session, firmConnection(session, server, database));
    } catch (const platform::UserError &e) {
        failConnection(session, e.text());
    }
    return false;
}

bool VeritabaniBaglan(Session &session, const platform::ConnectionSettings &target)
{
    try {
        session.DBConn.close();
        // Must come before open: a set-up reaches the connections opened after it was registered,
        // so the other order would leave this one without the program's functions.
        session.registry().part<SqlFunctions>().setUpConnections();
        session.DBConn.open(target);
        return true;
    } catch (const DbError &e) {
        failConnection(session, e.text());
    } catch (const platform::UserError &e) {
        failConnection(session, e.text());
    }
    return false;
}

platform::ConnectionSettings firmConnection(Session &session, const QString &server, const QString &database,
                                            std::optional<platform::Backend> backend)
{
    // A local copy, so the changes below do not alter the installation's own settings.
    platform::ConnectionSettings settings = session.installation().connection();
    if (backend)
        settings.backend = *backend;
    if (!server.trimmed().isEmpty())
        applyServerAddress(settings, server);
    if (!database.trimmed().isEmpty())
        settings.database = database;
    // Tested after the overlays, since the backend and the database name may both have come from
    // the arguments.
    if (settings.backend == platform::Backend::Sqlite && QFileInfo(settings.database).isRelative())
        settings.database = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                .filePath(settings.database);
    // A firm with roles of its own is entered with this installation's
    // login of its working role; a firm of an older program, until the
    // upgrade gives it its roles, with the installation's own login.
    if (settings.backend == platform::Backend::Postgres) {
        // The key is built from the host and port now in force, so this has to follow
        // applyServerAddress.
        const DatabaseLogin login =
            session.installation().firmLogin(serverAddress(session, settings.host, settings.port), settings.database);
        // An empty user name means that no login is held for this firm. User and password are
        // replaced together, so the two cannot come from different logins.
        if (!login.user.isEmpty()) {
            settings.user = login.user;
            settings.password = login.password;
        }
    }
    return settings;
}

QDate SunucuTarihi(Session &session)
{
    return SunucuZamani(session).date();
}

QDateTime SunucuZamani(Session &session)
{
    return session.DBConn.serverNow();
}

QString ServisAlanOku(Session &session, const QString &column)
{
    // The statement names the column as the catalogue spells it, never as given.
    const QStringList columns = session.DBConn.dialect().columns(session.DBConn, QStringLiteral("SERVIS"));
    // The index is looked up with the trimmed, upper-case name, so " adi " finds ADI. Text that is
    // no identifier gets -1 and ends in the same error as an unknown column.
    const qsizetype i = platform::SqlDialect::isIdentifier(column.trimmed()) ? columns.indexOf(column.trimmed().toUpper()) : -1;
    if (i < 0)
        throw DbError(DbError::Kind::Statement, QStringLiteral("SERVIS tablosunda %1 sütunu yok").arg(column));
    platform::Query q(session.DBConn, QLatin1String("SELECT ") + columns[i] + QLatin1String(" FROM SERVIS"));
    q.exec();
    // One row is read at most; an empty SERVIS gives a null string rather than an error.
    return q.next() ? parameterText(q.value(0)) : QString();
}

} // namespace vexa::core
