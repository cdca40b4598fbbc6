/*
 * Gives a benchmark its filled database by copying a saved one, and makes the saved one first if
 * none exists under the current key. The key, derived from program, schema definition and run
 * size, is part of the saved file's or database's name, so a change in any of them leads to a new
 * fill. Saving closes the firm's connection and copying opens it again, so the copy must follow
 * the save, also in the run that did the filling.
 */
#include "bench/savedfill.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vexa::bench {

using platform::Backend;
using platform::Database;
using testing::FirmDatabase;

namespace {

/// Names what the saved database is filled from: the program as built,
/// the schema it starts from and the size of the run.
QString fillKey()
{
    // Path and modification time stand for the contents, so a rebuilt program gets a new key even
    // if its code did not change.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QFileInfo definition(FirmDatabase::systemDefinitionFile());
    const QString source = program.absoluteFilePath() + u'|' + QString::number(program.lastModified().toMSecsSinceEpoch())
        + u'|' + definition.absoluteFilePath() + u'|' + QString::number(definition.lastModified().toMSecsSinceEpoch())
        + u'|' + qEnvironmentVariable("VEXA_BENCH_SIZE");
    // Twelve hexadecimal digits keep the name short and usable in a file name as well as in an
    // unquoted SQL identifier.
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// Shared by all keys of one program, so saveSqlite can find the files of earlier keys.
QString sqliteFilePrefix()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName() + u'-';
}

QString sqliteSavedFile()
{
    return QDir(QStringLiteral(VEXA_BENCH_FILL_DIR)).filePath(sqliteFilePrefix() + fillKey() + u".db"_s);
}

void copyFile(const QString &from, const QString &to)
{
    // QFile::copy refuses to overwrite, so the target goes first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(QString(u"cannot copy "_s + from + u" to "_s + to).toStdString());
}

/// The firm's file with every change in it: closing the last connection
/// checkpoints the write-ahead log into the file and removes the log.
void closeSqlite(FirmDatabase &firm)
{
    firm.db().close();
    // A missing file has size 0 and passes. A log with content means changes that a copy of the
    // main file alone would lose.
    if (QFileInfo(firm.settings().database + u"-wal"_s).size() > 0)
        throw std::runtime_error("the firm's write-ahead log outlived its connection");
}

void saveSqlite(FirmDatabase &firm, const QString &saved)
{
    closeSqlite(firm);
    const QDir dir = QFileInfo(saved).dir();
    dir.mkpath(u"."_s);
    // The saved file appears whole by rename; an older build's go.
    const QString part = saved + u".part"_s + QString::number(QCoreApplication::applicationPid());
    // The process number keeps two runs that fill at once from writing the same partial file. The
    // name does not end in .db, so the clean-up below passes it over.
    copyFile(firm.settings().database, part);
    for (const QString &old : dir.entryList({sqliteFilePrefix() + u"*.db"_s}, QDir::Files))
        QFile::remove(dir.filePath(old));
    QFile::rename(part, saved);
}

void copySqlite(FirmDatabase &firm, const QString &saved)
{
    closeSqlite(firm);
    // The shared-memory file indexes the log of the database being replaced and must not be left
    // beside the new one.
    QFile::remove(firm.settings().database + u"-shm"_s);
    copyFile(saved, firm.settings().database);
    firm.db().open(firm.settings());
}

bool postgresExists(Database &admin, const QString &name)
{
    return admin.scalar(u"SELECT COUNT(*) FROM pg_database WHERE datname = :NAME"_s, {{u"NAME"_s, name}}).toInt() > 0;
}

// Names cannot be bound as parameters in this statement, so they are put in unquoted and must be
// plain identifiers.
QString copySql(const QString &name, const QString &templateName)
{
    return u"CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY"_s.arg(name, templateName);
}

/// A database is copied only while no one is connected to it.
void savePostgres(FirmDatabase &firm, Database &admin, const QString &saved)
{
    firm.db().close();
    admin.exec(copySql(saved, firm.settings().database));
}

void copyPostgres(FirmDatabase &firm, Database &admin, const QString &saved)
{
    firm.db().close();
    // Sent through the admin connection, because a database cannot be dropped from within itself;
    // FORCE ends sessions still connected to it.
    admin.exec(u"DROP DATABASE %1 WITH (FORCE)"_s.arg(firm.settings().database));
    admin.exec(copySql(firm.settings().database, saved));
    firm.db().open(firm.settings());
}

} // namespace

bool fillFromSaved(FirmDatabase &firm, const std::function<void(Database &)> &fill)
{
    if (firm.settings().backend == Backend::Sqlite) {
        const QString saved = sqliteSavedFile();
        // Asked before the fill, since afterwards the file exists either way. If fill throws,
        // nothing has been saved and the next run fills again.
        const bool copied = QFile::exists(saved);
        if (!copied) {
            fill(firm.db());
            saveSqlite(firm, saved);
        }
        copySqlite(firm, saved);
        return copied;
    }
    Database admin;
    admin.open(FirmDatabase::postgresAdminSettings());
    const QString saved = u"vexa_fill_"_s + fillKey();
    const bool copied = postgresExists(admin, saved);
    if (!copied) {
        fill(firm.db());
        savePostgres(firm, admin, saved);
    }
    copyPostgres(firm, admin, saved);
    return copied;
}

} // namespace vexa::bench
