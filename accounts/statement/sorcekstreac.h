#pragma once

#include "accounts/accountlistopening.h"

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::accounts {

/// Shows the account statement modally for the account (`sorcekstreAc`),
/// over the window it is opened from.
void sorcekstreAc(core::Session &session, const AccountListOpening &opening);

/// Registers "sorcekstreAc" (menu code "201301"; the account card and the
/// lists pass the account as "cKodu").
void registerAccountStatement(core::Registry &registry);

} // namespace vexa::accounts
