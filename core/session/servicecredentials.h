#pragma once

#include <array>
#include <string_view>

namespace vexa::core {

/// The user names, passwords and access keys of outside services
/// (e-invoice, e-archive and e-dispatch portals, the switchboard, the bank
/// and payment services). They are settings of the installation
/// (InstallationSettings::serviceCredential), never parameters of a firm:
/// the system-definition compiler refuses a parameter row of any of them.
inline constexpr std::array<std::string_view, 10> ServiceCredentialKeys{
    "EFUSER", "EFPASS", "EAUSER", "EAPASS", "EDUSER", "EDPASS", "VUSERNAME", "VPASSWORD", "BSKEY", "PAKEY"};

} // namespace vexa::core
