/*
 * Builds the program's module objects and enters them into the registry it is given. The
 * constructor does all the work in a fixed order: first the parameters that core, framework and
 * shell declare, then the six modules held by name, and last the modules of the list. The objects
 * sit in one private struct, which keeps their types out of the header.
 */
#include "app/programmodules.h"

#include "app/programmodulelist.h"
#include "core/parameters/coreparameters.h"
#include "core/registry/registry.h"
#include "framework/codelists/codelistcards.h"
#include "framework/definitions/definitioncards.h"
#include "framework/documents/documentcards.h"
#include "framework/frameworkparameters.h"
#include "shell/admin/admincards.h"
#include "shell/desktop/desktopcards.h"
#include "shell/firm/firmcards.h"
#include "shell/shellparameters.h"

namespace vexa::app {

struct ProgramModules::Private
{
    framework::DefinitionCards definitionCards;
    framework::CodeListCards codeLists;
    framework::DocumentCards documentCards;
    shell::FirmCards firmCards;
    shell::AdminCards adminCards;
    shell::DesktopCards desktopCards;
    ListedModules listed;
};

ProgramModules::ProgramModules(core::Registry &registry) : d(std::make_unique<Private>())
{
    // The parameters of the layers and libraries without a module class.
    core::ParameterDeclarations &parameters = registry.part<core::ParameterDeclarations>();
    core::parameters::declareCoreParameters(parameters);
    framework::parameters::declareFrameworkParameters(parameters);
    shell::parameters::declareShellParameters(parameters);
    for (core::Module *module : std::initializer_list<core::Module *>{
             &d->definitionCards, &d->codeLists, &d->documentCards, &d->firmCards, &d->adminCards, &d->desktopCards})
        module->registerInto(registry);
    // The listed modules follow the framework's and the shell's, in the order their list gives.
    for (core::Module *module : d->listed.all())
        module->registerInto(registry);
}

// Defined here because the unique_ptr's deleter needs Private complete, and the header only
// declares it.
ProgramModules::~ProgramModules() = default;

} // namespace vexa::app
