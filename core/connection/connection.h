#pragma once

#include "platform/db/connectionsettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace vexa::core {

class Session;

/// (Re)opens `session.DBConn` on `server` and `database` with the login of
/// the installation's settings (an empty argument keeps the settings' own
/// value; a relative SQLite path is taken inside the user's data folder).
/// Never throws: a failure closes the connection, shows "Bağlantı
/// yapılamadı" with the error's text (never the password) and returns false.
/// The firm alias plays no part in the connection. The SQL functions of the
/// session's registry (SqlFunctions) are registered on every SQLite
/// connection first.
bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database);
/// (Re)opens `session.DBConn` on `target` as it stands; never throws, and
/// fails as the call above does.
bool VeritabaniBaglan(Session &session, const platform::ConnectionSettings &target);

/// The connection VeritabaniBaglan opens for `server` and `database`: the
/// installation's settings with those two in place (an empty argument
/// keeps the settings' value), on `backend` when one is given, a relative
/// SQLite path taken inside the user's data folder. A server may name its
/// port ("host:port", "[::1]:5433"; serverAddress), else the installation's
/// applies. On PostgreSQL the login is the installation's login of the firm
/// when it holds one (InstallationSettings::firmLogin, under the server's
/// address), else the installation's own. Throws UserError when the settings
/// cannot be read or the server's port is no port.
platform::ConnectionSettings firmConnection(Session &session, const QString &server, const QString &database,
                                            std::optional<platform::Backend> backend = std::nullopt);

/// A PostgreSQL server as firma.txt and the installation's logins name it:
/// the host, followed by ":" and the port when the port is not the
/// installation's (Database/Port); an IPv6 address is put in brackets then
/// ("[::1]:5433").
QString serverAddress(Session &session, const QString &host, int port);

/// The server's date and its date and time; asked of the server every call.
QDate SunucuTarihi(Session &session);
QDateTime SunucuZamani(Session &session);

/// `column` of the firm's record in SERVIS as text. The name must be a real
/// column of SERVIS, else DbError.
QString ServisAlanOku(Session &session, const QString &column);

} // namespace vexa::core
