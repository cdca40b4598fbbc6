#pragma once

#include "core/session/installationsetting.h"

/// The installation's settings the mail and the SMS read (docs/session.md,
/// "Installation settings").
namespace vexa::messaging::settings {

using namespace Qt::StringLiterals;

/// The certificates an SMTP server's is checked against, in place of the
/// system's (a file of PEM certificates).
inline const core::InstallationSetting MailCaFile{u"Mail/CAFile"_s};

/// The HTTP gateways' servers (SmsEndpoints); the section's
/// ConnectTimeout, TotalTimeout and MaxAnswerKB limit their requests
/// (core::readHttpLimits).
inline const QString SmsSection = u"Sms"_s;
inline const core::InstallationSetting MobilusServer{u"Sms/MobilusServer"_s};
inline const core::InstallationSetting CorvassServer{u"Sms/CorvassServer"_s};

} // namespace vexa::messaging::settings
