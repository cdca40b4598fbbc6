#include "platform/db/sqlitedialect.h"

#include "platform/db/civiltime.h"
#include "platform/db/connectionsettings.h"
#include "platform/db/connectionsetup.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqlitefunctions.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QtEndian>
#include <sqlite3.h>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vexa::platform {

/// What the connection's callbacks share with the dialect.
struct SqliteDialect::Watch
{
    /// Set while a prepared statement runs: SQLite compiles nothing then
    /// unless it prepares the statement again for a changed schema, which
    /// the driver cannot follow (it keeps the old column count).
    bool guarding = false;
    bool refusedRecompile = false;
    bool queryOnly = false;
    bool limited = false;
    std::chrono::steady_clock::time_point deadline;
};

namespace {

int authorize(void *watch, int, const char *, const char *, const char *, const char *)
{
    auto *w = static_cast<SqliteDialect::Watch *>(watch);
    if (!w->guarding || nestedStatementsAllowed())
        return SQLITE_OK;
    w->refusedRecompile = true;
    return SQLITE_DENY;
}

int checkDeadline(void *watch)
{
    const auto *w = static_cast<const SqliteDialect::Watch *>(watch);
    return w->limited && std::chrono::steady_clock::now() > w->deadline ? 1 : 0;
}

DbError openRefusal(const QString &path, const QString &why)
{
    return DbError(DbError::Kind::Connection, QStringLiteral("%1 %2").arg(QDir::toNativeSeparators(path), why));
}

} // namespace

SqliteDialect::SqliteDialect()
    : m_watch(std::make_unique<Watch>())
{
}

SqliteDialect::~SqliteDialect() = default;

namespace {

/// The first 100 bytes of the file at `path` (fewer when it is shorter),
/// read through SQLite's own file layer. A file closed by any other means
/// would drop every POSIX lock this process holds on it, those of the
/// connections already open on it included (the operating system keeps
/// them per process and file, not per descriptor); SQLite's layer keeps the
/// descriptor open until those connections let their locks go.
QByteArray fileHeader(const QString &path, QString *error)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    std::vector<std::max_align_t> storage(std::size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto *file = reinterpret_cast<sqlite3_file *>(storage.data());
    const QByteArray name = QFile::encodeName(path);
    sqlite3_filename filename = sqlite3_create_filename(name.constData(), "", "", 0, nullptr);
    const std::unique_ptr<const char, void (*)(sqlite3_filename)> held(filename, sqlite3_free_filename);
    int flags = 0;
    int rc = vfs->xOpen(vfs, filename, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    if (rc != SQLITE_OK) {
        if (file->pMethods)
            file->pMethods->xClose(file);
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return {};
    }
    QByteArray header(100, '\0');
    sqlite_int64 size = 0;
    rc = file->pMethods->xFileSize(file, &size);
    if (rc == SQLITE_OK && size > 0)
        rc = file->pMethods->xRead(file, header.data(), int(std::min<sqlite_int64>(size, 100)), 0);
    file->pMethods->xClose(file);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return {};
    }
    header.truncate(int(std::min<sqlite_int64>(size, 100)));
    return header;
}

} // namespace

void SqliteDialect::checkBeforeOpen(const ConnectionSettings &settings) const
{
    // Decided from the file's header alone, before SQLite opens the file:
    // opening it would already switch a file of another program to WAL.
    const QFileInfo info(settings.database);
    if (settings.createFile) {
        if (info.exists() && info.size() > 0)
            throw openRefusal(settings.database, QStringLiteral("zaten var; yeni firma dosyası oluşturulamadı"));
        // A firm's file is its owner's alone; SQLite gives its -wal and -shm
        // files the mode of the file they belong to.
        if (QString error; !createPrivateFile(settings.database, &error))
            throw openRefusal(settings.database, QStringLiteral("oluşturulamadı: ") + error);
        return;
    }
    if (!info.exists())
        throw openRefusal(settings.database, QStringLiteral("bulunamadı"));
    QString error;
    const QByteArray header = fileHeader(info.absoluteFilePath(), &error);
    if (!error.isEmpty())
        throw openRefusal(settings.database, QStringLiteral("okunamadı: ") + error);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw openRefusal(settings.database, QStringLiteral("bir veritabanı dosyası değil; dosyaya dokunulmadı"));
    const quint32 applicationId = qFromBigEndian<quint32>(header.constData() + 68);
    if (!settings.readOnly && applicationId != ApplicationId)
        throw openRefusal(settings.database, QStringLiteral("bu programın firma dosyası değil; dosyaya dokunulmadı"));
}

