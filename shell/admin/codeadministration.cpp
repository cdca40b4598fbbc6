/*
 * Ties two window classes and one opener to their names, so that the menu codes 3304, 3411 and
 * 3315 can refer to them.
 */
#include "shell/admin/codeadministration.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "framework/forms/formclasses.h"
#include "shell/admin/tfkodaktarm.h"
#include "shell/admin/tfsanalalan.h"
#include "shell/admin/tfyokodm.h"

namespace vexa::shell {

void registerCodeAdministration(core::Registry &registry)
{
    auto &classes = registry.part<framework::FormClasses>();
    // Each call makes a new window for the session it is given.
    classes.registerClass(QStringLiteral("Tfyokodm"), [](core::Session &session) { return new Tfyokodm(session); });
    classes.registerClass(QStringLiteral("Tfkodaktarm"), [](core::Session &session) { return new Tfkodaktarm(session); });
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("SanalAlanAc"), &SanalAlanAc);
}

} // namespace vexa::shell
