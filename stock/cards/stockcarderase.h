#pragma once

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::stock {

/// Whether a card may go: refused, with its warning (caption "Uyarı") and
/// platform::Abort, while movements, package contents, sub-items,
/// quotation, order and count lines, promotion activities or service
/// materials name it, in that order, and then while any other column the
/// dictionary marks as holding stock codes does ("<table caption> kayıtları
/// var!"), the card's own units, barcodes, package rows, sub-items, fault
/// codes and prices aside. Tables the firm does not have pass.
void checkStockCardErase(core::Session &session, const QString &stokkod);

/// Inside the delete's transaction: the card's own rows (units, barcodes,
/// package rows, sub-items, fault codes, prices) and the event row ("STOK",
/// "D", "Stok Kod: <code>,Cinsi: <name>").
void eraseStockCardRows(core::Session &session, const QString &stokkod, const QString &cinsi);

} // namespace vexa::stock
