#pragma once

#include "platform/data/dataset.h"

#include <functional>

namespace vexa::invoicing {

/// Runs `retotal` whenever one of `header`'s fields the totals read
/// (totalsHeaderInputs) or its VAT rate FKDV, which the totals set again from
/// the lines, changes while the header is edited and `lines` hold a line (a
/// new one not typed into yet counts as none): typed into an item on any
/// page, picked, or set by a handler, once the field holds its new value. A
/// document without lines keeps the VAT rate it was given, which the totals
/// would make 0. The document's own writes (`noChange` set, the engine's
/// among them) and what a held-back batch changes (a stored document read
/// into the header) run nothing. A refusal ends here, told already: the
/// field keeps what was typed, and the save totals and refuses again.
[[nodiscard]] platform::Dataset::Subscription retotalOnHeaderChange(platform::Dataset &header,
                                                                    const platform::Dataset &lines, const bool &noChange,
                                                                    std::function<void()> retotal);

} // namespace vexa::invoicing
