#include "treasury/treasurymodule.h"

#include "core/connection/sqlfunctions.h"
#include "core/parameters/parameters.h"
#include "core/registry/registry.h"
#include "shell/dispatcher/menuactions.h"
#include "shell/startup/startupjobs.h"
#include "treasury/rates/paracevir.h"
#include "treasury/rates/ratedownload.h"
#include "treasury/rates/tfkur.h"
#include "treasury/rates/tfkurr.h"

namespace vexa::treasury {

void TreasuryModule::registerInto(core::Registry &registry)
{
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3405"), &kurAc);
    registry.part<shell::MenuActions>().registerAction(QStringLiteral("3406"), &tfkurrAc);
    registry.part<shell::StartupJobs>().add(QStringLiteral("OTOKURAL"), [](core::Session &session) {
        if (core::parameterText(core::ParlOku(session, QStringLiteral("OTOKURAL"))) == QLatin1String("E"))
            otomatikkural2(session);
    });
    registry.part<core::SqlFunctions>().add(paracevirFunction());
}

} // namespace vexa::treasury
