#pragma once

#include "core/rights/codelookup.h"
#include "invoicing/documents/slipcodecolumns.h"

#include <QString>

#include <optional>
#include <span>

namespace vexa::core {
class Session;
}

/// The coded columns of an order's lines: what a typed code is checked
/// against, and what each column's "..." button lists.
namespace vexa::orders {

/// The columns whose typed codes must exist, each refusing a missing one
/// after its card was offered: the currency, colour, special, operation,
/// brand, model, product and period codes, the shelf, the stock's lot and
/// the account's delivery address; a project or import file that does not
/// exist is kept after the question, and "0" is none of them.
std::span<const invoicing::SlipCodeColumn> orderCodeColumns();

/// What the "..." button of a line column lists: the stocks, the stock's
/// units and lots, the currencies, the accounts (the end user), the code
/// lists, the shelves, the open projects, the import files and the
/// account's addresses, each filter bound. None for a column without a
/// list.
std::optional<core::CodeLookup> orderLineLookup(core::Session &session, const QString &column, const QString &stockCode,
                                                const QString &account);

} // namespace vexa::orders
