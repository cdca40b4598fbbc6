#pragma once

#include "platform/db/sqldialect.h"

#include <QString>
#include <QVersionNumber>

namespace vexa::platform {
class Database;
}

namespace vexa::shell {

/// The refusal of a server older than `minimum` ("PostgreSQL versiyon 15 ve
/// yukarısı olmalıdır"), or empty for a server the program runs on. A
/// version that could not be read is refused.
QString serverVersionRefusal(const platform::SqlDialect::ServerVersion &server, const QVersionNumber &minimum);

/// The version rule on a connected database: a server older than its
/// dialect's minimum is refused with a warning (caption "Uyarı"), and the
/// answer is false. Throws DbError when the server cannot be asked.
bool SqlVersiyonKontrol(platform::Database &db);

} // namespace vexa::shell
