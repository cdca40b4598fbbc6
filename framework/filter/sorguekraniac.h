#pragma once

#include "framework/filter/filterbuilder.h"

#include <QString>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Shows the filter dialog of `table`, captioned `title` + " Sorgu Ekranı",
/// modally. On OK: its condition with the user's row filters added
/// (withRowFilters) and its row limit; on cancel or closing: none. A
/// database error reading the dictionary throws DbError before the dialog
/// shows.
std::optional<FilterResult> SorguEkraniAc(core::Session &session, const QString &table, const QString &title);

} // namespace vexa::framework
