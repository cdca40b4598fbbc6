#pragma once

#include <QString>

#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// "Kopyasını Oluştur" once the new code is typed: a code another card has
/// ("Stokkod mevcut.") or one over 30 characters ("Stokkod 30 karakteri
/// geçemez.") is refused with its warning and platform::Abort; otherwise
/// one transaction writes the new card (the card's descriptive columns, its
/// kind, currencies and unit, prices 0) and its main-unit row. Units,
/// barcodes, prices, sub-items and fault codes are not copied. Gives the
/// new card's kind.
QString copyStockCard(core::Session &session, const QString &stokkod, const QString &newCode);

} // namespace vexa::stock
