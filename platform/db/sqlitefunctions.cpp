#include "platform/db/sqlitefunctions.h"

#include "platform/db/sqlitedialect.h"
#include "platform/db/turkishtext.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace vexa::platform {

namespace {

int collateTurkish(void *, int lenA, const void *a, int lenB, const void *b)
{
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lenB);
    return turkish::compare(sa, sb);
}

} // namespace

void registerSqliteFunctions(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    sqlite3_create_collation(handle, SqliteDialect::TextCollation, SQLITE_UTF8, nullptr, collateTurkish);
}

} // namespace vexa::platform
