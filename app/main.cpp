#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/codelists/codelistcards.h"
#include "framework/definitions/definitioncards.h"
#include "framework/documents/documentcards.h"
#include "framework/dialogs/qtdialogs.h"
#include "framework/dialogs/turkishinterface.h"
#include "framework/messages/dialogmessages.h"
#include "framework/widgets/controlevent.h"
#include "platform/db/dberror.h"
#include "platform/heappolicy.h"
#include "schema/systemdefinition.h"
#include "accounts/accountsmodule.h"
#include "documents/documentsmodule.h"
#include "ledger/ledgermodule.h"
#include "messaging/messagingmodule.h"
#include "quality/qualitymodule.h"
#include "quotations/quotationsmodule.h"
#include "service/servicemodule.h"
#include "shell/admin/admincards.h"
#include "shell/desktop/desktopcards.h"
#include "shell/firm/firmcards.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/startupsequence.h"
#include "stock/stockmodule.h"
#include "treasury/treasurymodule.h"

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
    Application app(argc, argv);
    const framework::TurkishInterface turkish(app);
    QApplication::setApplicationName(QStringLiteral("vexa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::ApplicationTitle));

    // The subsystems of the program, in the order of building.
    framework::DefinitionCards definitionCards;
    framework::CodeListCards codeLists;
    framework::DocumentCards documentCards;
    shell::FirmCards firmCards;
    shell::AdminCards adminCards;
    shell::DesktopCards desktopCards;
    messaging::MessagingModule messaging;
    accounts::AccountsModule accounts;
    documents::DocumentsModule documents;
    stock::StockModule stock;
    quotations::QuotationsModule quotations;
    service::ServiceModule service;
    treasury::TreasuryModule treasury;
    ledger::LedgerModule ledger;
    quality::QualityModule quality;
    core::Registry registry;
    for (core::Module *module : std::initializer_list<core::Module *>{
             &definitionCards, &codeLists, &documentCards, &firmCards, &adminCards, &desktopCards, &messaging, &accounts, &documents, &stock, &quotations, &service, &treasury, &ledger,
             &quality})
        module->registerInto(registry);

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
