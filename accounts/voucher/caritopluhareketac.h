#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

class QObject;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core

namespace vexa::accounts {

class Tfcaritopluhareket;

/// Opens the account voucher form on the vouchers of `csorgu`: with
/// `lsorgu` the filter dialog "Cari Hareket Fişi" first (cancelled: no
/// form, nullptr); `lyeni` starts a new voucher, `cActivePage` "1" opens on
/// the entry page.
Tfcaritopluhareket *caritopluhareketAc(core::Session &session, bool lyeni, bool lsorgu,
                                       const platform::SqlCondition &csorgu, const QString &cActivePage,
                                       QObject *senderForm);

/// Registers `caritopluhareketAc` (the menu, the movement lists, the ledger
/// lists) and the kind chooser `cariharFisTuruSecimiAc`.
void registerVoucherForm(core::Registry &registry);

} // namespace vexa::accounts
