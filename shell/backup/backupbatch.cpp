/*
 * Runs one unattended backup from positional arguments and returns 0 or 1. It connects the session
 * to the named firm, checks file name, folder and period, and then either skips the run or hands
 * over to backUpFirm. Failures up to the connection go straight to failed(); later ones are
 * collected in error, so that a reminder can be tried in the firm's database before the same text
 * is logged.
 */
#include "shell/backup/backupbatch.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "shell/backup/backuplog.h"
#include "shell/backup/backupnames.h"
#include "shell/backup/backupreminder.h"
#include "shell/backup/firmbackup.h"
#include "shell/shellmessages.h"
#include "shell/shellparameters.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <optional>

namespace vexa::shell {

namespace {

constexpr int Succeeded = 0;
constexpr int Failed = 1;

/// The user's data folder, which holds the system and work folders.
QString dataFolder(const core::Session &session)
{
    // absolutePath drops the last path component: "/data/system" gives "/data".
    return QFileInfo(session.SistemYolu).absolutePath();
}

/// The period argument of a crontab line: none when not given, 0 when it is
/// no whole number of days from 1 on.
std::optional<int> periodArgument(const QStringList &arguments)
{
    // value(4) yields an empty string when the list is shorter, so a missing argument and a blank
    // one both mean no period.
    const QString text = arguments.value(4).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int days = text.toInt(&ok);
    // "7" gives 7, while "0", "-3" and "1.5" give 0, which requestError reports as wrong
    // information.
    return ok && days >= 1 ? days : 0;
}

/// What is wrong with the request, in the order the checks run (a
/// missing folder is said last and wins); empty when nothing is.
QString requestError(const QString &file, const QString &folder, std::optional<int> period)
{
    QString error;
    if (!isPlainBackupName(file))
        error = messages::WrongBackupNames;
    else if (period == 0)
        error = messages::WrongInformation;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        error = messages::BackupFolderMissing;
    return error;
}

QString backupFailure(const QString &why)
{
    return QStringLiteral("Yedek alımında hata oluştu ")
         + QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QLatin1Char(' ') + why;
}

/// What a failed run leaves: its line in the log and on the standard error.
int failed(const BackupLog &log, const QString &text)
{
    log.write(text);
    std::fprintf(stderr, "/BACKUP: %s\n", qUtf8Printable(text));
    return Failed;
}

} // namespace

int Backupdb2Ac(core::Session &session, const QStringList &arguments)
{
    const BackupLog log(dataFolder(session));
    // The session's current connection is dropped first, because the same DBConn is then connected
    // to the firm being backed up.
    session.DBConn.close();
    const QString server = arguments.value(0).trimmed();
    const QString database = arguments.value(1).trimmed();
    const QString file = arguments.value(2);
    if (server.isEmpty()) {
        const QString text = QStringLiteral("Yedek için sql server adı giriniz");
        core::UyariGoster(text);
        return failed(log, text);
    }
    // A blank database would reach the installation's own firm.
    if (database.isEmpty())
        return failed(log, messages::WrongBackupNames);
    // The word "sqlite" in any letter case selects the file backend; the server is then passed on
    // empty, and the database argument names the file.
    const bool sqlite = server.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    try {
        const platform::ConnectionSettings firm =
            core::firmConnection(session, sqlite ? QString() : server, database,
                                 sqlite ? platform::Backend::Sqlite : platform::Backend::Postgres);
        if (!core::VeritabaniBaglan(session, firm))
            return failed(log, QStringLiteral("Bağlantı yapılamadı: %1 %2").arg(server, database));
    } catch (const platform::UserError &e) {
        return failed(log, e.text());
    }

    QString error;
    try {
        // The stored folder is read from the session's parameters, so this has to wait until the
        // firm is connected.
        const QString folder = arguments.value(3).trimmed().isEmpty()
                                   ? parameters::BatchBackupFolder.read(session)
                                   : arguments.value(3).trimmed();
        const std::optional<int> period = periodArgument(arguments);
        error = requestError(file, folder, period);
        const QString target = backupFilePath(folder, file);
        if (error.isEmpty() && period) {
            const QFileInfo last(target);
            // Counts calendar days, not hours. With a period of 7, a file changed 6 days ago skips
            // the run and one changed 7 days ago does not; with a period of 1, a file from late
            // yesterday is already old enough.
            if (last.exists() && last.lastModified().date().daysTo(QDate::currentDate()) < *period) {
                log.write(QStringLiteral("Son yedek %1 günden yeni, yedek alınmadı: %2").arg(*period).arg(target));
                return Succeeded;
            }
        }
        if (error.isEmpty()) {
            backUpFirm(session.DBConn, target);
            log.write(QStringLiteral("Yedek alındı: ") + target);
            return Succeeded;
        }
    } catch (const platform::UserError &e) {
        error = backupFailure(e.text());
    } catch (const platform::DbError &e) {
        error = backupFailure(e.text());
    }
    try {
        // Reached only with a non-empty error. A database error while writing the reminder is
        // logged on its own, and the run still ends with the original failure.
        YedekHataUyari(session, error);
    } catch (const platform::DbError &e) {
        log.write(QStringLiteral("Yedek uyarısı yazılamadı: ") + e.text());
    }
    return failed(log, error);
}

} // namespace vexa::shell
