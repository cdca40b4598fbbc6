#pragma once

#include "core/rights/codelookup.h"

#include <QString>

namespace vexa::core {
class Session;
enum class Notify;
} // namespace vexa::core

namespace vexa::stock {

// The user's rights by depot and shelf: the codes of DEPO and STOKRAF that
// the core's rights tables KULLANHD and KULLANHR give each user
// (core::CodeRight), checked under the firm's switches
// (core::StockRightSwitches). The administrator passes the checks without
// reading the database.

/// Passes unless the depot check is on (StkDepoKnt), the code is not
/// empty and the user is not the administrator; then the code must be in
/// the user's KULLANHD rows (the code + " için yetkiniz yoktur").
bool DepoKoduKontrol(core::Session &session, const QString &code, core::Notify notify);
/// The same for shelves: StkRafKnt and KULLANHR.
bool RafKoduKontrol(core::Session &session, const QString &code, core::Notify notify);

/// DEPO for the administrator, the user's KULLANHD rows otherwise, whatever
/// StkDepoKnt says.
core::CodeLookup DepoKoduLookupAyarla(const core::Session &session);
/// STOKRAF for the administrator, the user's KULLANHR rows otherwise,
/// whatever StkRafKnt says.
core::CodeLookup RafKoduLookupAyarla(const core::Session &session);

} // namespace vexa::stock