void SqliteDialect::configure(QSqlDatabase &db, const ConnectionSettings &settings) const
{
    // mode=rw: a missing file is an error, never a new empty firm.
    QUrl url = QUrl::fromLocalFile(QFileInfo(settings.database).absoluteFilePath());
    url.setQuery(settings.readOnly     ? QStringLiteral("mode=ro")
                 : settings.createFile ? QStringLiteral("mode=rwc")
                                       : QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1%2")
                             .arg(BusyTimeoutMs)
                             .arg(settings.readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
}

void SqliteDialect::prepareConnection(Database &db) const
{
    QSqlDatabase handle = db.handle();
    registerSqliteFunctions(handle);
    if (sqlite3 *connection = sqliteConnection(db))
        sqlite3_set_authorizer(connection, authorize, m_watch.get());
    // The pages a report walks stay in the connection's cache (2 MB by
    // default, a tenth of a firm of 100,000 movements: a walk along an index
    // read every page from the file again); and what a statement keeps
    // aside (the journal that lets one statement of several rows be undone
    // alone, a sort's overflow) stays in memory instead of a temporary file.
    db.exec(QStringLiteral("PRAGMA cache_size = -65536"));
    db.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // A read-only connection may not change the journal mode.
    if (db.settings().readOnly)
        return;
    // Marked before the switch to WAL, so that the mark stands in the file's
    // own header, where the next open reads it.
    if (db.settings().createFile)
        db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId));
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // An index ordered under other rules silently misses rows.
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() != TextCollationVersion) {
        db.exec(QStringLiteral("REINDEX TURKCE"));
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(TextCollationVersion));
    }
}

