#include "shell/startup/startsession.h"

#include "core/connection/connection.h"
#include "core/locks/recordlocks.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/session/workfolders.h"
#include "core/settings/settingsload.h"
#include "framework/skin/skin.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "shell/startup/demofirm.h"
#include "shell/startup/startupjobs.h"

#include <exception>

namespace vexa::shell {

namespace {

const QString StartFailed = QStringLiteral("Program başlatılamadı\r\n\r\n");

/// Connects the session to the firm the installation's settings name; a new
/// installation is given the demo firm.
bool connectFirm(core::Session &session, const QString &dataFolder, const QString &systemDefinitionFile)
{
    platform::ConnectionSettings connection = session.installation().connection();
    if (connection.database.trimmed().isEmpty()) {
        // Named by its file name alone, so that it stays the demo and is made
        // anew whenever it is missing.
        connection.backend = platform::Backend::Sqlite;
        connection.database = QString::fromLatin1(DemoFirm::FileName);
        session.installation().setConnection(connection);
    }
    QString alias = QStringLiteral("VEXA");
    if (DemoFirm::isNamedBy(connection, dataFolder)) {
        alias = QString::fromLatin1(DemoFirm::Alias);
        connection.database =
            DemoFirm::ensure(dataFolder, systemDefinitionFile, session.installation().initialAdministratorPassword());
    }
    if (!core::VeritabaniBaglan(session, alias, connection.host, connection.database))
        return false;
    session.AktifFirma = alias;
    return true;
}

} // namespace

bool startSession(core::Session &session, const QString &dataFolder, const QString &systemDefinitionFile)
{
    try {
        core::prepareFolders(session, dataFolder);
        if (!connectFirm(session, dataFolder, systemDefinitionFile))
            return false;
        // The login comes with its own window; until then the administrator works.
        session.KullaniciKodu = QStringLiteral("99");
        session.Bugun = core::SunucuTarihi(session);
        core::AyarlariYukle(session);
        framework::IkonSeti24Yukle(session, QString());
        framework::IkonSeti16Yukle(session, QString());
        framework::RenkleriAyarla(session.slot<framework::Skin>());
        core::KilitleriTemizle(session);
        session.registry().part<StartupJobs>().runAll(session);
        return true;
    } catch (const platform::Abort &) {
        // The user has been told why.
    } catch (const platform::UserError &e) {
        core::UyariGoster(StartFailed + e.text());
    } catch (const platform::DbError &e) {
        core::MesajGoster(StartFailed + e.text(), QStringLiteral("Hata"), core::MesajTipi::Tamam);
    } catch (const std::exception &e) {
        core::MesajGoster(StartFailed + QString::fromLocal8Bit(e.what()), QStringLiteral("Hata"), core::MesajTipi::Tamam);
    }
    return false;
}

} // namespace vexa::shell
