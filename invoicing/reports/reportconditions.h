#pragma once

#include "framework/lists/rangeconditions.h"

#include <QString>

namespace vexa::invoicing {

/// The ranges of the conditions, shared with the other modules' reports.
using framework::dateRange;
using framework::textRange;

/// The document's (alias A) `column`, 0 for NULL, where its direction GC is
/// incoming ("G", `incoming`) or outgoing ("C"), else 0: the lists' ALISFAT and
/// SATISFAT.
QString amountOfDirection(const char *column, bool incoming);

/// The document's (alias A) `column`, 0 for NULL, negative for an incoming
/// document.
QString signedAmount(const char *column);

} // namespace vexa::invoicing
