#pragma once

#include <QString>

#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// One unit of a card (STOKBIRIM) as the unit window saves it.
struct StockUnit
{
    QString STOKKOD;
    QString BIRIM;
    /// Blank for the card's main unit.
    QString MBIRIM;
    double BCARPAN = 0;
};

/// The first rule the unit breaks, in the save's order: a unit that is its
/// own main unit; a derived unit of a factor not above 0 or of a main unit
/// the card does not have; a main unit of a factor other than 1, or beside
/// another main unit of the card. `storedBirim` is the unit the row holds
/// in the table (empty for a new row), so renaming the main unit is no
/// second one.
std::optional<QString> unitRefusal(platform::Database &db, const StockUnit &unit, const QString &storedBirim);

/// Whether the unit may go: not while a unit of the card is expressed in it
/// ("Bu ana birim kullanılmış silemezsiniz").
std::optional<QString> unitEraseRefusal(platform::Database &db, const QString &stokkod, const QString &birim);

} // namespace vexa::stock
