#pragma once

namespace vexa::core {
class Registry;
}

namespace vexa::shell {

/// The scheduled-backup window's opener "backupdbAc" and the "/BACKUP"
/// batch.
void registerBackups(core::Registry &registry);

} // namespace vexa::shell
