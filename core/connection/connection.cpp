#include "core/connection/connection.h"

#include "core/prices/fifofunction.h"
#include "core/rates/paracevir.h"

#include "core/messages/messageservice.h"
#include "core/parameters/parameters.h"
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
    session.DBConn.close();
    MesajGoster(QStringLiteral("Bağlantı yapılamadı\n\n") + error, QStringLiteral("Hata"), MesajTipi::Tamam);
}

} // namespace

bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database)
{
    Q_UNUSED(alias)
    try {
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
        installRateFunctions();
        installFifoFunction();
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
    platform::ConnectionSettings settings = session.installation().connection();
    if (backend)
        settings.backend = *backend;
    if (!server.trimmed().isEmpty())
        settings.host = server;
    if (!database.trimmed().isEmpty())
        settings.database = database;
    if (settings.backend == platform::Backend::Sqlite && QFileInfo(settings.database).isRelative())
        settings.database = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                .filePath(settings.database);
    // A firm with roles of its own is entered with this installation's
    // login of its working role; a firm of an older program, until the
    // upgrade gives it its roles, with the installation's own login.
    if (settings.backend == platform::Backend::Postgres) {
        const DatabaseLogin login = session.installation().firmLogin(settings.host, settings.database);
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
    const qsizetype i = platform::SqlDialect::isIdentifier(column.trimmed()) ? columns.indexOf(column.trimmed().toUpper()) : -1;
    if (i < 0)
        throw DbError(DbError::Kind::Statement, QStringLiteral("SERVIS tablosunda %1 sütunu yok").arg(column));
    platform::Query q(session.DBConn, QLatin1String("SELECT ") + columns[i] + QLatin1String(" FROM SERVIS"));
    q.exec();
    return q.next() ? parameterText(q.value(0)) : QString();
}

} // namespace vexa::core
