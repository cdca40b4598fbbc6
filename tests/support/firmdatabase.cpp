#include "tests/support/firmdatabase.h"

#include "platform/db/database.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/postgresroles.h"
#include "schema/firmschema.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "tests/support/firmdatabasepaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdexcept>

namespace vexa::testing {

using platform::Backend;
using platform::ConnectionSettings;
using platform::Database;

/// A connection of the test's own to the cluster's maintenance database,
/// in libpq itself: it ends by sending one last statement and leaving
/// without the answer, and the server carries the statement out after the
/// test has moved on. That is for the statements whose server side is slow
/// and whose outcome no test reads: the copy that stocks the pool and the
/// drop of a firm, which waits for the firm's connections to end on the
/// server. Each connection is a server process started and ended, and the
/// test waits for its start: the creation's serves the drop too.
class MaintenanceConnection
{
public:
    MaintenanceConnection()
    {
        const ConnectionSettings admin = FirmDatabase::postgresAdminSettings();
        const QByteArray info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(admin.host, QString::number(admin.port), admin.user, admin.database)
                                    .toUtf8();
        m_conn = PQconnectdb(info.constData());
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw std::runtime_error(std::string("no connection to the test cluster: ") + PQerrorMessage(m_conn));
    }
    ~MaintenanceConnection() { PQfinish(m_conn); }
    MaintenanceConnection(const MaintenanceConnection &) = delete;
    MaintenanceConnection &operator=(const MaintenanceConnection &) = delete;

    /// The first column of each row of `sql`, whose one parameter $1 is `value`.
    QStringList column(const char *sql, const QString &value)
    {
        const QByteArray text = value.toUtf8();
        const char *values[] = {text.constData()};
        PGresult *result = PQexecParams(m_conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
        QStringList rows;
        if (PQresultStatus(result) == PGRES_TUPLES_OK)
            for (int row = 0; row < PQntuples(result); ++row)
                rows << QString::fromUtf8(PQgetvalue(result, row, 0));
        const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        if (!ok)
            throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(m_conn));
        return rows;
    }

