/*
 * Enters the document forms, their menu codes and the DOCPATH default into the registry's shared
 * parts. A menu entry refers to its opener or form class by name alone, so the names registered
 * here must equal those in menuCodes().
 */
#include "framework/documents/documentcards.h"

#include "framework/documents/documentroot.h"
#include "framework/documents/tfbelge.h"
#include "framework/documents/tfevrakt.h"
#include "framework/forms/formclasses.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/parameters/parameterdefaults.h"
#include "core/registry/registry.h"

namespace vexa::framework {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static, because the returned span only points at the array and is used after this function
    // has ended.
    static constexpr core::MenuEntry codes[] = {
        opener("2510", "evraktAc", 0),
        formClass("3417", "Tfbelge"),
    };
    return codes;
}

} // namespace

void DocumentCards::registerInto(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("evraktAc"), &evraktAc);
    registry.part<FormClasses>().registerClass(QStringLiteral("Tfbelge"),
                                               [](core::Session &session) { return new Tfbelge(session); });
    registry.part<core::ParameterDefaults>().add(QStringLiteral("DOCPATH"), defaultDocumentRoot);
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::framework
