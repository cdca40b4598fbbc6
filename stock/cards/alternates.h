#pragma once

#include <QStringList>

namespace vexa::platform {
class Database;
}

namespace vexa::stock {

/// The items a line's item may be replaced by, in code order: the card's
/// own alternates (STOKKODA1 … STOKKODA3) and the cards that name it as
/// one of theirs. None for a blank code.
QStringList alternateStockCodes(platform::Database &db, const QString &stockCode);

} // namespace vexa::stock
