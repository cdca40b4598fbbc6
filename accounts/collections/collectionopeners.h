#pragma once

#include "accounts/accountlistopening.h"

#include <QString>

namespace vexa::core {
class Registry;
class Session;
struct OpenerCall;
}

namespace vexa::accounts {

class Tfcari_tah_sor;
class Tfcari_tah_sor_norm;

/// How the detailed collection or payment list is opened: the list `cLisTur`
/// ("T" collections, "O" payments) of the account `cKodu` (empty: every
/// account).
struct CollectionListOpening
{
    QString cLisTur{};
    QString cKodu{};

    static CollectionListOpening fromCall(const core::OpenerCall &call);
};

/// Opens the detailed collection or payment list (`cari_tah_sorAc`) as a
/// child window, and returns it.
Tfcari_tah_sor *cari_tah_sorAc(core::Session &session, const CollectionListOpening &opening);
/// Opens the receivables due for the account (`cari_tah_sor_normAc`) as a
/// child window, and returns it.
Tfcari_tah_sor_norm *cari_tah_sor_normAc(core::Session &session, const AccountListOpening &opening);

/// Registers "cari_tah_sorAc" (menu codes "201302" and "201303", the kind as
/// "cLisTur", the account as "cKodu") and "cari_tah_sor_normAc" (the account
/// as "cKodu").
void registerCollections(core::Registry &registry);

} // namespace vexa::accounts
