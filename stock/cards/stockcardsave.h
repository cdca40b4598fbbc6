#pragma once

#include <QString>

class QObject;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
} // namespace vexa::platform

namespace vexa::stock {

/// What a new card of a window starts with (`stokNewRecord`): with
/// YETKIKODUOTM "E" the user's first authorisation code; the local currency
/// for cost, purchase and sale and prices 0; the window's kind ("M" for the
/// general window); the firm's scrap depot, VAT rate and unit; no web
/// publishing.
void newStockCardDefaults(core::Session &session, platform::Dataset &card, const QString &windowKind);

/// The card's save checks, in their order, before its transaction: the
/// authorisation code, the blanks, the alternatives (the card itself, a
/// repeat, a missing card, whose window is offered), the ledger accounts
/// and cost centres of a firm that keeps them, and the question about a SAP
/// code another card holds. A refusal is told and ends in platform::Abort.
/// What passes has its transfer mark cleared.
void checkStockCardSave(core::Session &session, platform::Dataset &card, QObject *sender);

/// Keeps the card's main-unit row in step with its unit, inside the save's
/// transaction: a card without units gets one of factor 1; a main-unit row
/// of another unit is renamed to `birim`, and the card's derived units
/// follow it. Renaming to a unit the card holds already throws UserError
/// ("Belirtilen birim kullanılmış"). A card without a unit has nothing to
/// keep.
void keepMainUnit(platform::Database &db, const QString &stokkod, const QString &birim);

} // namespace vexa::stock
