#pragma once

#include "core/openers/plainopening.h"

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::accounts {

class Tfcaritopluhareket;

/// Opens the account voucher form (`caritopluhareketAc`) on the vouchers of
/// `csorgu`: with `lsorgu` the filter dialog "Cari Hareket Fişi" first
/// (cancelled: no form, nullptr); `lyeni` starts a new voucher,
/// `cActivePage` "1" opens on the entry page.
Tfcaritopluhareket *caritopluhareketAc(core::Session &session, const core::PlainOpening &opening);

/// Registers `caritopluhareketAc` (the menu, the movement lists, the ledger
/// lists) and the kind chooser `cariharFisTuruSecimiAc`.
void registerVoucherForm(core::Registry &registry);

} // namespace vexa::accounts
