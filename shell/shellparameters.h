#pragma once

#include "core/parameters/flagparameter.h"
#include "core/parameters/intparameter.h"
#include "core/parameters/textparameter.h"

/// The firm parameters the shell reads (docs/conventions.md, "Parameters").
/// The start-up's steps are gated by the parameters of their names, which
/// the subsystems that run them declare (StartupJobs).
namespace vexa::shell::parameters {

using namespace Qt::StringLiterals;

/// The main window polls for new messages every MessagePollSeconds.
inline const core::FlagParameter MessagePoll{u"MESAJ"_s};
inline const core::IntParameter MessagePollSeconds{u"MESAJ_SURE"_s};

/// A user's password must follow the rules (strictPasswordRefusal).
inline const core::FlagParameter PasswordRules{u"LOGINKNT"_s};
/// The rules for refused logins and new passwords (LoginPolicy).
inline const core::IntParameter AllowedLoginFailures{u"LOGINHATA"_s};
inline const core::IntParameter LoginLockMinutes{u"LOGINKILIT"_s};
inline const core::IntParameter LongestLoginPauseSeconds{u"LOGINBEKLE"_s};
inline const core::IntParameter MinimumPasswordLength{u"SIFREUZUNLUK"_s};

/// The folder a new scheduled backup proposes, the one of /BACKUP without
/// a folder, and the user who is told of a failed backup.
inline const core::TextParameter ScheduledBackupFolder{u"BCKPATH"_s};
inline const core::TextParameter BatchBackupFolder{u"DOCFOLDYED"_s, core::StoredText::Trimmed};
inline const core::TextParameter BackupWarningUser{u"YEDEKMSG_GRP"_s};

/// The folder of the help files; blank for "yardim" in the program folder.
inline const core::TextParameter HelpFolder{u"YRD_PATH"_s, core::StoredText::Trimmed};

void declareShellParameters(core::ParameterDeclarations &declarations);

} // namespace vexa::shell::parameters
