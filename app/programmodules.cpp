#include "app/programmodules.h"

#include "accounts/accountsmodule.h"
#include "documents/documentsmodule.h"
#include "framework/codelists/codelistcards.h"
#include "framework/definitions/definitioncards.h"
#include "framework/documents/documentcards.h"
#include "ledger/ledgermodule.h"
#include "messaging/messagingmodule.h"
#include "quality/qualitymodule.h"
#include "quotations/quotationsmodule.h"
#include "service/servicemodule.h"
#include "shell/admin/admincards.h"
#include "shell/desktop/desktopcards.h"
#include "shell/firm/firmcards.h"
#include "stock/stockmodule.h"
#include "treasury/treasurymodule.h"

namespace vexa::app {

struct ProgramModules::Private
{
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
};

ProgramModules::ProgramModules(core::Registry &registry) : d(std::make_unique<Private>())
{
    for (core::Module *module : std::initializer_list<core::Module *>{
             &d->definitionCards, &d->codeLists, &d->documentCards, &d->firmCards, &d->adminCards, &d->desktopCards,
             &d->messaging, &d->accounts, &d->documents, &d->stock, &d->quotations, &d->service, &d->treasury,
             &d->ledger, &d->quality})
        module->registerInto(registry);
}

ProgramModules::~ProgramModules() = default;

} // namespace vexa::app
