/*
 * Makes a new firm, as a PostgreSQL database or an SQLite file, or gives this installation a login
 * to an existing PostgreSQL firm. createFirm() checks the request and branches to createDatabase()
 * or createFile(); both build through buildFirm(), which turns failures into messages, and fill
 * the firm with fillFirm(). A finished firm goes to the head of the alias file and its alias is
 * returned; a refusal, a declined question or a handled failure gives an empty result. On the
 * server markBuilt() comes last, so that a creation that broke off can be recognised and replaced.
 */
#include "shell/firm/firmcreator.h"

#include "core/connection/connection.h"
#include "core/connection/sqlfunctions.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/postgresroles.h"
#include "platform/usererror.h"
#include "schema/firmschema.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "shell/firm/firmfile.h"
#include "shell/firm/firmowner.h"
#include "shell/login/firmlogin.h"
#include "shell/login/textlines.h"
#include "shell/shellmessages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vexa::shell {

namespace {

using platform::Backend;
using platform::ConnectionSettings;
using platform::Database;
using platform::DbError;
using platform::FirmRoles;
using platform::PostgresRoles;

const QString SqliteSuffix = QStringLiteral(".vexa");

void warn(const QString &text)
{
    core::UyariGoster(text);
}

/// Asks whether to go on making the firm at `place` (where it will be, in
/// lines of "name = value").
bool confirmed(const QString &place)
{
    return core::MesajGoster(place + QStringLiteral("\r\n\r\nDevam etmek istediğinize emin misiniz?"),
                             QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
           == core::mesajSonucu::Evet;
}

bool validName(const FirmRequest &request)
{
    // Tested without the surrounding blanks, just as the name is used later, and for both kinds of
    // firm: it becomes an unquoted database name or a file name.
    if (platform::SqlDialect::isIdentifier(request.name.trimmed()))
        return true;
    warn(QStringLiteral("Firma adı bir harfle başlamalı ve yalnız İngilizce harf, rakam ve _ içermelidir "
                        "(en çok 63 karakter)"));
    return false;
}

/// The typed server as firma.txt names it: with the typed port when it is
/// not the installation's.
QString typedServer(core::Session &session, const FirmRequest &request)
{
    // Zero or a negative number stands for no typed port. If the installation uses 5433, a request
    // with port 0 gives 5433 and one with 6000 gives 6000.
    const int port = request.port > 0 ? request.port : session.installation().connection().port;
    return core::serverAddress(session, request.server.trimmed(), port);
}

/// A connection of its own to `database` on the typed server as the
/// server's administrator (typed, or the installation's), who may create
/// roles and, with `databases`, databases; false (told) when it cannot be
/// made.
bool connectAdministrator(core::Session &session, Database &admin, const FirmRequest &request, const QString &database,
                          bool databases)
{
    const core::DatabaseLogin administrator =
        FirmOwner::administrator(session, request.administrator, request.administratorPassword);
    if (administrator.user.isEmpty()) {
        warn(QString::fromUtf8(FirmOwner::MissingAdministrator));
        return false;
    }
    return FirmOwner::openAdministrator(
        admin,
        FirmOwner::administratorConnection(
            core::firmConnection(session, typedServer(session, request), database, Backend::Postgres), administrator),
        databases);
}

/// Drops what a creation that failed had made on the server; what cannot
/// be dropped now, the next creation under the name drops.
void discard(Database &admin, const FirmRoles &roles)
{
    // Runs after another step has already failed, so an error here ends in a warning and the
    // caller still gets to finish its own handling.
    try {
        PostgresRoles::dropFirm(admin, roles);
    } catch (const DbError &e) {
        warn(QStringLiteral("Yarım kalan firma silinemedi; aynı adla yeniden oluşturulurken silinecek\r\n") + e.text());
    }
}

/// Typed twice in the window: the first login need not ask the firm's
/// administrator for a new password.
void keepFirstPassword(Database &firm)
{
    firm.exec(QStringLiteral("UPDATE KULLAN SET SIFREYENILE = 'H' WHERE KNO = :KNO"), {{QStringLiteral("KNO"), core::AdministratorUser}});
}

} // namespace

FirmCreator::FirmCreator(core::Session &session, QString systemDefinitionFile)
    : m_session(session)
    , m_systemDefinitionFile(std::move(systemDefinitionFile))
{
}

std::optional<FirmAlias> FirmCreator::createInstallationLogin(const FirmRequest &request)
{
    if (request.server.trimmed().isEmpty()) {
        warn(QStringLiteral("SQL Server adı girilmemiş"));
        return std::nullopt;
    }
    if (request.name.trimmed().isEmpty()) {
        warn(messages::FirmInformationMissing);
        return std::nullopt;
    }
    if (!validName(request))
        return std::nullopt;
    try {
        // The server knows the firm by the lower-case name, while the alias keeps the typed one:
        // "Acme" is listed as Acme and opens the database acme.
        const QString database = request.name.trimmed().toLower();
        {
            // This first connection, to the postgres database, only asks whether the firm exists,
            // so a mistyped name is told as such and not as a failed connection. No right to
            // create databases is asked for. The braces end it before the firm's own database is
            // opened.
            Database server;
            if (!connectAdministrator(m_session, server, request, QStringLiteral("postgres"), false))
                return std::nullopt;
            if (PostgresRoles::databaseOwner(server, FirmRoles::of(database)).isEmpty()) {
                warn(messages::NoSuchFirm.arg(database));
                return std::nullopt;
            }
        }
        const ConnectionSettings firmSettings =
            core::firmConnection(m_session, typedServer(m_session, request), database, Backend::Postgres);
        Database admin;
        try {
            admin.open(FirmOwner::administratorConnection(
                firmSettings, FirmOwner::administrator(m_session, request.administrator, request.administratorPassword)));
        } catch (const DbError &e) {
            warn(QString::fromUtf8(FirmOwner::ConnectionFailed) + e.text());
            return std::nullopt;
        }
        try {
            // The new login depends on the firm's roles; a firm without them is turned away before
            // anything is created for it.
            if (!PostgresRoles::isSplit(admin, FirmRoles::of(database))) {
                warn(QStringLiteral("Firmanın veritabanı rolleri yok; önce firmanın sürüm güncellemesi yapılmalıdır"));
                return std::nullopt;
            }
            FirmOwner::addInstallationLogin(m_session, admin, firmSettings);
        } catch (const DbError &e) {
            warn(QStringLiteral("Kullanıcı oluşturulurken bir hata oluştu.\r\nBu kullanıcı önceden tanımlanmış olabilir\r\n")
                 + e.text());
            return std::nullopt;
        }
        warn(messages::UserCreated);
        const FirmAlias alias{request.name.trimmed(), database, typedServer(m_session, request),
                              FirmAlias::kindField(Backend::Postgres)};
        addAlias(alias);
        return alias;
    } catch (const platform::UserError &e) {
        warn(e.text());
    }
    return std::nullopt;
}

std::optional<FirmAlias> FirmCreator::createFirm(const FirmRequest &request, schema::UpgradeLog &log)
{
    const bool postgres = request.backend == Backend::Postgres;
    // The server counts only for PostgreSQL, so a file firm passes with an empty one. The checks
    // stop at the first fault, before any connection is made or file touched.
    if (request.name.trimmed().isEmpty() || (postgres && request.server.trimmed().isEmpty())) {
        warn(messages::FirmInformationMissing);
        return std::nullopt;
    }
    if (!validName(request))
        return std::nullopt;
    if (request.firstPassword.isEmpty()) {
        warn(messages::AdministratorPasswordMissing);
        return std::nullopt;
    }
    // Compared exactly as typed, without the trimming the names get, so a trailing blank in one of
    // the two fields makes them differ.
    if (request.firstPassword != request.firstPasswordAgain) {
        warn(messages::AdministratorPasswordsDiffer);
        return std::nullopt;
    }
    try {
        return postgres ? createDatabase(request, log) : createFile(request, log);
    } catch (const platform::UserError &e) {
        warn(e.text());
    }
    return std::nullopt;
}

std::optional<FirmAlias> FirmCreator::createDatabase(const FirmRequest &request, schema::UpgradeLog &log)
{
    const QString name = request.name.trimmed();
    const QString server = typedServer(m_session, request);
    // The server folds the unquoted name to lower case; the alias names it so.
    const QString database = name.toLower();
    const FirmRoles roles = FirmRoles::of(database);
    Database admin;
    if (!connectAdministrator(m_session, admin, request, QStringLiteral("postgres"), true))
        return std::nullopt;
    try {
        // A creation under this name that broke off is made anew below.
        const QString owner = PostgresRoles::databaseOwner(admin, roles);
        // Three cases: without a database of this name the creation goes on, one that broke off
        // goes on and is replaced, and a finished one is refused. The hint about opening a login
        // is added only when the firm's own owner role holds the database and this installation
        // has no login stored for it.
        if (!owner.isEmpty() && !PostgresRoles::isHalfBuilt(admin, roles)) {
            QString refusal = QStringLiteral("Bu sunucuda \"%1\" adında bir veritabanı zaten var.").arg(database);
            if (owner == roles.owner && m_session.installation().firmLogin(server, database).user.isEmpty())
                refusal += QStringLiteral("\r\nFirmaya bu bilgisayardan \"SQL Kullanıcısı Aç\" ile giriniz.");
            warn(refusal);
            return std::nullopt;
        }
    } catch (const DbError &e) {
        warn(messages::CreateFailed + e.text());
        return std::nullopt;
    }
    // Asked after the existing firm has been ruled out and before the first change on the server,
    // so declining leaves the server as it was.
    if (!confirmed(QStringLiteral("Server Adı = ") + server + QStringLiteral("\r\nDatabase Adı = ") + name))
        return std::nullopt;
    try {
        // What a creation under this name left when it broke off goes first.
        if (PostgresRoles::isHalfBuilt(admin, roles))
            PostgresRoles::dropFirm(admin, roles);
        PostgresRoles::createRoles(admin, roles);
    } catch (const DbError &e) {
        warn(messages::CreateFailed + e.text());
        return std::nullopt;
    }
    try {
        // From here on there are roles to take back, so a failure goes through discard() before it
        // is told.
        PostgresRoles::createDatabase(admin, roles);
    } catch (const DbError &e) {
        discard(admin, roles);
        warn(messages::CreateFailed + e.text());
        return std::nullopt;
    }
    const ConnectionSettings target = core::firmConnection(m_session, server, database, Backend::Postgres);
    const core::DatabaseLogin administrator =
        FirmOwner::administrator(m_session, request.administrator, request.administratorPassword);
    // The order matters: server objects and the working role's rights come before the contents,
    // then the installation's login, and the mark last. An error at any earlier step leaves the
    // firm unmarked, so the next creation under the name may drop it if discard() cannot.
    const bool built = buildFirm([&] {
        {
            // As the owner, so that the firm's every object is the owner's
            // and the working role's rights reach each one.
            Database firm;
            firm.open(FirmOwner::ownerConnection(target, administrator));
            platform::PostgresDialect::installServerObjects(firm);
            PostgresRoles::grantWork(firm, roles);
            fillFirm(firm, request, log);
        }
        // The owner's connection is out of scope by now, and also when the filling throws.
        // PostgreSQL refuses to drop a database that still has other connections, so discard()
        // relies on that scope.
        FirmOwner::addInstallationLogin(m_session, admin, target);
        PostgresRoles::markBuilt(admin, roles);
    });
    if (!built) {
        discard(admin, roles);
        return std::nullopt;
    }
    warn(messages::FirmCreated);
    const FirmAlias alias{name, database, server, FirmAlias::kindField(Backend::Postgres)};
    addAlias(alias);
    return alias;
}

std::optional<FirmAlias> FirmCreator::createFile(const FirmRequest &request, schema::UpgradeLog &log)
{
    const QString name = request.name.trimmed();
    // The suffix is added to the name as typed, so "Acme" gives Acme.vexa with its case kept,
    // unlike the database name on a server. The resulting path is also what the alias stores.
    const QString path = core::firmConnection(m_session, QString(), name + SqliteSuffix, Backend::Sqlite).database;
    // Any existing file stops the creation; there is no test here, as there is on the server, that
    // tells a broken-off firm from a finished one.
    if (QFileInfo::exists(path)) {
        warn(messages::CreateFailed + QStringLiteral("%1 dosyası zaten var").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    // A file on this workstation: there is no server to name.
    if (!confirmed(QStringLiteral("Veritabanı Dosyası = ") + QDir::toNativeSeparators(path)))
        return std::nullopt;
    const bool built = buildFirm([&] {
        buildFirmFile(path, [&](Database &firm) { fillFirm(firm, request, log); });
    });
    if (!built)
        return std::nullopt;
    warn(messages::FirmCreated);
    const FirmAlias alias{name, path, QString(), FirmAlias::kindField(Backend::Sqlite)};
    addAlias(alias);
    return alias;
}

bool FirmCreator::buildFirm(const std::function<void()> &build)
{
    // For these three exceptions the caller gets false, so that it can clean up and return an
    // empty result; any other exception passes through.
    try {
        build();
        return true;
    } catch (const platform::Abort &) {
        // The upgrade has told the user why.
    } catch (const DbError &e) {
        core::MesajGoster(messages::FirmNotPrepared + e.text(), QStringLiteral("Hata"),
                          core::MesajTipi::Tamam);
    } catch (const platform::UserError &e) {
        core::MesajGoster(messages::FirmNotPrepared + e.text(), QStringLiteral("Hata"),
                          core::MesajTipi::Tamam);
    }
    return false;
}

void FirmCreator::fillFirm(Database &firm, const FirmRequest &request, schema::UpgradeLog &log)
{
    // Shared by both kinds of firm, which therefore get the same definition, seeds and upgrade
    // steps. The steps and functions are pointers into the session's registry, so those parts must
    // stay alive until build() returns.
    schema::SystemDefinition definition(m_systemDefinitionFile);
    schema::UpgradeOptions options;
    options.seeds.administratorPassword = request.firstPassword;
    options.seeds.contentColour = int(m_session.slot<framework::Skin>().IcerikRengi);
    options.steps = &m_session.registry().part<schema::UpgradeSteps>();
    options.functions = &m_session.registry().part<core::SqlFunctions>();
    options.logFile = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                          .filePath(QLatin1String(schema::UpgradeLogFileName));
    // The options are moved away here and must not be used afterwards. keepFirstPassword() has to
    // follow, because it updates the administrator's row in KULLAN, which a firm not yet built
    // does not have.
    schema::FirmSchema::build(firm, definition, log, std::move(options));
    keepFirstPassword(firm);
}

void FirmCreator::addAlias(const FirmAlias &alias)
{
    const QString path = QDir(m_session.GenelYol).filePath(QLatin1String(FirmLogin::AliasFile));
    // The whole file is read, the alias put in front and everything written back. Callers have
    // already announced success by then, so a failure adds a second message, and they still return
    // the alias.
    try {
        TextLines file = TextLines::readFile(path);
        FirmAliasList aliases(file.lines);
        aliases.addFirst(alias);
        file.lines = aliases.lines();
        file.writeFile(path);
    } catch (const platform::UserError &e) {
        // The firm is made; the login asks for its alias instead.
        warn(e.text());
    }
}

} // namespace vexa::shell