QString SqliteDialect::beginTransactionSql(TransactionAccess access) const
{
    // A writer takes the write lock at once, so two never deadlock upgrading
    // their read locks; a reader takes none and never waits for a writer.
    return access == TransactionAccess::ReadOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

void SqliteDialect::transactionBegun(Database &db, TransactionAccess access, std::chrono::milliseconds limit) const
{
    if (access == TransactionAccess::ReadOnly) {
        db.exec(QStringLiteral("PRAGMA query_only = 1"));
        m_watch->queryOnly = true;
    }
    sqlite3 *connection = sqliteConnection(db);
    if (limit.count() <= 0 || !connection)
        return;
    // SQLite has no statement time-out of its own: the connection asks
    // every thousand steps whether the deadline has passed.
    m_watch->limited = true;
    m_watch->deadline = std::chrono::steady_clock::now() + limit;
    sqlite3_progress_handler(connection, 1000, checkDeadline, m_watch.get());
}

void SqliteDialect::transactionEnded(Database &db) const
{
    if (std::exchange(m_watch->queryOnly, false))
        db.exec(QStringLiteral("PRAGMA query_only = 0"));
    if (!std::exchange(m_watch->limited, false))
        return;
    if (sqlite3 *connection = sqliteConnection(db))
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
}

SqlDialect::ServerTransaction SqliteDialect::serverTransaction(const QSqlDatabase &handle) const
{
    sqlite3 *connection = sqliteConnection(handle);
    return connection && sqlite3_get_autocommit(connection) == 0 ? ServerTransaction::Open : ServerTransaction::None;
}

SqlDialect::ExecOutcome SqliteDialect::execPrepared(QSqlQuery &statement, bool) const
{
    m_watch->guarding = true;
    m_watch->refusedRecompile = false;
    const bool done = statement.exec();
    m_watch->guarding = false;
    if (done)
        return ExecOutcome::Done;
    return std::exchange(m_watch->refusedRecompile, false) ? ExecOutcome::Stale : ExecOutcome::Failed;
}

DbError::Kind SqliteDialect::classify(const QSqlDatabase &, const QSqlError &error) const
{
    // The driver gives SQLite's extended result code; its low byte is the
    // primary code.
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (!numeric)
        return DbError::Kind::Statement;
    switch (code) {
    case SQLITE_INTERRUPT:
        return DbError::Kind::TimeLimit;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // The file went away beneath the connection (a network share).
        return DbError::Kind::Connection;
    default:
        return DbError::Kind::Statement;
    }
}

QString SqliteDialect::serverSql(const QString &sql) const
{
    return sqliteNativeSql(sql);
}

namespace {

/// The driver's statement of an executed query, or nullptr.
sqlite3_stmt *statementOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

/// The row a statement stands on, read through SQLite's own interface. Each
/// sqlite3_column_… call looks the column up and checks the connection's
/// state anew, which costs more than the value's own read: a value is taken
/// once a row (sqlite3_column_value) and read as sqlite3_value, as the
/// column calls read it. The connection serves one thread, so the value
/// needs no lock of its own.
class StatementValues final : public ResultValues
{
public:
    StatementValues(sqlite3_stmt *statement, const QSqlRecord &record)
        : m_statement(statement)
        , m_record(record)
        , m_values(std::size_t(sqlite3_column_count(statement)))
    {
    }

    /// Takes the values of the row stepped to.
    void moved()
    {
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_values[i] = sqlite3_column_value(m_statement, int(i));
    }

    Kind kind(int column) const override
    {
        switch (sqlite3_value_type(at(column))) {
        case SQLITE_NULL: return Kind::Null;
        case SQLITE_INTEGER: return Kind::Integer;
        case SQLITE_FLOAT: return Kind::Real;
        case SQLITE_TEXT: return Kind::Text;
        default: return Kind::Other;
        }
    }
    qint64 integer(int column) const override { return sqlite3_value_int64(at(column)); }
    double real(int column) const override { return sqlite3_value_double(at(column)); }
    std::string_view utf8(int column) const override
    {
        // _text before _bytes, as SQLite asks.
        sqlite3_value *value = at(column);
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return {text ? text : "", std::size_t(sqlite3_value_bytes(value))};
    }
    /// As the driver gives it.
    QVariant value(int column) const override
    {
        switch (sqlite3_value_type(at(column))) {
        case SQLITE_NULL:
            return QVariant(m_record.field(column).metaType());
        case SQLITE_INTEGER:
            return qlonglong(integer(column));
        case SQLITE_FLOAT:
            return real(column);
        case SQLITE_BLOB: {
            sqlite3_value *value = at(column);
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
            return QByteArray(bytes, sqlite3_value_bytes(value));
        }
        default: {
            const std::string_view text = utf8(column);
            return QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
        }
    }

    std::optional<qint64> civilDateTime(int column) const override
    {
        if (sqlite3_value_type(at(column)) != SQLITE_TEXT)
            return std::nullopt;
        return civilMsecs(utf8(column));
    }

private:
    sqlite3_value *at(int column) const
    {
        // A column past the result's is SQLite's to answer (a NULL).
        if (std::size_t(column) >= m_values.size())
            return sqlite3_column_value(m_statement, column);
        return m_values[std::size_t(column)];
    }

    sqlite3_stmt *m_statement;
    const QSqlRecord &m_record;
    std::vector<sqlite3_value *> m_values; ///< the row's, one a column
};

} // namespace

QSqlError SqliteDialect::readRows(QSqlQuery &query, const QSqlRecord &record, const ResultRowReader &reader) const
{
    sqlite3_stmt *statement = statementOf(query);
    if (!statement || !query.isSelect() || query.at() != QSql::BeforeFirstRow)
        return SqlDialect::readRows(query, record, reader);
    // Running the statement, the driver stepped onto its first row (and
    // keeps a copy of it, unused here); from there the rows are stepped
    // here, without the driver's boxing of every value. A statement that
    // stepped to its end at once holds no row.
    QSqlError error;
    if (sqlite3_stmt_busy(statement)) {
        StatementValues values(statement, record);
        int rc = SQLITE_ROW;
        try {
            do {
                values.moved();
                reader(values);
            } while ((rc = sqlite3_step(statement)) == SQLITE_ROW);
        } catch (...) {
            query.finish();
            throw;
        }
        if (rc != SQLITE_DONE) {
            sqlite3 *connection = sqlite3_db_handle(statement);
            error = QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(connection)),
                              QSqlError::StatementError, QString::number(sqlite3_extended_errcode(connection)));
        }
    }
    query.finish();
    return error;
}

