#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the shell reads (docs/session.md,
/// "Installation settings"); the connection's are the installation's own
/// (InstallationSettings::connection).
namespace vexa::shell::settings {

using namespace Qt::StringLiterals;

/// The password of the administrator "99" in a firm the program makes
/// itself (the demo firm), "vexa" while unset; typed in by hand it is
/// sealed at its first read.
inline const core::InstallationSetting InitialAdministratorPassword{
    u"Security/InitialAdminPassword"_s, core::InstallationSetting::Kind::Secret, u"vexa"_s};

/// Where the information panel sends the user for help (SupportSettings).
inline const core::InstallationSetting SupportPartnerUrl{u"Support/PartnerUrl"_s};
inline const core::InstallationSetting SupportLink{u"Support/Link"_s};
inline const core::InstallationSetting RemoteSupportProgram{u"Support/RemoteProgram"_s};
inline const core::InstallationSetting RemoteSupportArguments{u"Support/RemoteArguments"_s};

} // namespace vexa::shell::settings
