#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "framework/messages/dialogmessages.h"
#include "platform/db/dberror.h"
#include "schema/systemdefinition.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/startsession.h"

#include <QApplication>
#include <QStandardPaths>

using namespace vexa;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::Tfmenu::ApplicationTitle));

    core::Session session;
    framework::DialogMessages dialogs(&session);
    core::setMessageService(&dialogs);
    if (!shell::startSession(session, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             schema::SystemDefinition::besideProgram())) {
        core::setMessageService(nullptr);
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