QSqlRecord SqliteDialect::resultRecord(const QSqlQuery &query) const
{
    QSqlRecord record = query.record();
    sqlite3_stmt *statement = statementOf(query);
    if (!statement)
        return record;
    for (int i = 0; i < record.count(); ++i) {
        const char *declared = statement ? sqlite3_column_decltype(statement, i) : nullptr;
        if (declared && qstricmp(declared, "TIMESTAMP") == 0) {
            QSqlField column = record.field(i);
            column.setMetaType(QMetaType(QMetaType::QDateTime));
            record.replace(i, column);
        }
    }
    return record;
}

QString SqliteDialect::copiedIntoTextSql(const QString &column) const
{
    return QStringLiteral("CASE WHEN typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) "
                          "ELSE %1 END")
        .arg(column);
}

QString SqliteDialect::columnType(QChar tip, int size) const
{
    const QString collate = QLatin1String(" COLLATE ") + QLatin1String(TextCollation);
    switch (tip.toUpper().unicode()) {
    case 'V': return QStringLiteral("VARCHAR(%1)").arg(size) + collate;
    case 'C': return QStringLiteral("CHAR(%1)").arg(size) + collate;
    case 'T': return QStringLiteral("TEXT") + collate;
    case 'F': return QStringLiteral("REAL");
    case 'I': return QStringLiteral("INTEGER");
    case 'D': return QStringLiteral("TIMESTAMP");
    case 'R': return QStringLiteral("BLOB");
    case 'B': return QStringLiteral("INTEGER");
    default: return QString();
    }
}

SqlDialect::ServerVersion SqliteDialect::serverVersion(Database &db) const
{
    return {QStringLiteral("SQLite"), QVersionNumber::fromString(db.scalar(QStringLiteral("SELECT sqlite_version()")).toString())};
}

QVersionNumber SqliteDialect::minimumServerVersion() const
{
    // The counters read their new key back with UPDATE … RETURNING.
    return QVersionNumber(3, 35);
}

bool SqliteDialect::tableExists(Database &db, const QString &table) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') "
                                    "AND upper(name) = upper(:NAME)"),
                     {{QStringLiteral("NAME"), table}})
               .toInt()
        > 0;
}

namespace {

class LockFile final : public FirmLock
{
public:
    explicit LockFile(const QString &path)
        : file(path)
    {
        // Only its holder's death frees it, however long it is held.
        file.setStaleLockTime(0);
    }

    QLockFile file;
};

} // namespace

void SqliteDialect::lockUntilTransactionEnds(Database &, const QString &) const
{
    // BEGIN IMMEDIATE took the file's write lock: no other writer runs until the transaction ends.
}

std::unique_ptr<FirmLock> SqliteDialect::tryFirmLock(Database &db, const QString &name) const
{
    const QString path =
        QFileInfo(db.settings().database).absoluteFilePath() + QLatin1Char('.') + SqlDialect::checkedIdentifier(name)
        + QLatin1String(".lock");
    auto lock = std::make_unique<LockFile>(path);
    if (lock->file.tryLock(0))
        return lock;
    if (lock->file.error() == QLockFile::LockFailedError)
        return nullptr;
    throw DbError(DbError::Kind::Connection, QStringLiteral("%1 kilitlenemedi").arg(path));
}

QStringList SqliteDialect::columns(Database &db, const QString &table) const
{
    if (!SqlDialect::isIdentifier(table))
        throw DbError(DbError::Kind::Statement, QStringLiteral("Geçersiz tablo adı: %1").arg(table));
    QStringList names;
    Query q(db, QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table));
    q.exec();
    while (q.next())
        names << q.value(0).toString().toUpper();
    return names;
}

} // namespace vexa::platform
