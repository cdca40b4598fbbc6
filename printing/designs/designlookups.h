#pragma once

#include "framework/lookups/lookuprequest.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

/// The table lookup of a design row's DOSYA: the tables of the dictionary
/// (YDOSYAL), from `current` on.
framework::LookupRequest tableLookup(const QString &current);

/// The field lookup of a design row's SAHA: the dictionary's fields
/// (YSAHA) of `table`, from `current` on. None when `table` is no table of
/// the dictionary, so no design text reaches a lookup unchecked.
std::optional<framework::LookupRequest> fieldLookup(core::Session &session, const QString &table, const QString &current);

/// `name` as the dictionary spells a table (upper case), or empty text when
/// YDOSYAL has no such table.
QString dictionaryTable(core::Session &session, const QString &name);

} // namespace vexa::printing
