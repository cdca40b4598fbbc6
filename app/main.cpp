#include "app/programmodules.h"
#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/dialogs/qtdialogs.h"
#include "framework/dialogs/turkishinterface.h"
#include "framework/messages/dialogmessages.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "platform/heappolicy.h"
#include "platform/localtimezone.h"
#include "schema/systemdefinition.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/startupsequence.h"

#include <QApplication>
#include <QStandardPaths>

using namespace vexa;

namespace {

/// No exception leaves an event handler into Qt's event loop: what no
/// handler caught is shown, a silent Abort ends its event quietly.
class Application final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = false;
        framework::runControlEvent([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    platform::keepFreedHeap();
    platform::readLocalTimeZoneOnce();
    framework::TurkishInterface::useTurkishDates();
    Application app(argc, argv);
    const framework::TurkishInterface turkish(app);
    QApplication::setApplicationName(QStringLiteral("vexa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::ApplicationTitle));

    core::Registry registry;
    const app::ProgramModules modules(registry);

    core::Session session(QString(), &registry);
    framework::DialogMessages dialogs(&session);
    core::setMessageService(&dialogs);
    framework::QtDialogs smallDialogs(session);
    framework::setDialogService(&smallDialogs);
    const auto uninstall = [] {
        framework::setDialogService(nullptr);
        core::setMessageService(nullptr);
    };

    const shell::StartupPlaces places{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                      schema::SystemDefinition::besideProgram()};
    const QStringList arguments = QApplication::arguments().mid(1);
    shell::Tfmenu window(session);
    window.setStartupSequence([&](shell::Tfmenu &w) {
        if (const std::optional<int> end = shell::runStartup(session, w.startupServices(), places, arguments))
            w.endProgram(*end);
    });
    // The start-up runs before the window is drawn; a batch job, no login
    // or a refused database end the program without it.
    window.FormShow();
    if (const std::optional<int> end = window.programEnd()) {
        uninstall();
        return *end;
    }
    window.showMaximized();
    const int result = app.exec();
    try {
        core::endWorkstationSession(session);
    } catch (const platform::DbError &) {
        // The next start of any workstation finds this program ended by its heartbeat.
    }
    uninstall();
    return result;
}
