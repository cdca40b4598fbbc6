/*
 * Hooks the backup module into the registry: the window's opener goes to FormOpeners, the
 * "/BACKUP" switch with its handler to BatchSwitches.
 */
#include "shell/backup/backupregistration.h"

#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "shell/backup/backupbatch.h"
#include "shell/backup/tfbackupdb.h"
#include "shell/startup/batchswitches.h"

namespace vexa::shell {

void registerBackups(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(QStringLiteral("backupdbAc"), &backupdbAc);
    registry.part<BatchSwitches>().add(QStringLiteral("/BACKUP"), Backupdb2Ac);
}

} // namespace vexa::shell