    bool tryExec(const QString &sql)
    {
        PGresult *result = PQexec(m_conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    void exec(const QString &sql)
    {
        if (!tryExec(sql))
            throw std::runtime_error(std::string("test cluster: ") + PQerrorMessage(m_conn));
    }

    /// Sends `sql` and ends the connection without the answer. A blocking
    /// connection has sent the whole statement when PQsendQuery returns.
    void sendAndLeave(const QString &sql)
    {
        PQsendQuery(m_conn, sql.toUtf8().constData());
        PQfinish(m_conn);
        m_conn = nullptr;
    }

private:
    PGconn *m_conn = nullptr;
};

namespace {

/// Unique in the cluster for the length of a run: a firm is dropped after
/// its test has gone, so a later process under the same id must not meet
/// the name again.
QString uniqueDatabaseName()
{
    static const quint32 processTag = QRandomGenerator::system()->generate();
    static QAtomicInt serial;
    return QStringLiteral("t_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(processTag, 8, 16, QLatin1Char('0'))
        .arg(serial.fetchAndAddRelaxed(1));
}

/// Names the templates after what they are built from: the
/// system-definition file and the libraries whose code builds the schema.
/// The test programs of a build link the same ones and share the templates,
/// so a run builds each once.
QString templateKey()
{
    const QFileInfo definition(FirmDatabase::systemDefinitionFile());
    if (!definition.exists())
        throw std::runtime_error("the system-definition file is missing; build the project first");
    QString source = definition.absoluteFilePath() + QLatin1Char('|') + QString::number(definition.lastModified().toMSecsSinceEpoch());
    for (const QString &library : schemaLibraries().split(QLatin1Char('|'))) {
        const QFileInfo file(library);
        source += QLatin1Char('|') + library + QLatin1Char('|') + QString::number(file.lastModified().toMSecsSinceEpoch());
    }
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

void buildSchema(Database &db)
{
    schema::SystemDefinition definition(FirmDatabase::systemDefinitionFile());
    schema::UpgradeLog log;
    schema::FirmSchema::build(db, definition, log);
}

/// The template file, built under a lock file so that test processes
/// running side by side build it once.
QString sqliteTemplate()
{
    const QDir dir(firmTemplateFolder());
    dir.mkpath(QStringLiteral("."));
    const QString prefix = QStringLiteral("firma-");
    const QString name = prefix + templateKey() + QLatin1String(".db");
    const QString path = dir.filePath(name);
    // The template appears whole by rename, so it is safe to look without the lock.
    if (QFile::exists(path))
        return path;
    QLockFile lock(dir.filePath(QStringLiteral("firma.lock")));
    lock.setStaleLockTime(0);
    lock.lock();
    if (QFile::exists(path))
        return path;
    const QString part = path + QLatin1String(".part");
    QFile::remove(part);
    {
        Database db;
        ConnectionSettings settings;
        settings.database = part;
        settings.createFile = true;
        db.open(settings);
        buildSchema(db);
        // A copy of the main file alone must be complete.
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    for (const QString &old : dir.entryList({prefix + QLatin1String("*.db")}, QDir::Files))
        QFile::remove(dir.filePath(old));
    QFile::rename(part, path);
    return path;
}

/// The template databases: with the portable server
/// objects alone, and with the full schema as well. The builder holds an
/// advisory lock of the cluster while it builds under a scratch name, and
/// renames the database when it is complete and no one is connected to it.
QString postgresTemplate(MaintenanceConnection &admin, FirmDatabase::Content content)
{
    const bool schema = content == FirmDatabase::Content::Schema;
    const QString name = QLatin1String(schema ? "vexa_tpls_" : "vexa_tple_") + templateKey();
    const auto exists = [&admin, &name] { return !admin.column("SELECT datname FROM pg_database WHERE datname = $1", name).isEmpty(); };
    if (exists())
        return name;
    const QString lockKey = QString::number(0x56455841);
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(lockKey));
    if (!exists()) {
        const QString building = QStringLiteral("vexa_tplb_%1").arg(QCoreApplication::applicationPid());
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        admin.exec(platform::PostgresDialect::createDatabaseSql(building));
        {
            Database db;
            ConnectionSettings settings = FirmDatabase::postgresAdminSettings();
            settings.database = building;
            db.open(settings);
            platform::PostgresDialect::installServerObjects(db);
            if (schema)
                buildSchema(db);
        }
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(lockKey));
    return name;
}

QString copySql(const QString &name, const QString &templateName)
{
    // A plain file copy of so small a database beats writing it through
    // the server's log page by page, most of all with copies side by side.
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, templateName);
}

/// A firm database under `name`, copied from the template: taken from the
/// pool of copies made ahead when it holds one, made on the spot when not.
/// A copy is taken by renaming it, which succeeds for one process only and
/// only once the copy is complete. Returns the statement that makes a copy
/// for a later test.
QString takeFromPool(MaintenanceConnection &admin, const QString &templateName, const QString &name)
{
    const QString prefix = QLatin1String("vexa_pool_") + templateName.mid(QLatin1String("vexa_").size()) + QLatin1Char('_');
    bool taken = false;
    for (const QString &copy : admin.column("SELECT datname FROM pg_database WHERE starts_with(datname, $1)", prefix)) {
        if (admin.tryExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(copy, name))) {
            taken = true;
            break;
        }
    }
    if (!taken)
        admin.exec(copySql(name, templateName));
    return copySql(prefix + uniqueDatabaseName(), templateName);
}

/// The folder of a SQLite firm: in memory when the machine has a
/// memory-backed folder with room to spare, so that a commit or a
/// checkpoint waits on no disk; the file, its locks and its log stay real.
QString firmFolderTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    const QStorageInfo storage(shm);
    constexpr qint64 room = qint64(1) << 30;
    const bool inMemory = storage.isValid() && !storage.isReadOnly() && storage.bytesAvailable() > room
        && QFileInfo(shm).isWritable();
    return (inMemory ? shm : QDir::tempPath()) + QLatin1String("/vexa-firma-XXXXXX");
}

/// Appends one firm's times to the file VEXA_TEST_TIMES names. Test
/// processes run side by side; one short append each keeps lines whole.
void recordTimes(Backend backend, qint64 createMs, qint64 dropMs)
{
    const QString path = qEnvironmentVariable("VEXA_TEST_TIMES");
    if (path.isEmpty())
        return;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = test ? QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))
                              : QStringLiteral("?");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringLiteral("%1\t%2\t%3\t%4\n")
                       .arg(name, backend == Backend::Postgres ? QStringLiteral("Postgres") : QStringLiteral("Sqlite"))
                       .arg(createMs)
                       .arg(dropMs)
                       .toUtf8());
}

} // namespace

