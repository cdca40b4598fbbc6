#pragma once

#include "core/rights/codelookup.h"
#include "invoicing/documents/slipcodecolumns.h"

#include <QString>

#include <optional>
#include <span>

/// The coded columns of a quotation's lines: what a typed code is checked
/// against, and what each column's "..." button lists.
namespace vexa::quotations {

/// The columns whose typed codes must exist (the account's addresses for
/// ADRESKOD), each with what a missing code does: PRJNO, DOVKOD, PKODU,
/// TEKGRUP, TEKGRUP1 and ADRESKOD keep it after the question, OZELKOD,
/// FOZELKOD, FIRMA, MODEL and URUN refuse it. MAHAL is not checked.
std::span<const invoicing::SlipCodeColumn> quotationCodeColumns();

/// What the "..." button of a line column lists: its table, bound filter
/// and key (the order); the units of the line's stock, the open projects,
/// the sales staff, the code lists of OKOD and the addresses of the
/// quotation's account. None for a column without a list.
std::optional<core::CodeLookup> quotationLineLookup(const QString &column, const QString &stockCode, const QString &account);

} // namespace vexa::quotations
