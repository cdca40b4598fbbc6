#include "core/locks/recordlocks.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/session/datamodule.h"
#include "core/session/session.h"
#include "framework/messages/dialogmessages.h"
#include "platform/abort.h"
#include "platform/db/dberror.h"
#include "platform/usererror.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/schema/systemdefinition.h"
#include "shell/startup/demofirm.h"

#include <QApplication>
#include <QStandardPaths>

using namespace vexa;

namespace {

/// Connects the session to the installation's firm, or to the demo firm
/// when the installation names none, and loads the session settings.
bool startSession(core::Session &session)
{
    platform::ConnectionSettings connection = session.installation().connection();
    QString alias = QStringLiteral("VEXA");
    if (connection.database.trimmed().isEmpty()) {
        alias = QString::fromLatin1(shell::DemoFirm::Alias);
        connection.backend = platform::Backend::Sqlite;
        connection.database = shell::DemoFirm::ensure(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), shell::SystemDefinition::besideProgram());
        session.installation().setConnection(connection);
    }
    if (!core::VeritabaniBaglan(session, alias, connection.host, connection.database))
        return false;
    session.AktifFirma = alias;
    // The login comes with its own window; until then the administrator works.
    session.KullaniciKodu = QStringLiteral("99");
    session.Bugun = core::SunucuTarihi(session);
    core::AyarlariYukle(session);
    core::IkonSeti24Yukle(session, QString());
    core::IkonSeti16Yukle(session, QString());
    core::RenkleriAyarla(session);
    core::KilitleriTemizle(session);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::Tfmenu::ApplicationTitle));

    core::Session session;
    framework::DialogMessages dialogs(&session);
    core::setMessageService(&dialogs);
    core::prepareFolders(session);

    try {
        if (!startSession(session))
            return 1;
    } catch (const platform::Abort &) {
        return 1;
    } catch (const platform::UserError &e) {
        core::UyariGoster(QStringLiteral("Program başlatılamadı\r\n\r\n") + e.text());
        return 1;
    } catch (const platform::DbError &e) {
        core::MesajGoster(QStringLiteral("Program başlatılamadı\r\n\r\n") + e.text(), QStringLiteral("Hata"),
                          core::MesajTipi::Tamam);
        return 1;
    }

    shell::Tfmenu window(session);
    window.show();
    const int result = app.exec();
    try {
        core::endWorkstationSession(session);
    } catch (const platform::DbError &) {
        // The next start of any workstation finds this program ended by its heartbeat.
    }
    core::setMessageService(nullptr);
    return result;
}
