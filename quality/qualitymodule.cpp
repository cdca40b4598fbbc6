#include "quality/qualitymodule.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "quality/personnel/tfpers.h"

namespace vexa::quality {

void QualityModule::registerInto(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("persAc"), [](const core::OpenerCall &c) {
        persAc(c.session, {.cCKP = c.extra(QStringLiteral("cCKP")),
                           .lsorgu = c.lsorgu,
                           .lyeni = c.lyeni,
                           .csorgu = c.csorgu,
                           .FDefDeger = c.extra(QStringLiteral("FDefDeger")),
                           .cActivePage = c.cActivePage});
    });
}

} // namespace vexa::quality