bool FirmDatabase::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("VEXA_TEST_PGHOST");
}

ConnectionSettings FirmDatabase::postgresAdminSettings()
{
    ConnectionSettings s;
    s.backend = Backend::Postgres;
    s.host = qEnvironmentVariable("VEXA_TEST_PGHOST");
    s.port = qEnvironmentVariableIntValue("VEXA_TEST_PGPORT");
    s.user = qEnvironmentVariable("VEXA_TEST_PGUSER", QStringLiteral("vexa"));
    s.database = QStringLiteral("postgres");
    return s;
}

FirmDatabase::FirmDatabase(Backend backend, Content content)
    : m_db(std::make_unique<Database>())
    , m_dir(firmFolderTemplate())
{
    QElapsedTimer clock;
    clock.start();
    create(backend, content);
    m_createMs = clock.elapsed();
}

void FirmDatabase::create(Backend backend, Content content)
{
    if (backend == Backend::Sqlite) {
        m_settings.backend = Backend::Sqlite;
        m_settings.database = m_dir.filePath(QStringLiteral("firma.db"));
        if (content == Content::Schema) {
            if (!QFile::copy(sqliteTemplate(), m_settings.database))
                throw std::runtime_error("cannot copy the template firm database");
            m_db->open(m_settings);
        } else {
            ConnectionSettings create = m_settings;
            create.createFile = true;
            m_db->open(create);
        }
        return;
    }
    m_settings = postgresAdminSettings();
    const QString name = uniqueDatabaseName();
    m_admin = std::make_unique<MaintenanceConnection>();
    const QString stock = takeFromPool(*m_admin, postgresTemplate(*m_admin, content), name);
    m_settings.database = name;
    m_db->open(m_settings);
    // The copy for a later test goes over a connection of its own, whose
    // start the test does not wait for.
    m_stocking = std::thread([stock] {
        try {
            MaintenanceConnection().sendAndLeave(stock);
        } catch (...) {
            // The next test copies the template itself.
        }
    });
}

FirmDatabase::~FirmDatabase()
{
    QElapsedTimer clock;
    clock.start();
    m_db->close();
    drop();
    recordTimes(m_settings.backend, m_createMs, clock.elapsed());
}

void FirmDatabase::drop()
{
    if (m_settings.backend != Backend::Postgres) {
        m_dir.remove();
        return;
    }
    // The cluster is private and thrown away after the run: what fails
    // here is left to it.
    try {
        // A test whose upgrade gave the firm its roles leaves none behind.
        const platform::FirmRoles roles = platform::FirmRoles::of(m_settings.database);
        if (!m_admin->column("SELECT rolname FROM pg_roles WHERE rolname = $1", roles.owner).isEmpty()) {
            Database owner;
            owner.open(postgresAdminSettings());
            platform::PostgresRoles::dropFirm(owner, roles);
        }
    } catch (...) {
    }
    m_admin->sendAndLeave(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    m_admin.reset();
    m_stocking.join();
}

} // namespace vexa::testing
