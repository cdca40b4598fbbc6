#include "core/locks/workstationsession.h"
#include "core/messages/messageservice.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/codelists/codelistcards.h"
#include "framework/definitions/definitioncards.h"
#include "framework/dialogs/qtdialogs.h"
#include "framework/messages/dialogmessages.h"
#include "platform/db/dberror.h"
#include "platform/heappolicy.h"
#include "schema/systemdefinition.h"
#include "accounts/accountsmodule.h"
#include "ledger/ledgermodule.h"
#include "quality/qualitymodule.h"
#include "quotations/quotationsmodule.h"
#include "service/servicemodule.h"
#include "shell/mainwindow/tfmenu.h"
#include "shell/startup/batchswitches.h"
#include "shell/startup/startsession.h"
#include "stock/stockmodule.h"
#include "treasury/treasurymodule.h"

#include <QApplication>
#include <QStandardPaths>

using namespace vexa;

namespace {

/// The arguments after a batch switch, each without its leading "/".
QStringList batchArguments(const QStringList &arguments)
{
    QStringList values;
    for (const QString &argument : arguments.mid(1))
        values << (argument.startsWith(QLatin1Char('/')) ? argument.mid(1) : argument);
    return values;
}

} // namespace

int main(int argc, char *argv[])
{
    platform::keepFreedHeap();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(shell::Tfmenu::ApplicationTitle));

    // The subsystems of the program, in the order of building.
    framework::DefinitionCards definitionCards;
    framework::CodeListCards codeLists;
    accounts::AccountsModule accounts;
    stock::StockModule stock;
    quotations::QuotationsModule quotations;
    service::ServiceModule service;
    treasury::TreasuryModule treasury;
    ledger::LedgerModule ledger;
    quality::QualityModule quality;
    core::Registry registry;
    for (core::Module *module : std::initializer_list<core::Module *>{
             &definitionCards, &codeLists, &accounts, &stock, &quotations, &service, &treasury, &ledger, &quality})
        module->registerInto(registry);

    core::Session session(QString(), &registry);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (const shell::BatchSwitches::Job *job = registry.part<shell::BatchSwitches>().select(arguments))
        return (*job)(session, batchArguments(arguments));

    framework::DialogMessages dialogs(&session);
    core::setMessageService(&dialogs);
    framework::QtDialogs smallDialogs(session);
    framework::setDialogService(&smallDialogs);
    if (!shell::startSession(session, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             schema::SystemDefinition::besideProgram())) {
        framework::setDialogService(nullptr);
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
    framework::setDialogService(nullptr);
    core::setMessageService(nullptr);
    return result;
}
