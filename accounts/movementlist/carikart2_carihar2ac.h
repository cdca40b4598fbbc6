#pragma once

#include "accounts/accountlistopening.h"

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::accounts {

class Tfcarikart2_carihar2;

/// Opens "Cari Hareketler" on the movements of the account, as a child
/// window, and returns it.
Tfcarikart2_carihar2 *carikart2_carihar2Ac(core::Session &session, const AccountListOpening &opening);

/// Registers "carikart2_carihar2Ac" (the account card and the balance list,
/// the account as "cKodu").
void registerMovementList(core::Registry &registry);

} // namespace vexa::accounts
