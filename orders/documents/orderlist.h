#pragma once

#include "platform/db/sqlcondition.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::orders {

/// The caption of the kind's list, form and filter dialog: the kind table's
/// ("İthalat Siparişleri" for "Verilen" with "T"); "Sipariş" for a kind it
/// does not know.
QString orderListTitle(const QString &fisTuru, const QString &fisTuru2);

/// The fixed condition of the order form's list, every value bound: the
/// user's authorisation codes (none for the administrator), the kind when
/// given, and the import mark: FISTURU2 equal to `fisTuru2` when given,
/// else empty or null, so an ordinary kind never lists import orders; with
/// `sipNo` above 0 outside new mode, that order alone.
platform::SqlCondition orderListCondition(const core::Session &session, const QString &fisTuru, const QString &fisTuru2,
                                          double sipNo, bool yeni);

} // namespace vexa::orders
