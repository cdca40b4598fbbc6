/*
 * Registers the start-up job "kisayolmenuAc", which opens the tile desktop for the session it is
 * given.
 */
#include "shell/desktop/desktopcards.h"

#include "core/registry/registry.h"
#include "shell/desktop/tfkisayolmenu.h"
#include "shell/startup/startupjobs.h"

namespace vexa::shell {

void DesktopCards::registerInto(core::Registry &registry)
{
    registry.part<StartupJobs>().add(QStringLiteral("kisayolmenuAc"), [](core::Session &session) { kisayolmenuAc(session); });
}

} // namespace vexa::shell
