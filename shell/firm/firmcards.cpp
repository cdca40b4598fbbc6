/*
 * Connects the firm's windows to the core registry: menu code 3301 leads to the form class Tffirma
 * and 3302 to the opener donem1Ac. Each name appears both in the menu table and in registerInto(),
 * and the two must stay the same for the menu to find its window.
 */
#include "shell/firm/firmcards.h"

#include "core/openers/formopeners.h"
#include "core/openers/menuentries.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "schema/systemdefinition.h"
#include "shell/firm/tfdonem.h"
#include "shell/firm/tffirma.h"
#include "shell/firm/tffirmaac.h"
#include "shell/login/firmcreation.h"

namespace vexa::shell {

namespace {

std::span<const core::MenuEntry> menuCodes()
{
    using namespace core::menu;
    // Static, because the returned span only refers to the table and outlives the call.
    static constexpr core::MenuEntry codes[] = {
        formClass("3301", "Tffirma"),
        opener("3302", "donem1Ac", 0),
    };
    return codes;
}

} // namespace

void FirmCards::registerInto(core::Registry &registry)
{
    registry.part<framework::FormClasses>().registerClass(QStringLiteral("Tffirma"),
                                                          [](core::Session &session) { return new Tffirma(session); });
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("donem1Ac"), &donem1Ac);
    registry.part<FirmCreation>().registerCreator([](core::Session &session, QWidget *parent) -> std::optional<QString> {
        // Runs modally; closing the window without accepting gives the caller no alias.
        Tffirmaac window(session, schema::SystemDefinition::besideProgram(), parent);
        if (window.exec() != QDialog::Accepted)
            return std::nullopt;
        return window.createdAlias();
    });
    registry.part<core::MenuEntries>().add(menuCodes());
}

} // namespace vexa::shell
