/*
 * Turns a firm's connection settings into a pg_dump run and has pg_restore list the finished
 * archive. The password and the other settings part ways here: the password goes into a temporary
 * passfile named by PGPASSFILE, the rest into one quoted conninfo string. Both programs run
 * through runProgram, and a result that did not succeed becomes a UserError with its failure text.
 */
#include "shell/backup/postgresdump.h"

#include "platform/db/connectionsettings.h"
#include "platform/usererror.h"
#include "shell/backup/programrun.h"

#include <QDir>
#include <QTemporaryFile>

namespace vexa::shell {

namespace {

const QString PgDump = QStringLiteral("pg_dump");
const QString PgRestore = QStringLiteral("pg_restore");

/// A passfile field: ":" and "\" escaped with "\".
QString passfileField(QString value)
{
    // Backslashes go first; the other way round, those put before colons would be doubled too. The
    // password a:b\c becomes a\:b\\c.
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
}

QString conninfo(const platform::ConnectionSettings &settings)
{
    QStringList parts;
    const auto add = [&parts](const char *key, const QString &value) {
        // An empty setting is left out, so that libpq falls back to its own default for it.
        if (!value.isEmpty())
            parts << QLatin1String(key) + QLatin1Char('=') + conninfoValue(value);
    };
    add("host", settings.host);
    add("port", QString::number(settings.port));
    add("user", settings.user);
    add("dbname", settings.database);
    add("connect_timeout", QString::number(settings.connectTimeoutSeconds));
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString conninfoValue(const QString &value)
{
    QString escaped = value;
    // Backslashes first here too: d'or becomes 'd\'or' once quoted.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

void dumpPostgres(const platform::ConnectionSettings &settings, const QString &file)
{
    // Created readable and writable by its owner alone.
    QTemporaryFile passfile(QDir(QDir::tempPath()).filePath(QStringLiteral("vexa-pgpass-XXXXXX")));
    if (!passfile.open())
        throw platform::UserError(QStringLiteral("Geçici şifre dosyası açılamadı: ") + passfile.errorString());
    // This passfile serves this one dump: any host, port and database.
    passfile.write((QStringLiteral("*:*:*:*:") + passfileField(settings.password) + QLatin1Char('\n')).toUtf8());
    // Closing flushes the buffered line, so pg_dump finds the password in the file; the file
    // itself lasts until passfile is destroyed on return.
    passfile.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the passfile speaks for the password.
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGPASSFILE"), passfile.fileName());
    const ProgramResult result = runProgram(
        PgDump,
        {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QLatin1String("--file=") + file,
         QLatin1String("--dbname=") + conninfo(settings)},
        {}, environment);
    if (!result.succeeded())
        throw platform::UserError(result.failure(PgDump));
}

void checkPostgresArchive(const QString &file)
{
    const ProgramResult result = runProgram(PgRestore, {QStringLiteral("--list"), file});
    if (!result.succeeded())
        throw platform::UserError(result.failure(PgRestore));
}

} // namespace vexa::shell
