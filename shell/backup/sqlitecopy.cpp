/*
 * Copies an open SQLite database into another file with the backup interface, and checks such a
 * file by opening it afresh. copySqlite works on the raw handle behind the firm's connection and
 * owns just the target handle; checkSqliteCopy goes through Database and Query instead.
 */
#include "shell/backup/sqlitecopy.h"

#include "platform/db/connectionsettings.h"
#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/usererror.h"

#include <QElapsedTimer>
#include <QThread>
#include <sqlite3.h>

namespace vexa::shell {

namespace {

constexpr int BusyLimitMs = 30000;
constexpr int BusyPauseMs = 100;

platform::UserError copyError(const QString &why)
{
    return platform::UserError(QStringLiteral("SQLite yedeği alınamadı: ") + why);
}

} // namespace

void copySqlite(platform::Database &firm, const QString &file)
{
    sqlite3 *source = platform::sqliteConnection(firm);
    if (!source)
        throw copyError(QStringLiteral("bağlantı bir SQLite bağlantısı değil"));
    sqlite3 *target = nullptr;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and the message belongs to
        // it: copy the text first, then close.
        const QString why = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw copyError(why);
    }
    struct Close
    {
        sqlite3 *db;
        ~Close() { sqlite3_close(db); }
    } closing{target};

    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw copyError(QString::fromUtf8(sqlite3_errmsg(target)));
    QElapsedTimer waited;
    waited.start();
    int step = SQLITE_OK;
    do {
        // -1 asks for all remaining pages in one step. Busy or locked is tried again after 100 ms
        // until 30000 ms have passed, about 300 tries at most; SQLITE_DONE or an error leaves the
        // loop.
        step = sqlite3_backup_step(backup, -1);
        if ((step == SQLITE_BUSY || step == SQLITE_LOCKED) && waited.elapsed() < BusyLimitMs)
            QThread::msleep(BusyPauseMs);
        else if (step != SQLITE_OK)
            break;
    } while (true);
    // Has to come before the target closes, since sqlite3_close refuses a connection with an
    // unfinished backup. The verdict is kept in step.
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        throw copyError(QString::fromUtf8(sqlite3_errstr(step)));
    // One file to keep: no write-ahead log beside the copy.
    char *error = nullptr;
    if (sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &error) != SQLITE_OK) {
        const QString why = QString::fromUtf8(error ? error : sqlite3_errmsg(target));
        sqlite3_free(error);
        throw copyError(why);
    }
}

void checkSqliteCopy(const QString &file)
{
    platform::ConnectionSettings settings;
    settings.backend = platform::Backend::Sqlite;
    settings.database = file;
    settings.readOnly = true;
    QString answer;
    try {
        platform::Database copy;
        copy.open(settings);
        platform::Query check(copy, QStringLiteral("PRAGMA integrity_check"));
        check.exec();
        QStringList lines;
        // A sound file answers with the single row ok, a damaged one with a row per problem;
        // joined, they form the error text.
        while (check.next())
            lines << check.value(0).toString();
        answer = lines.join(QLatin1String("; "));
    } catch (const platform::DbError &e) {
        throw platform::UserError(QStringLiteral("SQLite yedeği okunamadı"), {}, e);
    }
    if (answer != QLatin1String("ok"))
        throw platform::UserError(QStringLiteral("SQLite yedeği bozuk: ") + answer);
}

} // namespace vexa::shell
