#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vexa::core {

class Session;

/// (Re)opens `session.DBConn` on `server` and `database` with the login of
/// the installation's settings (an empty argument keeps the settings' own
/// value; a relative SQLite path is taken inside the user's data folder).
/// Never throws: a failure closes the connection, shows "Bağlantı
/// yapılamadı" with the error's text (never the password) and returns false.
/// The firm alias plays no part in the connection.
bool VeritabaniBaglan(Session &session, const QString &alias, const QString &server, const QString &database);

/// The server's date and its date and time; asked of the server every call.
QDate SunucuTarihi(Session &session);
QDateTime SunucuZamani(Session &session);

/// `column` of the firm's record in SERVIS as text. The name must be a real
/// column of SERVIS, else DbError.
QString ServisAlanOku(Session &session, const QString &column);

} // namespace vexa::core
