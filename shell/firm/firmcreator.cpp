#include "shell/firm/firmcreator.h"

#include "core/connection/connection.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/skin/skin.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/postgresdialect.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "schema/firmschema.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "shell/login/firmlogin.h"
#include "shell/login/textlines.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QStandardPaths>

namespace vexa::shell {

namespace {

using platform::Backend;
using platform::ConnectionSettings;
using platform::Database;
using platform::DbError;

const QString Administrator = QStringLiteral("99");
const QString SqliteSuffix = QStringLiteral(".vexa");

void warn(const QString &text)
{
    core::UyariGoster(text);
}

bool confirmed(const QString &server, const QString &database)
{
    return core::MesajGoster(QStringLiteral("Server Adı = ") + server + QStringLiteral("\r\nDatabase Adı = ") + database
                                 + QStringLiteral("\r\n\r\nDevam etmek istediğinize emin misiniz?"),
                             QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
           == core::mesajSonucu::Evet;
}

/// The program's login role as a quoted name, so that the server keeps the
/// letter case the connection logs in with; none (told) when the
/// installation names no usable role.
std::optional<QString> programRole(core::Session &session)
{
    const QString user = session.installation().connection().user;
    if (!platform::SqlDialect::isIdentifier(user)) {
        warn(QStringLiteral("Kurulum ayarlarındaki veritabanı kullanıcısı geçersiz: \"%1\"").arg(user));
        return std::nullopt;
    }
    return QLatin1Char('"') + user + QLatin1Char('"');
}

/// A connection of its own to the server's maintenance database as the
/// administrator the user typed; false (told) when it cannot be made.
bool connectAdministrator(core::Session &session, Database &admin, const FirmRequest &request)
{
    ConnectionSettings settings = session.installation().connection();
    settings.backend = Backend::Postgres;
    settings.host = request.server.trimmed();
    settings.user = request.administrator.trimmed();
    settings.password = request.administratorPassword;
    settings.database = QStringLiteral("postgres");
    try {
        admin.open(settings);
        return true;
    } catch (const DbError &e) {
        warn(QStringLiteral("Bağlantı kurulamadı\r\n") + e.text());
    }
    return false;
}

/// Typed twice in the window: the first login need not ask the firm's
/// administrator for a new password.
void keepFirstPassword(Database &firm)
{
    firm.exec(QStringLiteral("UPDATE KULLAN SET SIFREYENILE = 'H' WHERE KNO = :KNO"), {{QStringLiteral("KNO"), Administrator}});
}

const QString CreateFailed = QStringLiteral("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n");

} // namespace

FirmCreator::FirmCreator(core::Session &session, QString systemDefinitionFile)
    : m_session(session)
    , m_systemDefinitionFile(std::move(systemDefinitionFile))
{
}

bool FirmCreator::createProgramLogin(const FirmRequest &request)
{
    if (request.server.trimmed().isEmpty()) {
        warn(QStringLiteral("SQL Server adı girilmemiş"));
        return false;
    }
    try {
        const std::optional<QString> role = programRole(m_session);
        if (!role)
            return false;
        Database admin;
        if (!connectAdministrator(m_session, admin, request))
            return false;
        const QString password = m_session.installation().connection().password;
        QSqlField literal(QString(), QMetaType(QMetaType::QString));
        literal.setValue(password);
        try {
            platform::Transaction tx(admin);
            // The role may log in and nothing more; the password follows in a
            // statement of its own, so that a refused CREATE (a role that
            // exists) never sends it.
            admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION").arg(*role));
            admin.exec(QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(*role, admin.handle().driver()->formatValue(literal)));
            tx.commit();
        } catch (const DbError &e) {
            warn(QStringLiteral("Kullanıcı oluşturulurken bir hata oluştu.\r\nBu kullanıcı önceden tanımlanmış olabilir\r\n")
                 + e.text());
            return false;
        }
        warn(QStringLiteral("Kullanıcı oluşturuldu"));
        return true;
    } catch (const platform::UserError &e) {
        warn(e.text());
    }
    return false;
}

std::optional<FirmAlias> FirmCreator::createFirm(const FirmRequest &request, schema::UpgradeLog &log)
{
    const bool postgres = request.backend == Backend::Postgres;
    if (request.name.trimmed().isEmpty() || (postgres && request.server.trimmed().isEmpty())) {
        warn(QStringLiteral("Eksik bilgi girilmiş"));
        return std::nullopt;
    }
    if (!platform::SqlDialect::isIdentifier(request.name.trimmed())) {
        warn(QStringLiteral("Firma adı bir harfle başlamalı ve yalnız İngilizce harf, rakam ve _ içermelidir "
                            "(en çok 63 karakter)"));
        return std::nullopt;
    }
    if (request.firstPassword.isEmpty()) {
        warn(QStringLiteral("Yönetici şifresi girilmelidir"));
        return std::nullopt;
    }
    if (request.firstPassword != request.firstPasswordAgain) {
        warn(QStringLiteral("Yönetici şifresi ile tekrarı aynı değil"));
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
    const QString server = request.server.trimmed();
    const std::optional<QString> role = programRole(m_session);
    if (!role)
        return std::nullopt;
    Database admin;
    if (!connectAdministrator(m_session, admin, request))
        return std::nullopt;
    if (!confirmed(server, name))
        return std::nullopt;
    // The server folds the unquoted name to lower case; the alias names it so.
    const QString database = name.toLower();
    try {
        admin.exec(platform::PostgresDialect::createDatabaseSql(name) + QLatin1String(" OWNER ") + *role);
        admin.exec(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(database));
    } catch (const DbError &e) {
        warn(CreateFailed + e.text());
        return std::nullopt;
    }
    admin.close();
    warn(QStringLiteral("Firma oluşturuldu"));
    if (!buildFirm(core::firmConnection(m_session, server, database, Backend::Postgres), request, log))
        return std::nullopt;
    const FirmAlias alias{name, database, server, FirmAlias::kindField(Backend::Postgres)};
    addAlias(alias);
    return alias;
}

std::optional<FirmAlias> FirmCreator::createFile(const FirmRequest &request, schema::UpgradeLog &log)
{
    const QString name = request.name.trimmed();
    ConnectionSettings target = core::firmConnection(m_session, QString(), name + SqliteSuffix, Backend::Sqlite);
    if (QFileInfo::exists(target.database)) {
        warn(CreateFailed + QStringLiteral("%1 dosyası zaten var").arg(QDir::toNativeSeparators(target.database)));
        return std::nullopt;
    }
    if (!confirmed(QString(), target.database))
        return std::nullopt;
    QDir().mkpath(QFileInfo(target.database).absolutePath());
    try {
        ConnectionSettings create = target;
        create.createFile = true;
        Database firm;
        firm.open(create);
    } catch (const DbError &e) {
        warn(CreateFailed + e.text());
        return std::nullopt;
    }
    warn(QStringLiteral("Firma oluşturuldu"));
    if (!buildFirm(target, request, log))
        return std::nullopt;
    const FirmAlias alias{name, target.database, QString(), FirmAlias::kindField(Backend::Sqlite)};
    addAlias(alias);
    return alias;
}

bool FirmCreator::buildFirm(const ConnectionSettings &target, const FirmRequest &request, schema::UpgradeLog &log)
{
    try {
        Database firm;
        firm.open(target);
        // As the program's role, so that the firm's every object is its own
        // and a later upgrade on its connection may replace them.
        if (target.backend == Backend::Postgres)
            platform::PostgresDialect::installServerObjects(firm);
        schema::SystemDefinition definition(m_systemDefinitionFile);
        schema::UpgradeOptions options;
        options.seeds.administratorPassword = request.firstPassword;
        options.seeds.contentColour = int(m_session.slot<framework::Skin>().IcerikRengi);
        options.steps = &m_session.registry().part<schema::UpgradeSteps>();
        options.logFile = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                              .filePath(QLatin1String(schema::UpgradeLogFileName));
        schema::FirmSchema::build(firm, definition, log, std::move(options));
        keepFirstPassword(firm);
        return true;
    } catch (const platform::Abort &) {
        // The upgrade has told the user why.
    } catch (const DbError &e) {
        core::MesajGoster(QStringLiteral("Firma hazırlanamadı\r\n\r\n") + e.text(), QStringLiteral("Hata"),
                          core::MesajTipi::Tamam);
    }
    return false;
}

void FirmCreator::addAlias(const FirmAlias &alias)
{
    const QString path = QDir(m_session.GenelYol).filePath(QLatin1String(FirmLogin::AliasFile));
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
