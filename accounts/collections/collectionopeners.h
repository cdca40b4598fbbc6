#pragma once

#include <QString>

namespace vexa::core {
class Registry;
class Session;
}

namespace vexa::accounts {

class Tfcari_tah_sor;
class Tfcari_tah_sor_norm;

/// Opens the detailed collection ("T") or payment ("O") list for the account
/// `code` (empty: every account) as a child window, and returns it.
Tfcari_tah_sor *cari_tah_sorAc(core::Session &session, const QString &cLisTur, const QString &code);
/// Opens the receivables due for the account `code` (empty: every account)
/// as a child window, and returns it.
Tfcari_tah_sor_norm *cari_tah_sor_normAc(core::Session &session, const QString &code);

/// Registers "cari_tah_sorAc" (menu codes "201302" and "201303", the kind as
/// "cLisTur", the account as "cKodu") and "cari_tah_sor_normAc" (the account
/// as "cKodu").
void registerCollections(core::Registry &registry);

} // namespace vexa::accounts
