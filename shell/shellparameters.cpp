/*
 * Passes the shell's firm parameters to the given declarations in one call; the list is kept by
 * hand beside the header's constants.
 */
#include "shell/shellparameters.h"

namespace vexa::shell::parameters {

void declareShellParameters(core::ParameterDeclarations &declarations)
{
    declarations.declare(MessagePoll, MessagePollSeconds, PasswordRules, AllowedLoginFailures, LoginLockMinutes,
                         LongestLoginPauseSeconds, MinimumPasswordLength, ScheduledBackupFolder, BatchBackupFolder,
                         BackupWarningUser, HelpFolder);
}

} // namespace vexa::shell::parameters
