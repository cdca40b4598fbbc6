/*
 * Keeps a local SQLite firm at hand and offers it for login. prepare() first writes the alias and
 * user lists of an installation without aliases, then looks for an alias that leads to the demo's
 * file, and only then calls ensure(). ensure() checks an existing file and upgrades it if needed,
 * or has buildFirmFile() make a new one; both ways end in the same upgrade(), fed from one
 * DemoRun.
 */
#include "shell/startup/demofirm.h"

#include "core/connection/sqlfunctions.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/installationsettings.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqldialect.h"
#include "schema/firmschema.h"
#include "schema/schemaversion.h"
#include "schema/systemdefinition.h"
#include "schema/upgradelog.h"
#include "schema/upgradesteps.h"
#include "schema/versionnumber.h"
#include "shell/firm/firmfile.h"
#include "shell/login/firmaliases.h"
#include "shell/login/firmlogin.h"
#include "shell/login/textlines.h"
#include "shell/shellsettings.h"

#include <QDir>
#include <QFileInfo>

namespace vexa::shell {

namespace {


// Absolute and cleaned, so that paths can be compared as plain text: for the data folder
// /home/a/data this is /home/a/data/demo.vexa, and a setting of ./demo.vexa comes out the same in
// isNamedBy().
QString demoPath(const QString &dataFolder)
{
    return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(QLatin1String(DemoFirm::FileName)));
}

platform::ConnectionSettings sqliteFile(const QString &path)
{
    platform::ConnectionSettings settings;
    settings.backend = platform::Backend::Sqlite;
    settings.database = path;
    return settings;
}

/// What the demo's upgrade run is given.
struct DemoRun
{
    QString dataFolder;
    QString systemDefinitionFile;
    QString administratorPassword;
    // Borrowed, like `functions` below; either may be null, as ensure() defaults them, and both go
    // unchecked into the upgrade options.
    const schema::UpgradeSteps *steps;
    const core::SqlFunctions *functions;
};

// Needs an open database, new or old. The definition is read anew and the log starts empty at each
// run.
void upgrade(platform::Database &firm, const DemoRun &run)
{
    schema::SystemDefinition definition(run.systemDefinitionFile);
    schema::UpgradeLog log;
    schema::UpgradeOptions options;
    options.seeds.administratorPassword = run.administratorPassword;
    options.steps = run.steps;
    options.functions = run.functions;
    options.logFile = QDir(run.dataFolder).filePath(QLatin1String(schema::UpgradeLogFileName));
    schema::FirmSchema::build(firm, definition, log, std::move(options));
}

/// A demo of an older program, from before the users table, or without its
/// administrator, whom the run's seeds bring.
bool needsUpgrade(platform::Database &firm)
{
    // The tables are looked for first, because the queries below would fail on a missing one.
    for (const char *table : {"KULLAN", "SERVIS"})
        if (!firm.dialect().tableExists(firm, QLatin1String(table)))
            return true;
    // A version text that does not parse counts as old.
    const std::optional<QVersionNumber> version =
        schema::parseSchemaVersion(firm.scalar(QStringLiteral("SELECT VERSNO FROM SERVIS")).toString());
    // The administrator is counted only when the version is current. A version newer than the
    // program's does not by itself ask for a run.
    return !version || *version < schema::programSchemaVersion()
        || firm.scalar(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO = :KNO"), {{QStringLiteral("KNO"), core::AdministratorUser}})
               .toInt()
               == 0;
}

/// A demo made before the login came has no users.
void completeExisting(const QString &path, const DemoRun &run)
{
    // A connection of its own, apart from the session's, held only for the check and the run.
    platform::Database firm;
    firm.open(sqliteFile(path));
    if (needsUpgrade(firm))
        upgrade(firm, run);
    firm.close();
}

// Built from GenelYol as it stands at the call, so the session's folders must be set before
// prepare(); runStartup() calls prepareFolders() first.
QString workFile(const core::Session &session, const char *name)
{
    return QDir(session.GenelYol).filePath(QLatin1String(name));
}

/// The aliases of an installation that has none yet.
QStringList firstAliases(core::Session &session, const QString &dataFolder)
{
    QStringList lines;
    const platform::ConnectionSettings named = session.installation().connection();
    // Settings that already name the demo get no line here, or the same file would be offered
    // twice, as VEXA and as DEMO.
    if (!named.database.trimmed().isEmpty() && !DemoFirm::isNamedBy(named, dataFolder))
        lines << FirmAlias{QStringLiteral("VEXA"), named.database, named.host, FirmAlias::kindField(named.backend)}.line();
    // The kind is written out, so that namesDemo() recognises this line whatever backend the
    // installation itself uses.
    lines << FirmAlias{QLatin1String(DemoFirm::Alias), demoPath(dataFolder), QString(),
                       FirmAlias::kindField(platform::Backend::Sqlite)}
                 .line();
    return lines;
}

bool namesDemo(core::Session &session, const QStringList &aliasLines, const QString &dataFolder)
{
    const platform::Backend installed = session.installation().connection().backend;
    // Lines that do not parse or have an unknown kind are passed over. A line without a kind takes
    // the installation's backend: a bare demo.vexa is the demo on an SQLite installation and not
    // on another. sqliteFile() only lets isNamedBy() compare the path; the real backend is tested
    // after it.
    for (const QString &line : aliasLines) {
        const std::optional<FirmAlias> alias = FirmAlias::parse(line);
        if (alias && !alias->hasUnknownKind()
            && DemoFirm::isNamedBy(sqliteFile(alias->database.trimmed()), dataFolder)
            && alias->backend().value_or(installed) == platform::Backend::Sqlite)
            return true;
    }
    return false;
}

} // namespace

bool DemoFirm::isNamedBy(const platform::ConnectionSettings &connection, const QString &dataFolder)
{
    // absoluteFilePath() leaves an absolute path alone and puts the data folder before a relative
    // one, so both spellings meet in the same text. Letter case counts.
    return connection.backend == platform::Backend::Sqlite
        && QDir::cleanPath(QDir(dataFolder).absoluteFilePath(connection.database)) == demoPath(dataFolder);
}

QString DemoFirm::ensure(const QString &dataFolder, const QString &systemDefinitionFile,
                         const QString &administratorPassword, const schema::UpgradeSteps *steps,
                         const core::SqlFunctions *functions)
{
    const DemoRun run{dataFolder, systemDefinitionFile, administratorPassword, steps, functions};
    const QString path = demoPath(dataFolder);
    // Only existence counts here: a file of zero bytes is opened as an empty database, lacks the
    // tables and is upgraded like an old one.
    if (QFileInfo::exists(path)) {
        completeExisting(path, run);
        return path;
    }
    buildFirmFile(path, [&](platform::Database &firm) { upgrade(firm, run); });
    return path;
}

void DemoFirm::prepare(core::Session &session, const QString &dataFolder, const QString &systemDefinitionFile)
{
    const QString aliasPath = workFile(session, FirmLogin::AliasFile);
    TextLines aliases = TextLines::readFile(aliasPath);
    // The missing file, not an empty list, asks for the first lines: a firma.txt that someone has
    // emptied stays empty, and the demo is then neither offered nor made.
    if (!QFileInfo::exists(aliasPath)) {
        aliases.lines = firstAliases(session, dataFolder);
        aliases.writeFile(aliasPath);
        const QString userPath = workFile(session, FirmLogin::UserFile);
        if (!QFileInfo::exists(userPath)) {
            TextLines users;
            users.lines << core::AdministratorUser;
            users.writeFile(userPath);
        }
    }
    // Tested at each start, so a deleted demo file comes back as long as an alias names it.
    if (!namesDemo(session, aliases.lines, dataFolder))
        return;
    // A demo that cannot be made leaves the other firms to log in to.
    try {
        ensure(dataFolder, systemDefinitionFile, session.installation().secret(settings::InitialAdministratorPassword),
               &session.registry().part<schema::UpgradeSteps>(), &session.registry().part<core::SqlFunctions>());
    } catch (const platform::Abort &) {
        // The schema phase has told the user why.
    } catch (const platform::DbError &e) {
        core::UyariGoster(QStringLiteral("%1 firması hazırlanamadı\r\n\r\n%2").arg(QLatin1String(Alias), e.text()));
    }
}

} // namespace vexa::shell
